#include "app/StatusTexts.h"

#include "operations/StatusWords.h"
#include "ui/Text.h"

namespace kavos {

QString StatusText(const Status& status) {
  return QString::fromStdString(
      StatusWords(status, [](std::string_view bytes) { return FromDevice(bytes).toStdString(); }));
}

}  // namespace kavos

#include "ui/FieldBytes.h"

#include <QByteArray>
#include <QLineEdit>
#include <QVariant>

#include "ui/Text.h"

namespace kavos {
namespace {

// Kept on the field itself, so the bytes live and die with it.
constexpr char kFilledBytes[] = "kavosFilledBytes";
constexpr char kFilledText[] = "kavosFilledText";

}  // namespace

void FillField(QLineEdit* field, std::string_view bytes) {
  const QString text = FromLocal(bytes);
  field->setProperty(kFilledBytes, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  field->setProperty(kFilledText, text);
  field->setText(text);
}

std::string FieldBytes(const QLineEdit* field) {
  const QVariant filledText = field->property(kFilledText);
  if (filledText.isValid() && filledText.toString() == field->text()) {
    return field->property(kFilledBytes).toByteArray().toStdString();
  }
  return ToLocal(field->text());
}

}  // namespace kavos

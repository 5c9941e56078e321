#include "ui/Text.h"

#include <QFile>
#include <QStringDecoder>

namespace kavos {

QString FromDevice(std::string_view bytes) {
  // A single-byte code page keeps no state between calls, so one decoder serves all.
  static QStringDecoder decoder("windows-1250");
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToLocal(const QString& text) { return QFile::encodeName(text).toStdString(); }

QString FromLocal(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace kavos

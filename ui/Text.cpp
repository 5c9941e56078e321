#include "ui/Text.h"

#include <QFile>

#include "link/DeviceText.h"

namespace kavos {

// Qt for Windows decodes only Unicode and Latin-1 (it has no ICU there), so the code page's
// table comes from the link layer on every platform.
QString FromDevice(std::string_view bytes) {
  return QString::fromStdU16String(DeviceCharacters(bytes));
}

std::string ToLocal(const QString& text) { return QFile::encodeName(text).toStdString(); }

QString FromLocal(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
  return QString::fromStdWString(path.native());
#else
  return FromLocal(path.native());
#endif
}

}  // namespace kavos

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

namespace {

// A path's native form: UTF-16 on Windows, the file-name encoding's bytes elsewhere. The
// overload of the system's form is the one a path picks; the other is never called there.
[[maybe_unused]] QString FromNative(const std::wstring& wide) {
  return QString::fromStdWString(wide);
}
[[maybe_unused]] QString FromNative(const std::string& bytes) { return FromLocal(bytes); }

}  // namespace

QString FromPath(const std::filesystem::path& path) { return FromNative(path.native()); }

}  // namespace kavos

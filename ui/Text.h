// Conversions between the bytes the client keeps and the text the screen shows: the text
// encodings alone.
//
// Text from the device is 8-bit, in code page 1250: it stays bytes everywhere
// and is decoded only at the screen. The settings and the download directory
// are in the platform's own 8-bit encoding (its file-name encoding).
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace kavos {

QString FromDevice(std::string_view bytes);

std::string ToLocal(const QString& text);
QString FromLocal(std::string_view bytes);

// A local path as the system shows it (UTF-16 on Windows, the file-name encoding elsewhere).
QString FromPath(const std::filesystem::path& path);

}  // namespace kavos

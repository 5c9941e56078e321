// Conversions between the bytes the client keeps and the text the screen shows.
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

// `plain` as a notification-area tooltip shows it unchanged: Windows draws tooltips as plain
// text, while on Linux both the X11 tray's tooltip and a StatusNotifier item's read markup, so
// there the text is turned into markup that shows it as it is (device names are outside text).
QString TrayToolTipText(const QString& plain);

// A local path as the system shows it (UTF-16 on Windows, the file-name encoding elsewhere).
QString FromPath(const std::filesystem::path& path);

}  // namespace kavos

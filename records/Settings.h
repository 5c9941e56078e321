// The settings file's section and keys, and the download directory's separator.
#pragma once

#include <string_view>

namespace kavos {

inline constexpr std::string_view kSettingsSection = "KAVOS";
inline constexpr std::string_view kKeyAddress = "ip";
inline constexpr std::string_view kKeyPort = "port";
inline constexpr std::string_view kKeyInterval = "asm";
inline constexpr std::string_view kKeyDownloadDir = "Dir";
inline constexpr std::string_view kKeyAutoDownload = "as";
// "on": closing or minimizing the window hides it in the notification area. Absent: "off".
inline constexpr std::string_view kKeyTray = "tray";
// "off": no notification after an automatic run. Absent: "on".
inline constexpr std::string_view kKeyNotify = "notify";

// A chosen download directory ends with the platform's own separator, since
// a file's path is the directory text and its name joined with nothing between.
#ifdef _WIN32
inline constexpr char kDirSeparator = '\\';
#else
inline constexpr char kDirSeparator = '/';
#endif

}  // namespace kavos

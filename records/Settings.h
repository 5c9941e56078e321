// The settings file's section and keys, and the download directory's separator.
#pragma once

#include <string_view>

namespace kavos {

inline constexpr std::string_view kSettingsSection = "KAVOS";
inline constexpr std::string_view kKeyAddress = "ip";
inline constexpr std::string_view kKeyPort = "port";
inline constexpr std::string_view kKeyInterval = "asm";
// The automatic download's interval, in minutes, while the settings give none.
inline constexpr std::string_view kDefaultInterval = "60";
inline constexpr std::string_view kKeyDownloadDir = "Dir";
inline constexpr std::string_view kKeyAutoDownload = "as";
// "on": closing or minimizing the window hides it in the notification area. Absent: "off".
inline constexpr std::string_view kKeyTray = "tray";
// "off": no notification after an automatic run. Absent: "on".
inline constexpr std::string_view kKeyNotify = "notify";
// A number of hours: when automatic runs succeed but no new file has come for that long, the
// window says so once. Absent (or not a whole number above 0): never.
inline constexpr std::string_view kKeyQuiet = "quiet";

// The folder chooser stores a chosen download directory with the platform's own separator at
// its end, as the settings file has always held it. A text without one names the same folder:
// a file's path puts a separator between the text and the name where the text lacks one
// (common/LocalPath.h, DownloadPath).
#ifdef _WIN32
inline constexpr char kDirSeparator = '\\';
#else
inline constexpr char kDirSeparator = '/';
#endif

}  // namespace kavos

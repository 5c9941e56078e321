// The settings file inici.ini: its section and every key it holds, each once, with its name, the
// value a missing key stands for and how its text is read (SettingsStore.h reads and writes them
// by these entries). A new key is one entry here, its reading where a program uses it, and its
// row in the README's table, which scripts/readme_keys_test.sh ties to the entries below.
#pragma once

#include <chrono>
#include <string_view>

#include "link/Protocol.h"

namespace kavos {

inline constexpr std::string_view kSettingsSection = "KAVOS";

// A key whose text is taken as it stands; a missing key gives `absent`. A text that is no use to
// the program is said where it is read, as each entry below tells.
struct TextKey {
  std::string_view name;
  std::string_view absent;
};

// A key that is "on" or "off" (lower case): a missing key, and any other text, gives `absent`.
struct SwitchKey {
  std::string_view name;
  bool absent;
};

// A key that holds a whole number of hours above 0, in decimal digits: a missing key, and any
// other text, gives none.
struct HoursKey {
  std::string_view name;
};

// The device's address and port (the IP and Port fields). The port is read by IntegerFromText,
// its low 16 bits, where it is used: a text it refuses goes to the window's error report at the
// start, and ends kavos with exit code 2.
inline constexpr TextKey kAddressKey{"ip", kDefaultDeviceAddress};
inline constexpr TextKey kPortKey{"port", "8080"};
// The automatic download's interval in minutes (the interval field), read as the window's port
// is; kavos does not read it.
inline constexpr TextKey kIntervalKey{"asm", "60"};
// The download folder; empty while none has been chosen.
inline constexpr TextKey kDownloadDirKey{"Dir", ""};
// Automatic downloading is on at start.
inline constexpr SwitchKey kAutoDownloadKey{"as", false};
// Closing or minimizing the window hides it in the notification area.
inline constexpr SwitchKey kTrayKey{"tray", false};
// A notification after an automatic run.
inline constexpr SwitchKey kNotifyKey{"notify", true};
// When automatic runs succeed but no new file has come for that long, the window says so once.
inline constexpr HoursKey kQuietKey{"quiet"};

// Every key's name, for telling a key nobody reads.
inline constexpr std::string_view kKeyNames[] = {
    kAddressKey.name,      kPortKey.name, kIntervalKey.name, kDownloadDirKey.name,
    kAutoDownloadKey.name, kTrayKey.name, kNotifyKey.name,   kQuietKey.name};

namespace settings_check {
constexpr int Decimal(std::string_view digits) {
  int value = 0;
  for (const char digit : digits) value = value * 10 + (digit - '0');
  return value;
}
static_assert(Decimal(kPortKey.absent) == kDefaultDevicePort, "the port's default is the device's");
}  // namespace settings_check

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

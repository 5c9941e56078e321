// Whether a window can be opened at all: checked before the application object exists, so a
// missing display ends the program with one line and kExitNoWindow instead of Qt's abort.
#pragma once

#include <optional>
#include <string>

namespace kavos {

// The reason why no window can be opened, when the environment names no
// display (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM) on a system whose
// windows need one; nothing otherwise. Environment values are passed in so
// that the rule can be tested.
std::optional<std::string> MissingDisplay(const char* display, const char* waylandDisplay,
                                          const char* qpaPlatform);
// The same, for this process's environment.
std::optional<std::string> MissingDisplay();

}  // namespace kavos

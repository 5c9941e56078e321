#include "app/MissingDisplay.h"

#include <QtGlobal>
#include <cstdlib>

namespace kavos {
namespace {

// Where a window needs a display server that the environment names (X11, Wayland); Windows and
// macOS always have their own.
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
constexpr bool kDisplayFromEnvironment = true;
#else
constexpr bool kDisplayFromEnvironment = false;
#endif

}  // namespace

std::optional<std::string> MissingDisplay(const char* display, const char* waylandDisplay,
                                          const char* qpaPlatform) {
  auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (kDisplayFromEnvironment && !set(display) && !set(waylandDisplay) && !set(qpaPlatform)) {
    return "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)";
  }
  return std::nullopt;
}

std::optional<std::string> MissingDisplay() {
  return MissingDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                        std::getenv("QT_QPA_PLATFORM"));
}

}  // namespace kavos

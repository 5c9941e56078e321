#include "app/MissingDisplay.h"

#include <QtGlobal>
#include <cstdlib>

namespace kavos {

std::optional<std::string> MissingDisplay(const char* display, const char* waylandDisplay,
                                          const char* qpaPlatform) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (!set(display) && !set(waylandDisplay) && !set(qpaPlatform)) {
    return "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)";
  }
#else
  (void)display, (void)waylandDisplay, (void)qpaPlatform;
#endif
  return std::nullopt;
}

std::optional<std::string> MissingDisplay() {
  return MissingDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                        std::getenv("QT_QPA_PLATFORM"));
}

}  // namespace kavos

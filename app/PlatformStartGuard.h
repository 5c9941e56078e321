// How the client ends when the window system cannot be started: the application object's
// creation is guarded, so a platform that fails ends the program with one line and
// kExitNoWindow instead of Qt's abort.
#pragma once

#include <QtGlobal>
#include <string>

namespace kavos {

// Guards the creation of the application object: while it lives, the
// platform's messages (categories qt.qpa.*) are held back, and a fatal
// failure to start the platform writes "<program>: cannot open the window:
// <the platform's first message>" to stderr and ends the process with
// kExitNoWindow. When the guard ends, held messages are passed on as usual.
class PlatformStartGuard {
 public:
  explicit PlatformStartGuard(std::string program);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
};

}  // namespace kavos

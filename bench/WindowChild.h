// The window in a process of its own, on a display of its own: the benchmark
// itself runs offscreen, while this window, against the same device and floor,
// runs on a private X server (XServer.h), where every repaint travels through
// the display server as on a user's desktop. The two processes speak one line
// at a time over the child's standard input and output:
//   benchmark -> child: "read" (the read button), "download N" (N entries
//                       "file.bin", all marked, then the download button), or
//                       "events N" (N times: sleep 1 ms, process the pending
//                       events as an operation does after a response);
//   child -> benchmark: "ready" once its window is on the screen, then
//                       "done STATUS" after each command (the status line's
//                       text; after "events": the event dispatcher's class and
//                       the median and mean microseconds of one event processing).
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <filesystem>
#include <optional>

namespace kavos::bench {

class WindowChild {
 public:
  // Starts `program --window-child FOLDER` on the X server `display`, with
  // `environment` added to this process's; FOLDER holds its settings and register.
  WindowChild(const QString& program, const QString& display, const std::filesystem::path& folder,
              const QProcessEnvironment& environment = {});
  ~WindowChild();
  WindowChild(const WindowChild&) = delete;
  WindowChild& operator=(const WindowChild&) = delete;

  // Whether the window came up on the screen.
  bool Ready() const { return ready_; }

  // Runs one command and waits up to ten minutes for its end; the status
  // line's text then, or nothing when the child did not answer.
  std::optional<QString> Run(const QByteArray& command);

 private:
  std::optional<QByteArray> ReadLine(int timeoutMs);

  QProcess process_;
  bool ready_ = false;
};

// The child's side, for main(): the window in this process, on the platform
// the environment names, answering commands until its input ends. Returns the
// exit code.
int RunWindowChild(int& argc, char* argv[], const std::filesystem::path& folder);

}  // namespace kavos::bench

// A private X server for the benchmarks: Xvfb on a display number it picks
// itself, with no TCP, so the window can be measured where users see it
// (through a display server) without touching any display of the machine's.
#pragma once

#include <QProcess>
#include <QString>

namespace kavos::bench {

class XServer {
 public:
  // Starts Xvfb with one 1024x768 screen and waits up to 10 s for its display
  // number; Display() is empty when none could be started.
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", or empty.
  const QString& Display() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

}  // namespace kavos::bench

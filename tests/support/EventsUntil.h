// Lets the application's events run until a condition holds, for a bounded time: what a test
// waits with when the answer comes through the event loop (a local socket, a D-Bus reply).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace kavos::test {

// True when `done` held before `milliseconds` passed.
template <typename Done>
bool EventsUntil(Done done, int milliseconds = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

}  // namespace kavos::test

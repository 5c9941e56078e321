// What a program does while the TCP client waits for the device. A wait lasts up to seconds (a
// connect, each read), and a window must go on answering its desktop meanwhile (repaints, the
// window system's pings) without letting its own handlers run there. The client therefore
// hands control to the program at a short, bounded interval, on the waiting thread; what the
// program lets through is its own affair. The client is in the middle of a wait: nothing called
// from inside may use it.
#pragma once

#include <chrono>

namespace kavos {

// The longest stretch of a wait between two turns of the host.
inline constexpr std::chrono::milliseconds kWaitTurn{20};

class WaitingHost {
 public:
  virtual ~WaitingHost() = default;

  // Called while the client waits: first when kWaitTurn has passed without an end to the wait,
  // then again kWaitTurn after each return, until the wait ends.
  virtual void WhileWaiting() noexcept = 0;
};

}  // namespace kavos

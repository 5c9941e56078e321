// What a program does while the TCP client waits for the device (resolving, connecting, each
// read): the client hands it a turn at a short interval, on the waiting thread, so a window can
// go on answering its desktop; what the program lets through is its own affair. The client is
// in the middle of a wait: nothing called from inside may use it. How the window uses its turns:
// docs/ARCHITECTURE.md, "Waits, points and turns".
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

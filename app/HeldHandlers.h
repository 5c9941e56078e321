// The window's handlers that are started while it waits for the device. The window keeps one
// thread and lets its handlers run only at fixed points of an operation (after a complete
// response, after a stored file, at the operation's end). During a wait for the device its
// event loop still turns, for what is not the user's doing (painting, the window system's
// messages, replies the program waits for), and user input stays in the window system's queue
// meanwhile; whatever else starts a handler then (a timer tick, a close request, a menu action
// that came another way) is held here and runs at the next point, in the order it came.
#pragma once

#include <deque>
#include <functional>

namespace kavos {

class HeldHandlers {
 public:
  // While one lives, a handler that starts is held.
  class Holding {
   public:
    explicit Holding(HeldHandlers& handlers) : handlers_(handlers) { ++handlers_.holding_; }
    ~Holding() { --handlers_.holding_; }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

   private:
    HeldHandlers& handlers_;
  };

  // True while a wait lets events through.
  bool HoldingNow() const { return holding_ > 0; }

  // Runs `handler` now, or holds it while a wait lets events through.
  void RunOrHold(std::function<void()> handler);

  // Runs every held handler, the first held first; those held while they run (by a wait of an
  // operation one of them starts) run after them.
  void RunHeld();

 private:
  std::deque<std::function<void()>> held_;
  int holding_ = 0;
};

}  // namespace kavos

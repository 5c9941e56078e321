// The window's handlers that start while it waits for the device: held here while a Holding
// lives (during the TCP client's turns) and run at the next point, in the order they came. When
// the points come and what starts a handler meanwhile: docs/ARCHITECTURE.md, "Waits, points and
// turns".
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

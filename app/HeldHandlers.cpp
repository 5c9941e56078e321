/*
 * Runs handlers at once or queues them during a wait, then drains the queue from the front.
 */
#include "app/HeldHandlers.h"

#include <utility>

namespace kavos {

void HeldHandlers::RunOrHold(std::function<void()> handler) {
  if (HoldingNow()) {
    held_.push_back(std::move(handler));
  } else {
    handler();
  }
}

void HeldHandlers::RunHeld() {
  while (!HoldingNow() && !held_.empty()) {
    std::function<void()> next = std::move(held_.front());
    // Removed before it runs, because a handler that re-enters RunHeld would otherwise meet its
    // own emptied entry.
    held_.pop_front();
    next();
  }
}

}  // namespace kavos

#include "console/Interrupt.h"

#include <atomic>

#include "console/InterruptRule.h"

namespace kavos::console {
namespace {

// Bit 0: interrupts are deferred (an operation runs). The bits above: the signal noted.
constexpr unsigned kDeferring = 1;
constexpr int kSignalShift = 1;
std::atomic<unsigned> state{0};
std::atomic<const char*> notedName{nullptr};
static_assert(std::atomic<unsigned>::is_always_lock_free &&
              std::atomic<const char*>::is_always_lock_free);

}  // namespace

bool NoteIfDeferred(int signal, const char* name) {
  // Before the signal: whoever sees the signal then finds its name.
  notedName.store(name);
  unsigned current = state.load();
  const unsigned noted = kDeferring | static_cast<unsigned>(signal) << kSignalShift;
  do {
    if ((current & kDeferring) == 0) return false;
  } while (!state.compare_exchange_weak(current, noted));
  return true;
}

int InterruptSignal() { return static_cast<int>(state.load() >> kSignalShift); }

std::string_view InterruptName() {
  const char* name = notedName.load();
  return name != nullptr ? name : "";
}

DeferInterrupts::DeferInterrupts() { state.fetch_or(kDeferring); }

DeferInterrupts::~DeferInterrupts() { state.fetch_and(~kDeferring); }

}  // namespace kavos::console

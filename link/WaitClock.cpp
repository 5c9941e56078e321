/*
 * Times waits by the steady clock through one shared object, made on first use, whose address
 * clients keep.
 */
#include "link/WaitClock.h"

namespace kavos {
namespace {

class SteadyClock final : public WaitClock {
 public:
  Clock::time_point Now() override { return Clock::now(); }
  void RunFor(asio::io_context& io, Clock::duration span) override { io.run_for(span); }
};

}  // namespace

WaitClock& SteadyWaitClock() {
  static SteadyClock clock;
  return clock;
}

}  // namespace kavos

// Where the TCP client takes the time for the deadlines of its waits, and how it lets Asio run
// meanwhile. The programs wait by the steady clock; a test puts a clock of its own in its place,
// so that a time-out can be reached without the real wait (as LevelDB's Env lets a test replace
// the clock under a database). A clock is used from the waiting thread alone.
#pragma once

#include <chrono>

#include "asio/io_context.hpp"

namespace kavos {

class WaitClock {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~WaitClock() = default;

  // The time now by this clock. Never goes back.
  virtual Clock::time_point Now() = 0;

  // Runs `io`'s handlers until it runs out of work or `span` of this clock's time has passed.
  // May return earlier (the caller then looks at Now() and calls again) or later, as a thread
  // may be woken late.
  virtual void RunFor(asio::io_context& io, Clock::duration span) = 0;
};

// The steady clock, and Asio's own timed run: the programs' clock.
WaitClock& SteadyWaitClock();

}  // namespace kavos

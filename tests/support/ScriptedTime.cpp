#include "support/ScriptedTime.h"

#include <algorithm>

#include "support/ScriptedDevice.h"

namespace kavos::test {
namespace {

// How long a wait runs for real while a device still speaks, before it looks again.
constexpr std::chrono::milliseconds kLook{5};
// How long a wait runs for real once every device is silent, before it moves the time on.
constexpr std::chrono::milliseconds kLastLook{2};
// Further than any time-out a test sets: where the time moves when no pause is under way.
constexpr std::chrono::hours kBeyondEveryTimeOut{1};

}  // namespace

ScriptedTime& ScriptedTime::Instance() {
  static ScriptedTime time;
  return time;
}

WaitClock::Clock::time_point ScriptedTime::Now() {
  std::lock_guard lock(mutex_);
  return NowLocked();
}

// Whatever a device sent before it fell silent is with the client by then (on loopback the
// bytes are in the client's socket when the device's write returns); the last look gives a
// system that delivers them later a margin.
void ScriptedTime::RunFor(asio::io_context& io, Clock::duration span) {
  std::uint64_t resumedBefore = 0;
  if (EveryDeviceSilent(resumedBefore)) {
    io.run_for(kLastLook);
    if (!io.stopped()) MoveOn(resumedBefore);
    return;
  }
  io.run_for(std::min<Clock::duration>(span, kLook));
}

void ScriptedTime::Add(ScriptedDevice& device) {
  std::lock_guard lock(mutex_);
  devices_.push_back(&device);
}

void ScriptedTime::Remove(ScriptedDevice& device) {
  std::lock_guard lock(mutex_);
  std::erase(devices_, &device);
}

void ScriptedTime::Pause(Clock::duration span, std::atomic<bool>& silent) {
  std::unique_lock lock(mutex_);
  const Clock::time_point end = NowLocked() + span;
  const auto pause = pauseEnds_.insert(end);
  silent = true;
  while (NowLocked() < end) {
    timeMoved_.wait_for(lock, std::min<Clock::duration>(end - NowLocked(), kLook));
  }
  silent = false;
  ++resumed_;
  pauseEnds_.erase(pause);
}

bool ScriptedTime::SilentUntilMovedOn(std::chrono::milliseconds limit,
                                      const std::atomic<bool>& stop, std::atomic<bool>& silent) {
  std::unique_lock lock(mutex_);
  const std::uint64_t from = movesOn_;
  const auto silence = silencesFrom_.insert(from);
  silent = true;
  const Clock::time_point giveUp = Clock::now() + limit;
  while (movesOn_ == from && !stop && Clock::now() < giveUp) timeMoved_.wait_for(lock, kLook);
  silent = false;
  ++resumed_;
  silencesFrom_.erase(silence);
  return movesOn_ != from;
}

// A pause or a silence that has ended counts as speech: its device is about to go on. A silent
// device speaks again only when time passes or the test releases it, and the test's thread is
// the one waiting here.
bool ScriptedTime::EveryDeviceSilent(std::uint64_t& resumed) {
  std::lock_guard lock(mutex_);
  resumed = resumed_;
  if (devices_.empty()) return false;
  if (!pauseEnds_.empty() && *pauseEnds_.begin() <= NowLocked()) return false;
  if (!silencesFrom_.empty() && *silencesFrom_.begin() < movesOn_) return false;
  return std::all_of(devices_.begin(), devices_.end(),
                     [](const ScriptedDevice* device) { return device->Silent(); });
}

// Not when a device went on meanwhile (its pause ended in real time): what it sent may have
// come after the poll.
void ScriptedTime::MoveOn(std::uint64_t resumedBefore) {
  {
    std::lock_guard lock(mutex_);
    if (resumed_ != resumedBefore) return;
    const Clock::time_point now = NowLocked();
    const Clock::time_point to =
        pauseEnds_.empty() ? now + kBeyondEveryTimeOut : *pauseEnds_.begin();
    if (to > now) movedOn_ += to - now;
    if (pauseEnds_.empty()) ++movesOn_;
  }
  timeMoved_.notify_all();
}

}  // namespace kavos::test

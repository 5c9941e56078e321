#include "support/ScriptedTime.h"

#include <algorithm>

#include "support/ScriptedDevice.h"

namespace kavos::test {
namespace {

// How long a wait runs for real while a device still speaks, before it looks again.
constexpr std::chrono::milliseconds kLook{5};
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
// bytes are in the client's socket when the device's write returns), so the poll finds it.
void ScriptedTime::RunFor(asio::io_context& io, Clock::duration span) {
  if (EveryDeviceSilent()) {
    io.poll();
    if (!io.stopped()) MoveOn();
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

void ScriptedTime::Pause(Clock::duration span) {
  std::unique_lock lock(mutex_);
  const Clock::time_point end = NowLocked() + span;
  const auto pause = pauseEnds_.insert(end);
  while (NowLocked() < end) {
    timeMoved_.wait_for(lock, std::min<Clock::duration>(end - NowLocked(), kLook));
  }
  pauseEnds_.erase(pause);
}

bool ScriptedTime::SilentUntilMovedOn(std::chrono::milliseconds limit,
                                      const std::atomic<bool>& stop) {
  std::unique_lock lock(mutex_);
  const std::uint64_t from = movesOn_;
  const auto silence = silencesFrom_.insert(from);
  const Clock::time_point giveUp = Clock::now() + limit;
  while (movesOn_ == from && !stop && Clock::now() < giveUp) timeMoved_.wait_for(lock, kLook);
  silencesFrom_.erase(silence);
  return movesOn_ != from;
}

// A pause or a silence that has ended counts as speech: its device is about to go on. A silent
// device speaks again only when time passes or the test releases it, and the test's thread is
// the one waiting here.
bool ScriptedTime::EveryDeviceSilent() {
  std::lock_guard lock(mutex_);
  if (devices_.empty()) return false;
  if (!pauseEnds_.empty() && *pauseEnds_.begin() <= NowLocked()) return false;
  if (!silencesFrom_.empty() && *silencesFrom_.begin() < movesOn_) return false;
  return std::all_of(devices_.begin(), devices_.end(),
                     [](const ScriptedDevice* device) { return device->Silent(); });
}

void ScriptedTime::MoveOn() {
  {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = NowLocked();
    const Clock::time_point to =
        pauseEnds_.empty() ? now + kBeyondEveryTimeOut : *pauseEnds_.begin();
    if (to > now) movedOn_ += to - now;
    if (pauseEnds_.empty()) ++movesOn_;
  }
  timeMoved_.notify_all();
}

}  // namespace kavos::test

// The time by which a TCP client in a test waits for scripted devices (ScriptedDevice.h): the
// steady clock's, except that while every scripted device is silent (ScriptedDevice::Silent), a
// wait moves the time on at once: to the end of the earliest pause, or past every time-out. A read
// from a silent device so times out without the real wait, yet never while a device still has
// something to send, however slow the machine; and a device's pause lasts its length for the
// client, while the test hardly waits for it. With no scripted device in existence it is the steady
// clock's time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "link/WaitClock.h"

namespace kavos::test {

class ScriptedDevice;

class ScriptedTime final : public WaitClock {
 public:
  // The one time all scripted devices share.
  static ScriptedTime& Instance();

  Clock::time_point Now() override;
  // Moves the time on when every device is silent and nothing has come; else runs `io` for a
  // short real stretch, after which the caller asks again.
  void RunFor(asio::io_context& io, Clock::duration span) override;

  // For the devices: each is known from its creation to its end.
  void Add(ScriptedDevice& device);
  void Remove(ScriptedDevice& device);
  // Returns once `span` of this time has passed: in real time, or sooner when a client's wait
  // moves the time on. Meanwhile the device's `silent` holds; it is cleared under the lock
  // before the pause's end is let go, so no wait finds the device silent as it goes on.
  void Pause(Clock::duration span, std::atomic<bool>& silent);
  // Returns once a client's wait has moved the time on past its time-out (true), or when
  // `limit` of real time has passed or `stop` holds (false); `silent` as for Pause.
  bool SilentUntilMovedOn(std::chrono::milliseconds limit, const std::atomic<bool>& stop,
                          std::atomic<bool>& silent);

 private:
  Clock::time_point NowLocked() const { return Clock::now() + movedOn_; }
  // Also tells how often devices went on from a pause or a silence so far.
  bool EveryDeviceSilent(std::uint64_t& resumed);
  // To the end of the earliest pause, or past every time-out when none is under way.
  void MoveOn(std::uint64_t resumedBefore);

  std::mutex mutex_;
  std::condition_variable timeMoved_;
  Clock::duration movedOn_{};  // how far the waits moved the time on, in all
  std::vector<ScriptedDevice*> devices_;
  std::multiset<Clock::time_point> pauseEnds_;
  std::uint64_t movesOn_ = 0;  // how often the time moved on past the time-outs
  // Each silence until a time-out, by movesOn_ at its start.
  std::multiset<std::uint64_t> silencesFrom_;
  std::uint64_t resumed_ = 0;  // how often a device went on from a pause or a silence
};

}  // namespace kavos::test

// The automatic download's minute countdown: how many ticks an interval's text gives before
// the run is due.
#include <gtest/gtest.h>

#include "operations/Countdown.h"

namespace kavos {
namespace {

// The interval's low 16 bits count the ticks: 0 and -1 wrap to 65,536 and 65,535. The count
// a run starts the next countdown from is the same low 16 bits.
TEST(Countdown, CountdownLength) {
  const std::pair<const char*, int> cases[] = {{"1", 1},     {"3", 3},      {"$10", 16},
                                               {"0", 65536}, {"-1", 65535}, {"65537", 1}};
  for (const auto& [interval, ticks] : cases) {
    uint16_t minutesLeft = IntervalFromText(interval);
    EXPECT_EQ(minutesLeft, static_cast<uint16_t>(ticks)) << interval;
    int counted = 1;
    while (!CountDownOneTick(minutesLeft) && counted < 70000) ++counted;
    EXPECT_EQ(counted, ticks) << interval;
  }
}

}  // namespace
}  // namespace kavos

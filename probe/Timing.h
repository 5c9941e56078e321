// The timing findings: how long the device takes to answer, and what it costs a client that
// delays its acknowledgements when a response's header and payload come apart. Pure: the
// measures in, a finding out.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "probe/Report.h"

namespace kavos::probe {

// A median above this makes every transfer slow: a file of 1,000,000 bytes is a thousand
// responses.
inline constexpr Milliseconds kSlowResponse{100};

// A response that came this much later with delayed acknowledgements than without is worth a
// word: well above the jitter of a loaded machine, well below the 40 ms (Linux) to 200 ms
// (Windows) a delayed acknowledgement waits.
inline constexpr Milliseconds kSplitCostWorthSaying{10};

// The responses of a list of this many entries, to give the cost of a split in a sum a person
// knows.
inline constexpr int kExampleListEntries = 500;

ResponseTimes Summarize(std::vector<Milliseconds> times);

// Deviation when the median is slow or the 95th percentile comes within half of the client's
// read time-out; ok otherwise.
Finding ResponseTimesFinding(const ResponseTimes& times, std::chrono::milliseconds readTimeout);

// Responses count as split when most of the headers came without their payload. A split
// whose payload waited for the header's acknowledgement (a cost of kSplitCostWorthSaying or
// more), or whose cost this system cannot measure, is a deviation; a split that costs
// nothing, and no split, are ok.
Finding SplitFinding(const SplitMeasure& split);

// "0.4 ms", "41 ms", "2.5 s", "3 min".
std::string DurationText(Milliseconds duration);

}  // namespace kavos::probe

/*
 * Turns measured times into findings with a verdict and a readable reason. Summarize condenses
 * single response times into a median and a 95th percentile, which ResponseTimesFinding holds
 * against fixed and configured limits; SplitFinding judges the split measure on its own. Both
 * write their durations through DurationText, and nothing is kept between calls.
 */
#include "probe/Timing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kavos::probe {
namespace {

// The responses of a download of about 1,000,000 bytes, the largest file the client takes.
constexpr int kExamplePackets = 1000;

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Of(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " response" : " responses");
}

}  // namespace

// Takes its own copy, since it sorts. No times give a count of 0 and zero durations.
ResponseTimes Summarize(std::vector<Milliseconds> times) {
  ResponseTimes summary;
  summary.count = times.size();
  if (times.empty()) return summary;
  std::sort(times.begin(), times.end());
  // The nearest rank: the smallest time that at least the share of the times do not exceed.
  auto rank = [&](double share) {
    // Seven times give ceil(3.5) = 4 for the median, the fourth smallest, and ceil(6.65) = 7 for
    // the 95th percentile, the largest. The result is always a measured time, never an average of
    // two. The max keeps the subtraction from going below index 0.
    const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(times.size())));
    return times[std::max<std::size_t>(at, 1) - 1];
  };
  summary.median = rank(0.5);
  summary.percentile95 = rank(0.95);
  return summary;
}

Finding ResponseTimesFinding(const ResponseTimes& times, std::chrono::milliseconds readTimeout) {
  const std::string expected = "a median under " + DurationText(kSlowResponse) +
                               ", every response well within the client's read time-out of " +
                               DurationText(readTimeout);
  const std::string facts = "median " + DurationText(times.median) + ", 95th percentile " +
                            DurationText(times.percentile95) + " over " + Of(times.count);
  // Tested before the percentile, so a slow median is the reason given when both limits are
  // passed. A median of exactly 100 ms is already slow; one of 120 ms makes the example download
  // 120 s, written as "2 min".
  if (times.median >= kSlowResponse) {
    return Overall("response times", expected, Verdict::kDeviation,
                   facts + ": slow; a download of " + std::to_string(kExamplePackets) +
                       " packets (about 1 MB) takes " +
                       DurationText(times.median * kExamplePackets));
  }
  // Doubling the percentile compares it with half the time-out: with a time-out of 2 s, the
  // deviation starts at 1 s.
  if (times.percentile95 * 2 >= readTimeout) {
    return Overall("response times", expected, Verdict::kDeviation,
                   facts +
                       ": the slowest come near the read time-out, so a slower moment "
                       "fails the read");
  }
  return Overall("response times", expected, Verdict::kOk, facts);
}

Finding SplitFinding(const SplitMeasure& split) {
  Finding finding = Overall("split responses",
                            "each response's header and payload together, or a payload that "
                            "does not wait for the header's acknowledgement",
                            Verdict::kOk, "");
  const std::string facts = std::to_string(split.headersAlone) + " of " +
                            std::to_string(split.responses) + " headers came without their payload";
  // Exactly half does not count as split: 3 of 7 gives 6 <= 7 and is ok, 4 of 7 gives 8 and goes
  // on. No responses at all, 0 of 0, end here too.
  if (split.headersAlone * 2 <= split.responses) {
    finding.reason = facts;
  } else if (!split.cost) {
    // This case must come before the next one, which reads the cost's value.
    finding.verdict = Verdict::kDeviation;
    finding.reason = facts +
                     ": a client that delays its acknowledgements may wait for every payload "
                     "(about 40 ms on Linux, up to 200 ms on Windows); not measured, as this "
                     "system does not acknowledge at once";
  } else if (*split.cost >= kSplitCostWorthSaying) {
    // The list costs one response more than its entries, as a request follows each entry, the last
    // included: 41 ms over 501 responses is 20.5 s, written as "21 s".
    finding.verdict = Verdict::kDeviation;
    finding.reason = facts +
                     ", each payload waiting for the header's acknowledgement: a client "
                     "that delays its acknowledgements waits about " +
                     DurationText(*split.cost) + " more per response, " +
                     DurationText(*split.cost * (kExampleListEntries + 1)) + " for a list of " +
                     std::to_string(kExampleListEntries) +
                     " entries (this client acknowledges at once)";
  } else {
    finding.reason = facts + ", but no payload waited for the header's acknowledgement";
  }
  return finding;
}

// Precision falls as the duration grows: 41.3 ms gives "41 ms", 2500 ms "2.5 s" and 180 s "3 min".
// A whole number of seconds drops its decimal, so 2000 ms gives "2 s".
std::string DurationText(Milliseconds duration) {
  const double ms = duration.count();
  if (ms < 10) return Fixed(ms, 1) + " ms";
  if (ms < 1000) return Fixed(ms, 0) + " ms";
  const double s = ms / 1000;
  if (s < 10 && s != std::floor(s)) return Fixed(s, 1) + " s";
  if (s < 120) return Fixed(s, 0) + " s";
  return Fixed(s / 60, 0) + " min";
}

}  // namespace kavos::probe

// Lines stamped with the local time, for a program that runs for hours (kavos watch), so its
// log says when each run happened.
#pragma once

#include <chrono>
#include <streambuf>
#include <string>

namespace kavos::console {

// "14:05:03": the local time of day of `when`.
std::string LocalClockTime(std::chrono::system_clock::time_point when);
// "2024-05-01 14:05:03": the local date and time of `when`, for a log kept over days.
std::string LocalDateAndTime(std::chrono::system_clock::time_point when);

// The columns a stamp takes at the start of a line: "14:05:03 ".
inline constexpr int kTimeStampColumns = 9;

// Passes everything written to it on to `target`, with the local time before each line. A
// line starts after a line end and after a carriage return, so a progress line redrawn in
// place carries the time of its last redraw.
class TimeStampedLines : public std::streambuf {
 public:
  explicit TimeStampedLines(std::streambuf* target) : target_(target) {}

 protected:
  int_type overflow(int_type c) override;
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  bool atLineStart_ = true;
};

}  // namespace kavos::console

/*
 * Puts the local time before each line on its way to the target buffer. No put area is set, so
 * characters, those of whole strings too, arrive one by one in overflow, and atLineStart_ carries
 * the line state between calls.
 */
#include "console/TimeStampedLines.h"

#include <ctime>
#include <mutex>

namespace kavos::console {

namespace {

std::string LocalTime(std::chrono::system_clock::time_point when, const char* format) {
  // std::localtime shares one result between callers: one caller at a time.
  static std::mutex mutex;
  const std::time_t time = std::chrono::system_clock::to_time_t(when);
  char text[32] = {};
  const std::lock_guard lock(mutex);
  std::strftime(text, sizeof text, format, std::localtime(&time));
  return text;
}

}  // namespace

std::string LocalClockTime(std::chrono::system_clock::time_point when) {
  return LocalTime(when, "%H:%M:%S");
}

std::string LocalDateAndTime(std::chrono::system_clock::time_point when) {
  return LocalTime(when, "%Y-%m-%d %H:%M:%S");
}

TimeStampedLines::int_type TimeStampedLines::overflow(int_type c) {
  // An eof argument brings no character to write; not_eof turns it into a value that means
  // success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  // The stamp waits for a line's first real character, so empty lines and the "\n" of "\r\n" get
  // none.
  if (atLineStart_ && character != '\n' && character != '\r') {
    const std::string stamp = LocalClockTime(std::chrono::system_clock::now()) + " ";
    if (target_->sputn(stamp.data(), static_cast<std::streamsize>(stamp.size())) !=
        static_cast<std::streamsize>(stamp.size())) {
      return traits_type::eof();
    }
    atLineStart_ = false;
  }
  if (character == '\n' || character == '\r') atLineStart_ = true;
  return target_->sputc(character);
}

}  // namespace kavos::console

#include "records/IsoTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace kavos {
namespace {

using namespace std::chrono;

// std::localtime and std::mktime share the C library's time zone state and one result between
// callers: one caller at a time.
std::mutex& LocalTimeMutex() {
  static std::mutex mutex;
  return mutex;
}

// The broken-down time as if it were UTC: what the local fields say, counted from the epoch.
Seconds FieldsAsUtc(const std::tm& fields) {
  const year_month_day date{year(fields.tm_year + 1900), month(fields.tm_mon + 1),
                            day(fields.tm_mday)};
  return sys_days(date) + hours(fields.tm_hour) + minutes(fields.tm_min) + seconds(fields.tm_sec);
}

// The broken-down time of a day and a time within it.
std::tm Fields(const year_month_day& date, seconds sinceMidnight) {
  const hh_mm_ss<seconds> time(sinceMidnight);
  std::tm fields{};
  fields.tm_year = int(date.year()) - 1900;
  fields.tm_mon = int(unsigned(date.month())) - 1;
  fields.tm_mday = int(unsigned(date.day()));
  fields.tm_hour = int(time.hours().count());
  fields.tm_min = int(time.minutes().count());
  fields.tm_sec = int(time.seconds().count());
  return fields;
}

// The broken-down time of `at` in UTC.
std::tm UtcFields(Seconds at) {
  const sys_days day = floor<days>(at);
  return Fields(year_month_day(day), at - day);
}

// Reads `digits` decimal digits at `at`, moving on; none when they are not there.
std::optional<int> Number(std::string_view text, std::size_t& at, std::size_t digits) {
  if (text.size() < at + digits) return std::nullopt;
  int value = 0;
  const char* first = text.data() + at;
  const auto [end, error] = std::from_chars(first, first + digits, value);
  if (error != std::errc() || end != first + digits) return std::nullopt;
  at += digits;
  return value;
}

bool Take(std::string_view text, std::size_t& at, char wanted) {
  if (at >= text.size() || text[at] != wanted) return false;
  ++at;
  return true;
}

// The offset at `at` ("Z", "+02:00", "+0200", "-01:30"); nothing when the text ends there; an
// empty optional inside for anything else.
std::optional<std::optional<minutes>> Offset(std::string_view text, std::size_t& at) {
  if (at == text.size()) return std::optional<minutes>();
  if (Take(text, at, 'Z')) return std::optional<minutes>(0);
  const bool ahead = text[at] == '+';
  if (!Take(text, at, '+') && !Take(text, at, '-')) return std::nullopt;
  const auto h = Number(text, at, 2);
  Take(text, at, ':');
  const auto m = Number(text, at, 2);
  if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
  const minutes offset = hours(*h) + minutes(*m);
  return std::optional<minutes>(ahead ? offset : -offset);
}

// The instant of local fields, as this machine's time zone had them.
std::optional<Seconds> FromLocalFields(const year_month_day& date, seconds sinceMidnight) {
  std::tm fields = Fields(date, sinceMidnight);
  fields.tm_isdst = -1;  // as the time zone had it on that day
  const std::lock_guard lock(LocalTimeMutex());
  const std::time_t instant = std::mktime(&fields);
  if (instant == std::time_t(-1)) return std::nullopt;
  return Seconds(seconds(instant));
}

}  // namespace

std::string LocalIsoTime(Seconds at) {
  // Counted in seconds throughout: the system clock's own unit (nanoseconds on Linux) spans
  // only some 292 years each way, and a history edited by hand may name any year.
  const std::time_t instant = std::time_t(at.time_since_epoch().count());
  std::tm fields = UtcFields(at);  // where the system has no local time for it (Windows past 3000)
  {
    const std::lock_guard lock(LocalTimeMutex());
    const std::tm* local = std::localtime(&instant);
    if (local != nullptr) fields = *local;
  }
  const int offset = int(duration_cast<minutes>(FieldsAsUtc(fields) - at).count());
  const int offsetMinutes = offset < 0 ? -offset : offset;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d",
                fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                fields.tm_min, fields.tm_sec, offset < 0 ? '-' : '+', offsetMinutes / 60 % 100,
                offsetMinutes % 60);
  return text;
}

std::optional<Seconds> ParseIsoTime(std::string_view text) {
  std::size_t at = 0;
  const auto y = Number(text, at, 4);
  const bool dashes = Take(text, at, '-');
  const auto mo = Number(text, at, 2);
  if (dashes && !Take(text, at, '-')) return std::nullopt;
  const auto d = Number(text, at, 2);
  if (!y || !mo || !d) return std::nullopt;
  const year_month_day date{year(*y), month(unsigned(*mo)), day(unsigned(*d))};
  if (!date.ok()) return std::nullopt;
  seconds sinceMidnight{0};
  if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
    ++at;
    const auto h = Number(text, at, 2);
    if (!Take(text, at, ':')) return std::nullopt;
    const auto m = Number(text, at, 2);
    std::optional<int> s = 0;
    if (Take(text, at, ':')) s = Number(text, at, 2);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 60) return std::nullopt;
    sinceMidnight = hours(*h) + minutes(*m) + seconds(*s);
  }
  const auto offset = Offset(text, at);
  if (!offset || at != text.size()) return std::nullopt;
  if (!*offset) return FromLocalFields(date, sinceMidnight);
  return sys_days(date) + sinceMidnight - **offset;
}

}  // namespace kavos

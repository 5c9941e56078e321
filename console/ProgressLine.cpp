#include "console/ProgressLine.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/Utf8.h"
#include "console/DisplayWidth.h"
#include "link/ListEntry.h"

namespace kavos::console {
namespace {

// The name keeps at least this many columns (or all of it, when shorter) before the line
// gives up the fields it can do without.
constexpr std::size_t kFewNameColumns = 8;
constexpr std::string_view kEllipsis = "\u2026";  // "…", one column
constexpr std::string_view kFieldGap = "  ";

using Fields = std::vector<std::string>;

// The byte where the code point numbered `count` (from 0) starts; the end when there are fewer.
std::size_t CodePointOffset(std::string_view utf8, std::size_t count) {
  std::size_t offset = 0;
  for (std::size_t seen = 0; offset < utf8.size(); ++offset) {
    if (IsUtf8Continuation(static_cast<unsigned char>(utf8[offset]))) continue;
    if (seen++ == count) return offset;
  }
  return utf8.size();
}

std::string_view FirstColumns(std::string_view utf8, std::size_t columns) {
  return utf8.substr(0, CodePointOffset(utf8, columns));
}

std::string_view LastColumns(std::string_view utf8, std::size_t columns) {
  const std::size_t all = DisplayWidth(utf8);
  return utf8.substr(CodePointOffset(utf8, all - std::min(all, columns)));
}

// `name` in at most `columns` columns: its start, "…", and its end, which keeps the extension
// whole when there is room for it.
std::string ElideMiddle(std::string_view name, std::size_t columns) {
  if (DisplayWidth(name) <= columns) return std::string(name);
  if (columns == 0) return "";
  const std::size_t kept = columns - 1;  // beside the ellipsis
  const std::size_t dot = name.rfind('.');
  const std::size_t extension = dot == std::string_view::npos ? 0 : DisplayWidth(name.substr(dot));
  std::size_t tail = std::max(kept / 2, std::min(extension, kept));
  if (kept > 1) tail = std::min(tail, kept - 1);  // a character of the start stays, too
  return std::string(FirstColumns(name, kept - tail)) + std::string(kEllipsis) +
         std::string(LastColumns(name, tail));
}

std::string Join(const std::string& head, const std::string& name, const Fields& fields) {
  std::string line = head + name;
  for (const std::string& field : fields) line += std::string(kFieldGap) + field;
  return line;
}

// The first of `choices` (fields, best first) that leaves the name a few columns, with the
// name shortened to the room left; when none does, the last, cut to the width if need be.
std::string Fit(const FileProgress& progress, const std::vector<Fields>& choices, int columns) {
  // Never the last column: a terminal may wrap as soon as it is written.
  const std::size_t width = columns > 1 ? static_cast<std::size_t>(columns) - 1 : 1;
  const std::string head =
      "[" + std::to_string(progress.number) + "/" + std::to_string(progress.files) + "] ";
  const auto roomBeside = [&](const Fields& fields) {
    const std::size_t taken = DisplayWidth(Join(head, "", fields));
    return width > taken ? width - taken : 0;
  };
  const std::size_t few = std::min(DisplayWidth(progress.name), kFewNameColumns);
  const auto fitting = std::find_if(choices.begin(), choices.end(), [&](const Fields& fields) {
    return roomBeside(fields) >= few;
  });
  const Fields& fields = fitting != choices.end() ? *fitting : choices.back();
  const std::string line = Join(head, ElideMiddle(progress.name, roomBeside(fields)), fields);
  return std::string(FirstColumns(line, width));
}

// " 42%" of the size the list gives, when it gives a number other than 0.
std::optional<std::string> Percentage(const FileProgress& progress) {
  if (!progress.size || *progress.size == 0) return std::nullopt;
  const std::uint64_t percent =
      std::min<std::uint64_t>(100, progress.received * 100 / *progress.size);
  char text[8];
  std::snprintf(text, sizeof text, "%3u%%", static_cast<unsigned>(percent));
  return text;
}

std::string BytesText(std::uint64_t bytes) { return std::to_string(bytes) + " B"; }

}  // namespace

std::string RateText(double bytesPerSecond) {
  char text[32];
  // The thresholds sit where the rounded number would reach 1000 of its unit.
  if (bytesPerSecond < 999.5) {
    std::snprintf(text, sizeof text, "%.0f B/s", bytesPerSecond);
  } else if (bytesPerSecond < 999.5e3) {
    std::snprintf(text, sizeof text, "%.0f kB/s", bytesPerSecond / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB/s", bytesPerSecond / 1e6);
  }
  return text;
}

std::string TransferLine(const FileProgress& progress, int columns) {
  const std::optional<std::string> percent = Percentage(progress);
  std::string bytes = std::to_string(progress.received);
  if (progress.size) bytes += "/" + std::to_string(*progress.size);
  bytes += " B";
  // The amount received, and its shortest form: a percentage stands for the bytes.
  const Fields amount = percent ? Fields{*percent, bytes} : Fields{bytes};
  const Fields least = percent ? Fields{*percent} : Fields{bytes};
  auto with = [](Fields fields, std::initializer_list<std::string> more) {
    fields.insert(fields.end(), more);
    return fields;
  };
  if (progress.waitingSeconds) {
    const std::string seconds = "(" + std::to_string(*progress.waitingSeconds) + " s)";
    const std::string waiting = "waiting for the device " + seconds;
    const std::string shortWaiting = "waiting " + seconds;  // the numbers outweigh the words
    return Fit(progress,
               {with(amount, {waiting}),
                with(least, {waiting}),
                with(amount, {shortWaiting}),
                with(least, {shortWaiting}),
                {shortWaiting}},
               columns);
  }
  const std::string packet = "packet " + std::to_string(progress.packet);
  Fields full = amount;
  if (progress.bytesPerSecond) full.push_back(RateText(*progress.bytesPerSecond));
  full.push_back(packet);
  return Fit(progress, {full, with(amount, {packet}), amount, least}, columns);
}

std::string StoredLine(const FileProgress& progress, int columns) {
  Fields full{BytesText(progress.received)};
  if (progress.bytesPerSecond) full.push_back(RateText(*progress.bytesPerSecond));
  full.push_back("stored");
  return Fit(progress, {full, {BytesText(progress.received), "stored"}, {"stored"}}, columns);
}

std::string SkippedLine(const FileProgress& progress, int columns) {
  return Fit(progress, {{"skipped: 0 bytes"}}, columns);
}

std::string DeviceSkippedLine(const FileProgress& progress, int columns) {
  return Fit(progress, {{"the device skipped it: not downloaded"}, {"skipped by the device"}},
             columns);
}

}  // namespace kavos::console

// Times as a person and a spreadsheet read them in the records: ISO 8601, the local time with
// its offset from UTC ("2024-05-01T14:05:03+02:00"), so a line says both when it happened
// where it was written and which instant that was.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kavos {

using Seconds = std::chrono::sys_seconds;

// `at` in this machine's local time, with the offset that applied then.
std::string LocalIsoTime(Seconds at);

// The instant a text names: a date ("2024-05-01", its local midnight), or a date and time
// ("2024-05-01T14:05", seconds optional, 'T' or a blank between), with an offset ("+02:00",
// "-0130", "Z") or without one (local time). Nothing else may follow. None for any other text.
std::optional<Seconds> ParseIsoTime(std::string_view text);

}  // namespace kavos

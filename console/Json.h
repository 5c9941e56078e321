// The console program's --json output. Its values are nlohmann/json's, their members in the order
// they were added; it is written in the layout kavos has always printed, which a script reading it
// line by line may rely on: the outermost value and every array one item a line, indented by two
// blanks a level, and any other object on one line ({"name": "A.TXT", "size": 5}).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

namespace kavos::console {

using Json = nlohmann::ordered_json;

// Writes `value`, then a line end. Strings are written as UTF-8, quotes, backslashes and control
// characters escaped; bytes that are not UTF-8 (a local path's, say) become U+FFFD rather than
// stopping the output.
void WriteJson(const Json& value, std::ostream& out);

// The value, or null when there is none.
template <class Value>
Json ValueOrNull(const std::optional<Value>& value) {
  return value ? Json(*value) : Json();
}

}  // namespace kavos::console

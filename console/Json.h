// JSON text for the console program's --json output.
#pragma once

#include <string>
#include <string_view>

namespace kavos::console {

// `utf8` as a JSON string, quotes included: '"' and '\' escaped, control characters as \u00XX.
std::string JsonString(std::string_view utf8);

}  // namespace kavos::console

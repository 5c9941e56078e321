// Whether a name from the device may be used as a file name in a folder.
#pragma once

#include <string_view>

namespace kavos {

// A plain file name is not empty, is not "." or "..", and holds no "\", "/",
// ":" or zero byte, so joined to a folder it can never lead out of it.
inline bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
}

}  // namespace kavos

// The window's rule for the file list's height while the list is read, from
// the facts the read reports: 105 pixels at the start, then steps of 22. The list grows after the
// 5th to the 19th entry, but shrinks at the end only for 6 to 19 entries, so 5 entries end as high
// as 6, and 20 or more end one step above 19.
#pragma once

#include <cstddef>

namespace kavos {

inline constexpr int kListHeightAtStart = 105;
inline constexpr int kListHeightStep = 22;

inline bool ListGrowsAfterEntry(std::size_t listed) { return listed >= 5 && listed <= 19; }
inline bool ListShrinksAtEnd(std::size_t listed) { return listed >= 6 && listed <= 19; }

}  // namespace kavos

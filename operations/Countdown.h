// The minute countdown of the automatic download, in 16 bits: an interval is
// the low 16 bits of its number, so 0 wraps to 65,536 ticks and -1 gives 65,535.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavos {

// The interval that `text` gives: IntegerFromText's low 16 bits. Throws
// ConversionError for a text that is no integer.
uint16_t IntervalFromText(std::string_view text);

// Counts one tick off `minutesLeft` (0 - 1 gives 65,535); true when the count
// has reached 0 and the automatic run is due.
inline bool CountDownOneTick(uint16_t& minutesLeft) {
  minutesLeft = static_cast<uint16_t>(minutesLeft - 1);
  return minutesLeft == 0;
}

}  // namespace kavos

/*
 * Narrows the parsed integer to 16 bits: 65,537 gives 1.
 */
#include "operations/Countdown.h"

#include "link/IntegerFromText.h"

namespace kavos {

uint16_t IntervalFromText(std::string_view text) {
  return static_cast<uint16_t>(IntegerFromText(text));
}

}  // namespace kavos

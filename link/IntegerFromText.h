// Conversion of text to a signed 32-bit integer, as the device's header fields
// and the window's port and interval fields are read.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavos {

// Accepts leading spaces (0x20 only), one optional sign, then either decimal
// digits or hexadecimal digits after "$", "x", "X" or "0x"/"0X". Nothing may
// follow the digits. The text ends at its end or at its first NUL byte.
// Decimal values must fit the signed 32-bit range; hexadecimal values may use
// all 32 bits and are taken as their two's-complement pattern.
// Throws ConversionError ("'<text>' is not a valid integer value") otherwise.
int32_t IntegerFromText(std::string_view text);

}  // namespace kavos

/*
 * Turns text into a 32-bit integer in two stages: Parse strips blanks, sign and base prefix, then
 * ParseDigits adds up the digits against a limit. A failure travels up as an empty optional, and
 * IntegerFromText turns it into the exception, which gets the text as it was given.
 */
#include "link/IntegerFromText.h"

#include <optional>

#include "common/Errors.h"

namespace kavos {
namespace {

std::optional<int> DigitValue(char c, int base) {
  int value;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (base == 16 && c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (base == 16 && c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  } else {
    return std::nullopt;
  }
  return value;
}

// Reads the digits of `s` in `base`; fails on no digits, on any other
// character, and on a value beyond `limit`.
std::optional<uint64_t> ParseDigits(std::string_view s, int base, uint64_t limit) {
  if (s.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : s) {
    std::optional<int> digit = DigitValue(c, base);
    if (!digit) return std::nullopt;
    value = value * base + *digit;
    // Tested after each digit, so the value is at most 2^32 - 1 before the next multiplication and
    // cannot wrap, however many digits follow.
    if (value > limit) return std::nullopt;
  }
  return value;
}

std::optional<int32_t> Parse(std::string_view s) {
  if (std::size_t nul = s.find('\0'); nul != std::string_view::npos) s = s.substr(0, nul);
  // For blanks alone the search gives npos; capping it at the size leaves an empty text, which
  // ParseDigits refuses.
  s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));

  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }

  if (!s.empty() && (s.front() == '$' || s.front() == 'x' || s.front() == 'X')) {
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
  } else {
    // Decimal: the magnitude may reach 2^31 only for a negative value.
    std::optional<uint64_t> magnitude = ParseDigits(s, 10, negative ? 2147483648u : 2147483647u);
    if (!magnitude) return std::nullopt;
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(*magnitude)
                                         : static_cast<int64_t>(*magnitude));
  }

  std::optional<uint64_t> pattern = ParseDigits(s, 16, 0xFFFFFFFFu);
  if (!pattern) return std::nullopt;
  auto value = static_cast<uint32_t>(*pattern);
  // Unsigned negation wraps modulo 2^32: "-$1" becomes 0xFFFFFFFF, hence -1.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t IntegerFromText(std::string_view text) {
  std::optional<int32_t> value = Parse(text);
  if (!value) throw ConversionError(text);
  return *value;
}

}  // namespace kavos

// IntegerFromText against a slow reference of the same rules, written here from the rules alone
// and by another method: digits are checked against the range as text, never by overflow tests.
// Any disagreement, in the value or in accepting the text at all, aborts.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/Errors.h"
#include "fuzz/FuzzSupport.h"
#include "link/IntegerFromText.h"

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

// True when the decimal digits (no leading zeros) do not exceed `limit`, compared as text.
bool DecimalAtMost(std::string_view digits, std::string_view limit) {
  if (digits.size() != limit.size()) return digits.size() < limit.size();
  return digits <= limit;
}

std::optional<int32_t> Reference(std::string_view text) {
  // The text ends at its first NUL byte.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') {
      text = text.substr(0, i);
      break;
    }
  }
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  const std::string_view rest = text.substr(at);

  std::optional<std::string_view> hexDigits;
  if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    hexDigits = rest.substr(1);
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    hexDigits = rest.substr(2);
  }

  if (hexDigits) {
    if (hexDigits->empty()) return std::nullopt;
    for (char c : *hexDigits) {
      if (!IsHexDigit(c)) return std::nullopt;
    }
    const std::string_view significant = WithoutLeadingZeros(*hexDigits);
    if (significant.size() > 8) return std::nullopt;
    uint32_t pattern = 0;
    for (char c : significant) pattern = pattern * 16 + static_cast<uint32_t>(HexValue(c));
    if (negative) pattern = ~pattern + 1;  // two's-complement negation, wrapping at 32 bits
    int32_t value;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
  }

  if (rest.empty()) return std::nullopt;
  for (char c : rest) {
    if (!IsDecimalDigit(c)) return std::nullopt;
  }
  const std::string_view significant = WithoutLeadingZeros(rest);
  if (!DecimalAtMost(significant, negative ? "2147483648" : "2147483647")) return std::nullopt;
  int64_t magnitude = 0;
  for (char c : significant) magnitude = magnitude * 10 + (c - '0');
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<int32_t> expected = Reference(text);

  std::optional<int32_t> actual;
  try {
    actual = kavos::IntegerFromText(text);
  } catch (const kavos::ConversionError&) {
    // Rejected; any other exception escapes and aborts the run.
  }

  if (actual != expected) {
    kavos::fuzz::PrintBytes("text", text);
    std::fprintf(stderr, "IntegerFromText: %s%d, reference: %s%d\n", actual ? "" : "rejected ",
                 actual.value_or(0), expected ? "" : "rejected ", expected.value_or(0));
    KAVOS_FUZZ_CHECK(actual == expected);
  }
  return 0;
}

#include "link/ListEntry.h"

#include <algorithm>
#include <charconv>

#include "link/EntryFileName.h"

namespace kavos {
namespace {

bool IsBlank(char c) { return c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Drops the characters at the front that `take` accepts.
template <class Take>
std::string_view SkipWhile(std::string_view text, Take take) {
  while (!text.empty() && take(text.front())) text.remove_prefix(1);
  return text;
}

// Whether a word of letters names bytes ("B", "byte", "bytes" in any letter case), or is none.
bool IsByteUnitOrNothing(std::string_view word) {
  std::string lower;
  for (const char c : word) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return lower.empty() || lower == "b" || lower == "byte" || lower == "bytes";
}

// Digits with blanks around them, and the unit of bytes before or after them ("12", "12 B",
// "B 12"); another unit ("12 kB") gives no size in bytes.
std::optional<std::uint64_t> SizeIn(std::string_view text) {
  text = Trimmed(text);
  const std::string_view afterUnit = SkipWhile(text, IsLetter);
  if (!IsByteUnitOrNothing(text.substr(0, text.size() - afterUnit.size()))) return std::nullopt;
  text = SkipWhile(afterUnit, IsBlank);
  const std::string_view rest = SkipWhile(text, IsDigit);
  const std::string_view digits = text.substr(0, text.size() - rest.size());
  const std::string_view unit = SkipWhile(rest, IsBlank);
  if (digits.empty() || !SkipWhile(unit, IsLetter).empty() || !IsByteUnitOrNothing(unit)) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::size_t ShownNameSize(std::string_view entry) {
  return std::min(ExtensionEnd(entry), entry.size());
}

ListEntry ReadListEntry(std::string_view entry) {
  ListEntry read;
  read.fileName = EntryFileName(std::string(entry));
  read.shownNameSize = ShownNameSize(entry);
  read.furtherText = std::string(Trimmed(entry.substr(read.shownNameSize)));
  read.size = SizeIn(read.furtherText);
  return read;
}

std::string MakeListEntry(std::string_view fileName, std::uintmax_t size) {
  std::string digits = std::to_string(size);
  if (digits.size() > kFurtherTextSize) digits.erase(0, digits.size() - kFurtherTextSize);
  return std::string(fileName) + std::string(kFurtherTextSize - digits.size(), ' ') + digits;
}

}  // namespace kavos

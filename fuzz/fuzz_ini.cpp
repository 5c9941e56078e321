// The settings file: any bytes as inici.ini, one key written in section KAVOS, and read back.
//
// Input: byte 0 holds options (bit 0: no file at all); byte 1 is the key's length; bytes 2..3
// the value's length (little-endian); then the key, the value, and the rest is the file. A
// length beyond the input takes what is there.
//
// Checked:
// - a key or value that cannot be stored is refused before the file is touched: a value or key
//   holding CR, LF or NUL, a key holding '=' or starting with ';' or '[' must be refused, and
//   nothing else may be (blanks before a ';' or '[' may count as part of the start); a refusal
//   leaves the file byte for byte as it was (or absent);
// - after a write, the key reads back as the value (its first 2,047 bytes when longer), also
//   when the section is named in another case. The file around it is any bytes, so this holds
//   under every reading rule: lines ending in CR LF, LF or a lone CR, text after a section
//   header's ']', lines without '=', values in double or single quotes;
// - every other key of the section reads as it did before the write (a few common names are
//   probed), so an added line never merges with its neighbours or ends the section early;
// - every line of the old file but the key's own line is still there, in order, with its line
//   ending (a last line without one may gain one): the file changed in one place only, where
//   at most the key's own line went and one came in its place when the key was there, or else
//   no line went and at most two came (a new section's header and the key's line). A key
//   without a value (a bare name) is there too: its line may be the one that goes;
// - a key's line that was replaced is "name=value": the name spelled as the old line spelled
//   it, no blanks before it or around '=', and the old line's ending;
// - a key's line that was added to the section stands below a line that is not blank, and
//   only blank lines follow it up to the next section header or the end of the file;
// - no temporary file is left beside the file.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Errors.h"
#include "fuzz/FuzzSupport.h"
#include "records/IniFile.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxValueBytes = 2047;

struct Line {
  std::string_view text;
  std::string_view ending;  // "\r\n", "\n", "\r", or nothing at the end of the file
};

std::vector<Line> Lines(std::string_view bytes) {
  std::vector<Line> lines;
  while (!bytes.empty()) {
    const std::size_t textEnd = bytes.find_first_of("\r\n");
    if (textEnd == std::string_view::npos) {
      lines.push_back({bytes, {}});
      break;
    }
    const std::size_t endingSize = bytes.substr(textEnd, 2) == "\r\n" ? 2 : 1;
    lines.push_back({bytes.substr(0, textEnd), bytes.substr(textEnd, endingSize)});
    bytes.remove_prefix(textEnd + endingSize);
  }
  return lines;
}

// An old line is kept when its text is unchanged and so is its ending, if it had one.
bool Kept(const Line& before, const Line& after) {
  return before.text == after.text && (before.ending.empty() || before.ending == after.ending);
}

bool Holds(std::string_view text, std::string_view bytes) {
  return text.find_first_of(bytes) != std::string_view::npos;
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

std::string_view WithoutBlanks(std::string_view text) {
  text = WithoutLeadingBlanks(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsBlank(std::string_view text) { return WithoutBlanks(text).empty(); }

// A key line's name: up to the first '=', or the whole line of a bare name, without blanks.
std::string_view NameOf(std::string_view text) {
  return WithoutBlanks(text.substr(0, text.find('=')));
}

bool IsSectionHeader(std::string_view text) {
  text = WithoutBlanks(text);
  return text.starts_with('[') && text.find(']') != std::string_view::npos;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Keys a hand-edited settings file is likely to hold, read before and after each write.
constexpr std::string_view kProbedKeys[] = {"ip", "port", "asm", "Dir", "as", "k"};

std::vector<std::string> ReadProbedKeys(const kavos::IniFile& ini) {
  std::vector<std::string> values;
  for (std::string_view key : kProbedKeys) values.push_back(ini.ReadString("KAVOS", key, "\r"));
  return values;
}

bool StartsWithCommentOrSection(std::string_view text) {
  return !text.empty() && (text.front() == ';' || text.front() == '[');
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  std::size_t read;
  while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, read);
  KAVOS_FUZZ_CHECK(std::ferror(file) == 0);
  std::fclose(file);
  return bytes;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  KAVOS_FUZZ_CHECK(file != nullptr);
  KAVOS_FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  KAVOS_FUZZ_CHECK(std::fclose(file) == 0);
}

// The replaced line is the old one's name, '=' and a value that starts with no blank.
bool IsRewrittenKeyLine(const Line& old, const Line& now) {
  const std::string start = std::string(NameOf(old.text)) + '=';
  return now.text.starts_with(start) &&
         WithoutLeadingBlanks(now.text.substr(start.size())) == now.text.substr(start.size()) &&
         (old.ending.empty() || now.ending == old.ending);
}

// The added line ends its section's filled lines: a line that is not blank above it, and only
// blank lines below it up to the next header.
bool StandsAtTheSectionsEnd(const std::vector<Line>& now, std::size_t added) {
  if (added == 0 || IsBlank(now[added - 1].text)) return false;
  for (std::size_t i = added + 1; i < now.size() && !IsSectionHeader(now[i].text); ++i) {
    if (!IsBlank(now[i].text)) return false;
  }
  return true;
}

// `readable`: the key read as a value before the write; else it was missing, or there as a
// bare name.
void CheckOneLocalChange(std::string_view before, std::string_view after, std::string_view key,
                         bool readable) {
  const std::vector<Line> old = Lines(before);
  const std::vector<Line> now = Lines(after);
  std::size_t prefix = 0;
  while (prefix < old.size() && prefix < now.size() && Kept(old[prefix], now[prefix])) ++prefix;
  std::size_t suffix = 0;
  while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
         Kept(old[old.size() - 1 - suffix], now[now.size() - 1 - suffix])) {
    ++suffix;
  }
  const std::size_t gone = old.size() - prefix - suffix;
  const std::size_t came = now.size() - prefix - suffix;
  // A value written again as it stood leaves even the key's own line as it was.
  const bool replaced = gone == 1 && came == 1;
  const bool bareName = replaced && old[prefix].text.find('=') == std::string_view::npos &&
                        SameName(NameOf(old[prefix].text), WithoutBlanks(key));
  const bool added = gone == 0 && (came == 1 || came == 2);
  bool expected = readable ? (gone == 0 && came == 0) || replaced : added || bareName;
  if (expected && replaced) expected = IsRewrittenKeyLine(old[prefix], now[prefix]);
  if (expected && added && came == 1) expected = StandsAtTheSectionsEnd(now, prefix);
  if (!expected) {
    kavos::fuzz::PrintBytes("key", key);
    kavos::fuzz::PrintBytes("before", before);
    kavos::fuzz::PrintBytes("after", after);
  }
  KAVOS_FUZZ_CHECK(expected);
}

void CheckOnlyTheFile(const fs::path& file) {
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    KAVOS_FUZZ_CHECK(entry.path() == file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  constexpr std::size_t kPrefix = 4;
  if (size < kPrefix) return 0;
  const bool noFile = (data[0] & 1) != 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + kPrefix, size - kPrefix);
  const std::string_view key = rest.substr(0, data[1]);
  rest.remove_prefix(key.size());
  const std::string_view value = rest.substr(0, data[2] | (data[3] << 8));
  rest.remove_prefix(value.size());
  const std::optional<std::string> before =
      noFile ? std::nullopt : std::optional<std::string>(rest);

  kavos::fuzz::ScratchFolder::Empty();
  const fs::path file = kavos::fuzz::ScratchFolder::Path() / "inici.ini";
  if (before) WriteFile(file, *before);

  const std::string_view lineBreakOrNul("\r\n\0", 3);
  const bool mustRefuse = Holds(value, lineBreakOrNul) || Holds(key, lineBreakOrNul) ||
                          Holds(key, "=") || StartsWithCommentOrSection(key);
  const bool mayRefuse = mustRefuse || StartsWithCommentOrSection(WithoutLeadingBlanks(key));

  kavos::IniFile ini(file);
  const std::vector<std::string> probedBefore = ReadProbedKeys(ini);
  // No value read from a file holds a CR (it ends a line), so this default means "no value".
  const bool readable = ini.ReadString("KAVOS", key, "\r") != "\r";
  bool refused = false;
  try {
    ini.WriteString("KAVOS", key, value);
  } catch (const kavos::IniWriteError&) {
    refused = true;
  }

  if (refused != mustRefuse) {
    kavos::fuzz::PrintBytes("key", key);
    kavos::fuzz::PrintBytes("value", value);
    std::fprintf(stderr, "WriteString %s\n", refused ? "refused" : "accepted");
    KAVOS_FUZZ_CHECK(refused ? mayRefuse : !mustRefuse);
  }
  if (refused) {
    KAVOS_FUZZ_CHECK(ReadFile(file) == before);
    if (before) CheckOnlyTheFile(file);
    return 0;
  }

  const std::optional<std::string> after = ReadFile(file);
  KAVOS_FUZZ_CHECK(after.has_value());
  CheckOnlyTheFile(file);
  const std::string expected(value.substr(0, kMaxValueBytes));
  // No stored value holds a CR, so this default is never mistaken for one.
  for (const char* section : {"KAVOS", "kavos", " Kavos "}) {
    const std::string read = ini.ReadString(section, key, "\r");
    if (read != expected) {
      kavos::fuzz::PrintBytes("key", key);
      kavos::fuzz::PrintBytes("value", value);
      kavos::fuzz::PrintBytes("read", read);
      kavos::fuzz::PrintBytes("file", *after);
    }
    KAVOS_FUZZ_CHECK(read == expected);
  }
  const std::vector<std::string> probedAfter = ReadProbedKeys(ini);
  for (std::size_t i = 0; i < std::size(kProbedKeys); ++i) {
    if (SameName(kProbedKeys[i], WithoutBlanks(key))) continue;
    if (probedAfter[i] != probedBefore[i]) {
      kavos::fuzz::PrintBytes("key", key);
      kavos::fuzz::PrintBytes("probed key", kProbedKeys[i]);
      kavos::fuzz::PrintBytes("file before", before.value_or(std::string()));
      kavos::fuzz::PrintBytes("file after", *after);
    }
    KAVOS_FUZZ_CHECK(probedAfter[i] == probedBefore[i]);
  }
  CheckOneLocalChange(before.value_or(std::string()), *after, key, readable);
  return 0;
}

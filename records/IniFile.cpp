#include "records/IniFile.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/ByteFiles.h"
#include "common/Errors.h"

namespace kavos {
namespace {

constexpr std::size_t kMaxValueBytes = 2047;
constexpr std::string_view kNewLine = "\r\n";
constexpr std::string_view kLoneCr = "\r";

// One line of the file as byte offsets into its text, so an edit can splice new bytes in and
// leave every other byte exactly as it was.
struct Line {
  std::size_t begin;
  std::size_t textEnd;  // where CR LF, LF, a lone CR or the end of the file starts
  std::size_t end;      // just past the line ending

  bool HasEnding() const { return textEnd != end; }
};

// The lines of a section: its header line and the lines up to the next header.
struct SectionLines {
  std::size_t header;
  std::size_t end;  // index of the next header, or the line count
};

struct KeyLine {
  std::string_view name;                  // trimmed
  std::optional<std::string_view> value;  // everything after the first '=', untrimmed
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// ASCII only: the file's bytes are not text in any known code page.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IniNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Enclosed in one pair of like quotes, double or single.
bool IsQuoted(std::string_view value) {
  return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

bool HoldsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A line ends at CR LF, at LF, or at a CR alone (as files from old Mac editors do).
std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < content.size()) {
    const std::size_t textEnd = content.find_first_of("\r\n", begin);
    if (textEnd == std::string_view::npos) {
      lines.push_back({begin, content.size(), content.size()});
      break;
    }
    const bool crLf = content.substr(textEnd, 2) == kNewLine;
    const std::size_t end = textEnd + (crLf ? 2 : 1);
    lines.push_back({begin, textEnd, end});
    begin = end;
  }
  return lines;
}

std::string_view EndingOf(std::string_view content, const Line& line) {
  return content.substr(line.textEnd, line.end - line.textEnd);
}

std::string_view TextOf(std::string_view content, const Line& line) {
  return content.substr(line.begin, line.textEnd - line.begin);
}

// A header is a line starting with '[' that holds a ']'; the name runs to the line's last ']',
// and whatever follows it (blanks, a comment) is ignored.
std::optional<std::string_view> SectionNameOf(std::string_view lineText) {
  const std::string_view trimmed = Trim(lineText);
  if (!trimmed.starts_with('[')) return std::nullopt;
  const std::size_t close = trimmed.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(trimmed.substr(1, close - 1));
}

bool IsBlankLine(std::string_view lineText) { return Trim(lineText).empty(); }

// Every line of a section but a blank line or a comment is a key: the name up to the first
// '=' and the value after it, or, for a line without '=', a bare name: a key without a value.
std::optional<KeyLine> KeyLineOf(std::string_view lineText) {
  if (IsBlankLine(lineText) || Trim(lineText).starts_with(';')) return std::nullopt;
  const std::size_t equals = lineText.find('=');
  if (equals == std::string_view::npos) return KeyLine{Trim(lineText), std::nullopt};
  return KeyLine{Trim(lineText.substr(0, equals)), lineText.substr(equals + 1)};
}

std::optional<SectionLines> FindSection(std::string_view content, const std::vector<Line>& lines,
                                        std::string_view section) {
  const std::string_view wanted = Trim(section);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionNameOf(TextOf(content, lines[i]));
    if (!name || !IniNamesEqual(*name, wanted)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionNameOf(TextOf(content, lines[end]))) ++end;
    return SectionLines{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(std::string_view content, const std::vector<Line>& lines,
                                   SectionLines section, std::string_view key) {
  const std::string_view wanted = Trim(key);
  for (std::size_t i = section.header + 1; i < section.end; ++i) {
    const auto keyLine = KeyLineOf(TextOf(content, lines[i]));
    if (keyLine && IniNamesEqual(keyLine->name, wanted)) return i;
  }
  return std::nullopt;
}

// New keys go after the section's last line that is not blank (a key, a bare name or a
// comment), ahead of the blank lines that usually separate it from the next section.
std::size_t LastFilledLineOrHeader(std::string_view content, const std::vector<Line>& lines,
                                   SectionLines section) {
  for (std::size_t i = section.end; i > section.header + 1; --i) {
    if (!IsBlankLine(TextOf(content, lines[i - 1]))) return i - 1;
  }
  return section.header;
}

std::string_view ValueAsRead(std::string_view rawValue) {
  std::string_view value = Trim(rawValue);
  if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
  return value.substr(0, kMaxValueBytes);
}

// Reading trims blanks and removes one pair of enclosing quotes, so a value that would lose
// something that way is protected by a pair of quotes of its own.
std::string ValueAsWritten(std::string_view value) {
  const bool needsQuotes =
      !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
  if (!needsQuotes) return std::string(value);
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  quoted += value;
  quoted += '"';
  return quoted;
}

// A name that would not read back as itself from the line we write is refused: a key holding
// '=' would be split there, and a key line starting with ';' or '[' reads as a comment or
// could read as a section header.
bool IsWritableSection(std::string_view section) { return !HoldsLineBreakOrNul(section); }

bool IsWritableKey(std::string_view key) {
  const std::string_view trimmed = Trim(key);
  return !HoldsLineBreakOrNul(key) && key.find('=') == std::string_view::npos &&
         !trimmed.starts_with(';') && !trimmed.starts_with('[');
}

std::string Splice(std::string_view content, std::size_t from, std::size_t to,
                   std::string_view replacement) {
  std::string result;
  result.reserve(content.size() - (to - from) + replacement.size());
  result += content.substr(0, from);
  result += replacement;
  result += content.substr(to);
  return result;
}

// The line end of a line added below `lines[index]`. A file whose lines end in a lone CR gets
// more of them, so it stays one kind of file for the editor that made it; any other file gets
// CR LF. The line above decides, or the one above that when it is the last line and has no end.
// A lone CR is never followed by LF, so an added line ending in CR cannot merge with what follows.
std::string_view AddedLineEnding(std::string_view content, const std::vector<Line>& lines,
                                 std::size_t index) {
  if (!lines[index].HasEnding() && index > 0) --index;
  return EndingOf(content, lines[index]) == kLoneCr ? kLoneCr : kNewLine;
}

// `content` with `newLine` (given without its ending) added below `lines[index]`. A line at the
// very end of the file may lack a line ending; it gets one so the new line starts a line of its
// own.
std::string InsertAfter(std::string_view content, const std::vector<Line>& lines, std::size_t index,
                        std::string_view newLine) {
  const Line& line = lines[index];
  const std::string_view ending = AddedLineEnding(content, lines, index);
  std::string insertion = line.HasEnding() ? std::string() : std::string(ending);
  insertion += newLine;
  insertion += ending;
  return Splice(content, line.end, line.end, insertion);
}

// `content` with a new section holding `newLine` at its end.
std::string AppendSection(std::string_view content, const std::vector<Line>& lines,
                          std::string_view section, std::string_view newLine) {
  const std::string_view ending =
      lines.empty() ? kNewLine : AddedLineEnding(content, lines, lines.size() - 1);
  std::string added = '[' + std::string(Trim(section)) + ']';
  added += ending;
  added += newLine;
  if (lines.empty()) return added + std::string(ending);
  return InsertAfter(content, lines, lines.size() - 1, added);
}

std::string KeyLineText(std::string_view name, std::string_view value) {
  return std::string(name) + '=' + ValueAsWritten(value);
}

// A key that is there gets its line rewritten in place as "name=value", the name spelled as
// the line spells it, with no blanks before it or around '=', and the line keeps its line end.
// A key that is not there is added, spelled as the caller gives it.
std::string WithValueSet(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view value) {
  const std::vector<Line> lines = SplitLines(content);
  const auto sectionLines = FindSection(content, lines, section);
  if (!sectionLines) return AppendSection(content, lines, section, KeyLineText(Trim(key), value));
  if (const auto keyIndex = FindKey(content, lines, *sectionLines, key)) {
    const Line& line = lines[*keyIndex];
    const std::string_view name = KeyLineOf(TextOf(content, line))->name;
    return Splice(content, line.begin, line.textEnd, KeyLineText(name, value));
  }
  return InsertAfter(content, lines, LastFilledLineOrHeader(content, lines, *sectionLines),
                     KeyLineText(Trim(key), value));
}

// A missing file is an empty settings file (the write creates it); any other read failure must
// stop the write, or the rewrite would drop the user's settings.
std::string ReadUnlessMissing(const std::filesystem::path& path) {
  try {
    return ReadFileBytes(path);
  } catch (const InOutError& error) {
    if (error.code() != kFileNotFound) throw;
    return std::string();
  }
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  std::string content;
  try {
    content = ReadFileBytes(path_);
  } catch (const InOutError&) {
    return std::string(defaultValue);
  }
  const std::vector<Line> lines = SplitLines(content);
  const auto sectionLines = FindSection(content, lines, section);
  if (!sectionLines) return std::string(defaultValue);
  const auto keyIndex = FindKey(content, lines, *sectionLines, key);
  if (!keyIndex) return std::string(defaultValue);
  // The first line of the name wins, even when it is a bare name without a value.
  const std::optional<std::string_view> value = KeyLineOf(TextOf(content, lines[*keyIndex]))->value;
  if (!value) return std::string(defaultValue);
  return std::string(ValueAsRead(*value));
}

std::optional<std::vector<std::string>> IniFile::KeyNames(std::string_view section) const {
  std::string content;
  try {
    content = ReadFileBytes(path_);
  } catch (const InOutError&) {
    return std::nullopt;
  }
  const std::vector<Line> lines = SplitLines(content);
  const auto sectionLines = FindSection(content, lines, section);
  if (!sectionLines) return std::nullopt;
  std::vector<std::string> names;
  for (std::size_t i = sectionLines->header + 1; i < sectionLines->end; ++i) {
    if (const auto keyLine = KeyLineOf(TextOf(content, lines[i]))) {
      names.emplace_back(keyLine->name);
    }
  }
  return names;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (HoldsLineBreakOrNul(value) || !IsWritableSection(section) || !IsWritableKey(key)) {
    throw IniWriteError(path_.string());
  }
  try {
    const std::string content = ReadUnlessMissing(path_);
    ReplaceFileAtomically(path_, WithValueSet(content, section, key, value));
  } catch (const InOutError&) {
    throw IniWriteError(path_.string());
  }
}

}  // namespace kavos

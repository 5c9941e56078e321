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

// One line of the file as byte offsets into its text, so an edit can splice new bytes in and
// leave every other byte exactly as it was.
struct Line {
  std::size_t begin;
  std::size_t textEnd;  // where CR LF, LF or the end of the file starts
  std::size_t end;      // just past the line ending

  bool HasEnding() const { return textEnd != end; }
};

// The lines of a section: its header line and the lines up to the next header.
struct SectionLines {
  std::size_t header;
  std::size_t end;  // index of the next header, or the line count
};

struct KeyLine {
  std::string_view name;
  std::string_view value;  // everything after the first '=', untrimmed
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// ASCII only: the file's bytes are not text in any known code page.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool IsQuoted(std::string_view value) {
  return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

bool HoldsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < content.size()) {
    const std::size_t lineFeed = content.find('\n', begin);
    if (lineFeed == std::string_view::npos) {
      lines.push_back({begin, content.size(), content.size()});
      break;
    }
    const bool crBeforeLf = lineFeed > begin && content[lineFeed - 1] == '\r';
    lines.push_back({begin, crBeforeLf ? lineFeed - 1 : lineFeed, lineFeed + 1});
    begin = lineFeed + 1;
  }
  return lines;
}

std::string_view TextOf(std::string_view content, const Line& line) {
  return content.substr(line.begin, line.textEnd - line.begin);
}

std::optional<std::string_view> SectionNameOf(std::string_view lineText) {
  const std::string_view trimmed = Trim(lineText);
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
  return Trim(trimmed.substr(1, trimmed.size() - 2));
}

std::optional<KeyLine> KeyLineOf(std::string_view lineText) {
  if (Trim(lineText).starts_with(';')) return std::nullopt;
  const std::size_t equals = lineText.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(lineText.substr(0, equals)), lineText.substr(equals + 1)};
}

std::optional<SectionLines> FindSection(std::string_view content, const std::vector<Line>& lines,
                                        std::string_view section) {
  const std::string_view wanted = Trim(section);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionNameOf(TextOf(content, lines[i]));
    if (!name || !EqualsIgnoringCase(*name, wanted)) continue;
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
    if (keyLine && EqualsIgnoringCase(keyLine->name, wanted)) return i;
  }
  return std::nullopt;
}

// New keys go after the last key line, ahead of any trailing comments or blank lines that
// usually separate the section from the next one.
std::size_t LastKeyOrHeader(std::string_view content, const std::vector<Line>& lines,
                            SectionLines section) {
  for (std::size_t i = section.end; i > section.header + 1; --i) {
    if (KeyLineOf(TextOf(content, lines[i - 1]))) return i - 1;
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
  const bool needsQuotes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                               IsQuoted(value));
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

// `content` with `newLine` (given without its ending) added after `line`. A line at the very
// end of the file may lack a line ending; it gets one so the new line starts a line of its own.
std::string InsertAfter(std::string_view content, const Line& line, std::string_view newLine) {
  std::string insertion = line.HasEnding() ? std::string() : std::string(kNewLine);
  insertion += newLine;
  insertion += kNewLine;
  return Splice(content, line.end, line.end, insertion);
}

std::string AppendSection(std::string_view content, std::string_view section,
                          std::string_view newLine) {
  std::string result(content);
  if (!result.empty() && result.back() != '\n') result += kNewLine;
  result += '[';
  result += Trim(section);
  result += ']';
  result += kNewLine;
  result += newLine;
  result += kNewLine;
  return result;
}

std::string WithValueSet(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view value) {
  const std::string newLine = std::string(Trim(key)) + '=' + ValueAsWritten(value);
  const std::vector<Line> lines = SplitLines(content);
  const auto sectionLines = FindSection(content, lines, section);
  if (!sectionLines) return AppendSection(content, section, newLine);
  if (const auto keyIndex = FindKey(content, lines, *sectionLines, key)) {
    const Line& line = lines[*keyIndex];
    return Splice(content, line.begin, line.textEnd, newLine);  // keeps the line's own ending
  }
  return InsertAfter(content, lines[LastKeyOrHeader(content, lines, *sectionLines)], newLine);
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
  return std::string(ValueAsRead(KeyLineOf(TextOf(content, lines[*keyIndex]))->value));
}

void IniFile::WriteString(std::string_view section, std::string_view key,
                          std::string_view value) {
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

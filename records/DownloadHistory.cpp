/*
 * Writes download events as CSV lines and reads them back. An append runs under the register's
 * lock from start to end: it repairs the end of the file, formats the line, moves a full file
 * aside if need be and writes, and each of these steps relies on the size the one before it left.
 * Reading goes the other way, from the older file and then the current one, through a parser that
 * drops lines it cannot understand. The column order and the word tables are shared by both
 * directions, so a change to them affects files already written.
 */
#include "records/DownloadHistory.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <system_error>

#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "common/FileCalls.h"
#include "common/FileLock.h"
#include "records/DownloadedRegister.h"

namespace kavos {
namespace {

constexpr std::string_view kRegisterName = "downloaded.txt";
constexpr std::string_view kHistoryName = "history.csv";
constexpr std::string_view kLineEnd = "\r\n";

// LineOf picks fields by their position here and HistoryText fills them in the same order, so a
// column moved or added must be changed in all three places.
constexpr std::array<std::string_view, 8> kColumns = {"time",  "event",  "device", "file",
                                                      "bytes", "folder", "by",     "cause"};

// These words are stored in the file and matched exactly when read. With a word changed, lines
// that carry the old one are no longer read as events.
constexpr std::array<std::pair<HistoryEvent, std::string_view>, 4> kEventWords = {{
    {HistoryEvent::kStored, "stored"},
    {HistoryEvent::kSetAside, "set aside"},
    {HistoryEvent::kFailed, "failed"},
    {HistoryEvent::kRecovered, "recovered"},
}};
constexpr std::array<std::pair<HistoryBy, std::string_view>, 3> kByWords = {{
    {HistoryBy::kWindow, "window"},
    {HistoryBy::kAutomatic, "automatic"},
    {HistoryBy::kKavos, "kavos"},
}};

template <class Value, std::size_t n>
std::optional<Value> Named(const std::array<std::pair<Value, std::string_view>, n>& words,
                           std::string_view word) {
  for (const auto& [value, name] : words) {
    if (name == word) return value;
  }
  return std::nullopt;
}

// A field as CSV writes it: quoted where it holds a comma or a quote, each quote doubled. A
// control character (a line end above all) becomes a blank, so a line stays one event.
std::string Field(std::string_view text) {
  std::string field;
  bool quoted = false;
  for (const char c : text) {
    // Plain char may be signed; without the cast the bytes of a UTF-8 character beyond ASCII could
    // compare below 0x20 and turn into blanks.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      field += ' ';
      continue;
    }
    // For example, a"b,c is written as "a""b,c" and a plain name stays as it is.
    if (c == ',' || c == '"') quoted = true;
    if (c == '"') field += '"';
    field += c;
  }
  return quoted ? '"' + field + '"' : field;
}

// The fields of one line, quotes undone.
std::vector<std::string> Fields(std::string_view line) {
  // Starts with one field, so an empty line gives one empty field, and a,,b gives three with the
  // middle one empty.
  std::vector<std::string> fields(1);
  bool inQuotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Inside quotes a comma is text, and two quotes in a row stand for one: "a ""b"", c",d gives
    // the fields a "b", c and d. A quote that is never closed runs to the end of the line.
    if (inQuotes) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (c == '"') {
      inQuotes = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::optional<std::uint64_t> Bytes(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits: "12x" and a value past 64 bits give none. The event
  // itself is still kept, only without its size.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<HistoryLine> LineOf(std::string_view text) {
  std::vector<std::string> fields = Fields(text);
  // Pads a short line with empty fields so the indexes below are valid; surplus fields are
  // ignored.
  fields.resize(std::max(fields.size(), kColumns.size()));
  const std::optional<Seconds> time = ParseIsoTime(fields[0]);
  const auto event = Named(kEventWords, fields[1]);
  const auto by = Named(kByWords, fields[6]);
  // The header line is dropped here as well, since "event" is not one of the event words.
  if (!time || !event || !by) return std::nullopt;
  return HistoryLine{.time = *time,
                     .event = *event,
                     .by = *by,
                     .device = std::move(fields[2]),
                     .file = std::move(fields[3]),
                     .bytes = Bytes(fields[4]),
                     .folder = std::move(fields[5]),
                     .cause = std::move(fields[7]),
                     .timeText = std::move(fields[0])};
}

// The C stream calls need not set errno when they fail, so callers clear it first and a zero left
// over is reported as a general I/O error.
InOutError LastError() { return InOutError::FromErrno(errno != 0 ? errno : EIO); }

// A missing file counts as empty, so Append treats both as a new one.
std::uintmax_t SizeOf(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

bool EndsWithLineEnd(const std::filesystem::path& file) {
  errno = 0;
  std::FILE* stream = OpenFile(file, "rb");
  if (stream == nullptr) throw LastError();
  // Needs a file with at least one byte, since the seek goes back one from the end; WholeLinesSize
  // rules out the empty one first.
  const bool ended = std::fseek(stream, -1, SEEK_END) == 0 && std::fgetc(stream) == '\n';
  std::fclose(stream);
  return ended;
}

// The file's size once a last line without its end (its writer was killed) is cut off.
std::uintmax_t WholeLinesSize(const std::filesystem::path& file) {
  const std::uintmax_t size = SizeOf(file);
  if (size == 0 || EndsWithLineEnd(file)) return size;
  const std::string bytes = ReadFileBytes(file);
  const std::size_t lastEnd = bytes.rfind('\n');
  // With "a\r\nb\r\nhalf", 10 bytes, the last line end is at index 5 and 6 bytes are kept. Without
  // any line end nothing is kept, and the next append starts over with the header.
  const std::uintmax_t whole = lastEnd == std::string::npos ? 0 : lastEnd + 1;
  std::error_code error;
  std::filesystem::resize_file(file, whole, error);
  if (error) throw InOutError::FromErrno(error.value());
  return whole;
}

// Appends `bytes` to the `size` bytes of `file`; a write that fails is cut off again, and a
// file it made is removed.
void AppendWhole(const std::filesystem::path& file, std::uintmax_t size, std::string_view bytes) {
  std::error_code ignored;
  const bool existed = std::filesystem::exists(file, ignored);
  errno = 0;
  std::FILE* stream = OpenFile(file, "ab");
  if (stream == nullptr) throw LastError();
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
                       std::fflush(stream) == 0;
  // Taken before fclose, which may change errno.
  const InOutError failure = LastError();
  const bool closed = std::fclose(stream) == 0;
  if (written && closed) return;
  // Errors while undoing are ignored so that the caller gets the cause of the failed write.
  if (existed) {
    std::filesystem::resize_file(file, size, ignored);
  } else {
    std::filesystem::remove(file, ignored);
  }
  throw failure;
}

// Moves the full history aside as its older file. One that cannot be moved (another program
// holds the older file open) is let go: the line still goes into the history.
bool MoveAside(const std::filesystem::path& file) {
  const std::filesystem::path older = OlderHistoryFile(file);
  std::error_code error;
  std::filesystem::remove(older, error);  // a rename does not replace a file on every system
  // Its result overwrites that of the removal: when there was no older file, or it could not be
  // removed, only the rename decides.
  std::filesystem::rename(file, older, error);
  return !error;
}

std::vector<HistoryLine> ReadIfThere(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return {};
  return ParseHistory(ReadFileBytes(file));
}

}  // namespace

std::string_view EventWord(HistoryEvent event) {
  for (const auto& [value, word] : kEventWords) {
    if (value == event) return word;
  }
  return {};
}

std::string_view ByWord(HistoryBy by) {
  for (const auto& [value, word] : kByWords) {
    if (value == by) return word;
  }
  return {};
}

std::filesystem::path HistoryFileBeside(const std::filesystem::path& registerFile) {
  const std::string name = registerFile.filename().string();
  // Whatever stands before the register's name is carried over, with or without a dot:
  // "mydownloaded.txt" gives "myhistory.csv".
  if (name.ends_with(kRegisterName)) {
    return registerFile.parent_path() /
           (name.substr(0, name.size() - kRegisterName.size()) + std::string(kHistoryName));
  }
  return registerFile.parent_path() /
         (registerFile.stem().string() + "." + std::string(kHistoryName));
}

std::filesystem::path OlderHistoryFile(const std::filesystem::path& history) {
  std::filesystem::path older = history;
  // Replaces the last extension, so ".csv" becomes ".old.csv" and the older file keeps its type.
  older.replace_extension(".old" + history.extension().string());
  return older;
}

std::string HistoryHeader() {
  std::string header;
  for (const std::string_view column : kColumns) {
    if (!header.empty()) header += ',';
    header += column;
  }
  return header + std::string(kLineEnd);
}

std::string HistoryText(const HistoryLine& line) {
  // An unknown size is an empty field, while an empty file is "0"; Bytes keeps the two apart when
  // reading.
  const std::string bytes = line.bytes ? std::to_string(*line.bytes) : "";
  const std::array<std::string, 8> fields = {LocalIsoTime(line.time),
                                             std::string(EventWord(line.event)),
                                             line.device,
                                             line.file,
                                             bytes,
                                             line.folder,
                                             std::string(ByWord(line.by)),
                                             line.cause};
  std::string text;
  for (const std::string& field : fields) {
    // The test for a separator relies on the time in front being non-empty; an empty first field
    // would lose its comma.
    if (!text.empty()) text += ',';
    text += Field(field);
  }
  return text + std::string(kLineEnd);
}

std::vector<HistoryLine> ParseHistory(std::string_view text) {
  std::vector<HistoryLine> lines;
  while (!text.empty()) {
    // Splitting at each LF without regard to quotes is right only because Field never writes a
    // line end inside a field. A last line without its end is still tried.
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (std::optional<HistoryLine> read = LineOf(line)) lines.push_back(std::move(*read));
  }
  return lines;
}

DownloadHistory::DownloadHistory(const std::filesystem::path& registerFile)
    : file_(HistoryFileBeside(registerFile)), lockFile_(RegisterLockFile(registerFile)) {}

void DownloadHistory::Append(const HistoryLine& line) const {
  const FileLock lock(lockFile_);
  // Must come before the write: the new line would otherwise be joined to an unfinished one, and
  // both would be lost to the reader.
  std::uintmax_t size = WholeLinesSize(file_);
  std::string bytes = HistoryText(line);
  // At 1,048,500 bytes a line of 100 would reach 1,048,600, past the bound of 1,048,576, so the
  // file is moved; reaching the bound exactly is allowed. An empty file is never moved, as that
  // would throw away the older one for nothing. If the move fails, the size stands and no second
  // header is written.
  if (size > 0 && size + bytes.size() > kHistorySizeBound && MoveAside(file_)) size = 0;
  if (size == 0) bytes = HistoryHeader() + bytes;
  AppendWhole(file_, size, bytes);
}

std::vector<HistoryLine> DownloadHistory::Read() const {
  std::error_code error;
  std::optional<FileLock> lock;
  // The lock is held over both reads: a writer moving the file aside between them would make the
  // events it moved vanish from the result.
  if (std::filesystem::exists(lockFile_, error)) lock.emplace(lockFile_);
  std::vector<HistoryLine> lines = ReadIfThere(OlderHistoryFile(file_));
  std::vector<HistoryLine> newer = ReadIfThere(file_);
  lines.insert(lines.end(), std::make_move_iterator(newer.begin()),
               std::make_move_iterator(newer.end()));
  return lines;
}

}  // namespace kavos

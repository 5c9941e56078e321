/*
 * Lists a directory as device list entries, and reads or deletes one file in it by its device
 * name. Names change between the local form and code page 1250 here: outward in Entries, inward in
 * CheckName, which Read and Remove both go through before they touch a file. Failures come back as
 * Czech texts that a session passes on to the client, while files left out of a listing are
 * reported on the log. Nothing is cached, so a call sees the directory as it stands at that
 * moment.
 */
#include "emulator/Folder.h"

#include <algorithm>
#include <system_error>

#include "common/CodePage1250Path.h"
#include "common/PlainFileName.h"
#include "common/SystemText.h"
#include "emulator/RegularFile.h"
#include "link/DeviceText.h"
#include "link/EntryConvention.h"
#include "link/ListEntry.h"

namespace kavos::emulator {
namespace {

// A device name in a reason (UTF-8), readable whatever its bytes.
std::string Quoted(std::string_view name) { return "\"" + ReadableText(name) + "\""; }

// A local name in a log line, as UTF-8 text with control characters shown by their numbers, so
// no name reaches a terminal as a control sequence.
std::string QuotedLocal(const std::filesystem::path& name) {
  std::string quoted = "\"";
  for (const char8_t byte : name.u8string()) {
    // Bytes from 0x80 up are copied as they are, so the multi-byte characters of UTF-8 stay whole.
    if (byte < 0x20 || byte == 0x7F || byte == '\\') {
      quoted += ReadableText(std::string(1, static_cast<char>(byte)));
    } else {
      quoted += static_cast<char>(byte);
    }
  }
  return quoted + "\"";
}

}  // namespace

bool FitsEntryForm(std::string_view name) {
  // The second test demands that the name end where its extension ends, so an entry with a tail
  // does not pass.
  return EntryFormFaultOf(name) == EntryFormFault::kNone && ExtensionEnd(name) == name.size();
}

// The log is held by reference and must outlive the folder.
Folder::Folder(std::filesystem::path dir, Log& log) : dir_(std::move(dir)), log_(log) {}

std::vector<std::string> Folder::Entries(bool quiet) const {
  struct File {
    std::string name;
    std::uintmax_t size;
  };
  std::vector<File> files;
  std::error_code error;
  // The error_code forms do not throw: a failed open or step ends the loop, and the files gathered
  // until then are still returned.
  for (std::filesystem::directory_iterator it(dir_, error), end; !error && it != end;
       it.increment(error)) {
    // The device's name: the local name in code page 1250.
    const std::optional<std::string> deviceName = PathToCodePage1250(it->path().filename());
    if (!deviceName) {
      if (!quiet) {
        log_.Warning("left out " + QuotedLocal(it->path().filename()) +
                     ": the name has no code page 1250 form");
      }
      continue;
    }
    const std::string& name = *deviceName;
    // Kept apart from the loop's own error, so a file whose status cannot be read is left out as
    // not regular and the listing goes on.
    std::error_code statusError;
    // A symbolic link is not followed: what it points to may lie outside.
    const bool regular =
        it->symlink_status(statusError).type() == std::filesystem::file_type::regular;
    if (!regular || !FitsEntryForm(name)) {
      if (!quiet) {
        log_.Warning("left out " + Quoted(name) +
                     (regular ? ": not of the form name.ext" : ": not a regular file"));
      }
      continue;
    }
    std::error_code sizeError;
    const std::uintmax_t size = it->file_size(sizeError);
    // A file whose size cannot be read, perhaps because it was deleted meanwhile, is still listed,
    // with size 0.
    files.push_back({name, sizeError ? 0 : size});
  }
  if (error && !quiet) log_.Warning("cannot list " + dir_.string() + ": " + SystemText(error));
  // The order is by byte value, so "B.txt" comes before "a.txt".
  std::sort(files.begin(), files.end(),
            [](const File& a, const File& b) { return a.name < b.name; });
  std::vector<std::string> entries;
  for (const File& file : files) entries.push_back(MakeListEntry(file.name, file.size));
  return entries;
}

std::optional<std::string> Folder::CheckName(std::string_view name,
                                             std::filesystem::path& file) const {
  // Must come before the join with dir_ below: the path operator "/" would let an absolute name
  // replace the folder altogether.
  if (!IsPlainFileName(name)) return "Neplatný název souboru " + Quoted(name);
  const std::optional<std::filesystem::path> localName = CodePage1250ToPath(name);
  if (!localName) return "Neplatný název souboru " + Quoted(name);
  file = dir_ / *localName;
  std::error_code error;
  const auto status = std::filesystem::symlink_status(file, error);
  // Tested ahead of error, which a missing file can set as well, so that absence gets its own
  // text.
  if (status.type() == std::filesystem::file_type::not_found) {
    return "Soubor " + Quoted(name) + " neexistuje";
  }
  if (error) return "Soubor " + Quoted(name) + " nelze najít: " + SystemText(error);
  if (status.type() != std::filesystem::file_type::regular) {
    return Quoted(name) + " není obyčejný soubor";
  }
  return std::nullopt;
}

std::optional<std::string> Folder::Read(std::string_view name, std::string& bytes) const {
  std::filesystem::path path;
  if (auto reason = CheckName(name, path)) return reason;
  // The kind of file is judged again here, as the file may have been replaced since CheckName
  // looked at it.
  const std::optional<UnreadFile> unread = ReadRegularFile(path, bytes);
  if (!unread) return std::nullopt;
  if (unread->notRegular) return Quoted(name) + " není obyčejný soubor";
  return "Soubor " + Quoted(name) + " nelze číst: " + unread->systemText;
}

std::optional<std::string> Folder::Remove(std::string_view name) const {
  std::filesystem::path path;
  if (auto reason = CheckName(name, path)) return reason;
  std::error_code error;
  // A false result without an error means the file vanished after CheckName had seen it.
  if (!std::filesystem::remove(path, error) || error) {
    return "Soubor " + Quoted(name) +
           " nelze smazat: " + (error ? SystemText(error) : std::string("již neexistuje"));
  }
  return std::nullopt;
}

}  // namespace kavos::emulator

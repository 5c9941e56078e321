// What a list entry says. The device sends each entry as the entry convention has it
// (link/EntryConvention.h): a file name, then further text that is no part of the name: the
// file's size as the device writes it (digits, perhaps with blanks or "B" around them).
// Every program reads an entry here: the window to show its name and size apart, kavos to
// print and plan sizes, the emulator to build one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/EntryConvention.h"

namespace kavos {

struct ListEntry {
  // The name the client asks the device for (EntryFileName's rule).
  std::string fileName;
  // How many of the entry's bytes the list shows as the name: up to the end of the extension
  // after its first dot (the whole entry when no extension follows a dot). Within the entry
  // convention the shown name is the file name.
  std::size_t shownNameSize = 0;
  // The text after the shown name, without blanks at either end.
  std::string furtherText;
  // The size in bytes that the further text gives: digits, with blanks and the unit of bytes
  // ("B") before or after them; none when it gives no such number (another unit, more text).
  std::optional<std::uint64_t> size;
};

ListEntry ReadListEntry(std::string_view entry);

// The shown name's size alone (ListEntry::shownNameSize), for a list that draws many entries.
std::size_t ShownNameSize(std::string_view entry);

// The entry for a file as a device builds it: the name, then its size in bytes right-aligned
// in kFurtherTextSize characters (its last digits when longer).
std::string MakeListEntry(std::string_view fileName, std::uintmax_t size);

}  // namespace kavos

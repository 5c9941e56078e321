// What `kavos list` prints: one line a file with its columns lined up, or one JSON array.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "operations/EntryList.h"
#include "records/DownloadedRegister.h"

namespace kavos::console {

struct ListedFile {
  std::string name;                   // UTF-8, as a terminal shows it
  std::string sizeText;               // the entry's text after the name, as it gives it
  std::optional<std::uint64_t> size;  // the size in bytes that text gives (ListEntry::size)
  bool downloaded;                    // the register holds its name

  // The entry gives its size as zero: a file never stored.
  bool Empty() const { return size == 0u; }
};

std::vector<ListedFile> ListedFiles(const EntryList& list, const DownloadedRegister& downloaded);

// The name, the size right-aligned, then "downloaded", "empty" or "new"; the name's column is
// as wide as the widest name (at least 12 columns), counted in columns, not bytes.
void PrintPlainList(const std::vector<ListedFile>& files, std::ostream& out);

// An array of {"name", "size", "downloaded", "empty"}; a size the entry gives in no bytes
// (ListEntry::size) is null.
void PrintJsonList(const std::vector<ListedFile>& files, std::ostream& out);

}  // namespace kavos::console

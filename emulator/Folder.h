// The folder the emulator serves as the device's disk: its listing, and the
// reading and deleting of one file by name.
//
// A name from the client is used only when it is a plain file name
// (common/PlainFileName.h), and only a regular file directly in the folder is
// read or deleted, never a symbolic link, so nothing outside the folder is
// ever served or touched. Names are bytes, passed through as they stand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/Log.h"

namespace kavos::emulator {

// Room for the text behind the name in a list entry.
inline constexpr std::size_t kEntryTailSize = 10;

// Whether a file name can be listed: "name.ext" with a non-empty name, one dot
// and a 3-character extension. The client cuts an entry into name and tail at
// every dot, so a second dot would cut the name itself.
bool FitsEntryForm(std::string_view name);

// The list entry of a file: its name followed by its size in bytes,
// right-aligned in kEntryTailSize characters (the last digits when longer).
std::string EntryText(std::string_view name, std::uintmax_t size);

class Folder {
 public:
  Folder(std::filesystem::path dir, Log& log);

  const std::filesystem::path& Path() const { return dir_; }

  // The entries of the regular files that fit the entry form, sorted by name.
  // Every other file is left out with a warning on the log, unless `quiet`.
  std::vector<std::string> Entries(bool quiet = false) const;

  // Reads the whole file into `bytes`. Returns the reason (UTF-8, the name as
  // its bytes) when it cannot.
  std::optional<std::string> Read(std::string_view name, std::string& bytes) const;

  // Deletes the file. Returns the reason when it cannot.
  std::optional<std::string> Remove(std::string_view name) const;

 private:
  // The reason a name may not be used, or none.
  std::optional<std::string> CheckName(std::string_view name) const;

  std::filesystem::path dir_;
  Log& log_;
};

}  // namespace kavos::emulator

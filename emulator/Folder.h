// The folder the emulator serves as the device's disk: its listing, and the
// reading and deleting of one file by name.
//
// A name from the client is used only when it is a plain file name
// (common/PlainFileName.h), and only a regular file directly in the folder is
// read or deleted, never a symbolic link, so nothing outside the folder is
// ever served or touched. The device's names are in code page 1250 and the
// folder's are local (UTF-8 on Linux): a name is converted on its way in and
// out (common/CodePage1250Path.h), and a file whose name has no code page 1250
// form is left out of the listing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/Log.h"

namespace kavos::emulator {

// Whether a file name can be listed: an entry of the convention (link/EntryConvention.h)
// that is the name alone, "name.ext" with one dot and a 3-character extension. The client
// cuts an entry into name and tail at every dot, so a second dot would cut the name itself.
bool FitsEntryForm(std::string_view name);

class Folder {
 public:
  Folder(std::filesystem::path dir, Log& log);

  const std::filesystem::path& Path() const { return dir_; }

  // The entries of the regular files whose names have a code page 1250 form
  // that fits the entry form, sorted by that form. Every other file is left out
  // with a warning on the log, unless `quiet`.
  std::vector<std::string> Entries(bool quiet = false) const;

  // Reads the whole file of the device name `name` into `bytes`. Returns the
  // reason (UTF-8, the name as ReadableText shows it) when it cannot.
  std::optional<std::string> Read(std::string_view name, std::string& bytes) const;

  // Deletes the file. Returns the reason when it cannot.
  std::optional<std::string> Remove(std::string_view name) const;

 private:
  // The reason a name may not be used, or none and the file's path in `file`.
  std::optional<std::string> CheckName(std::string_view name, std::filesystem::path& file) const;

  std::filesystem::path dir_;
  Log& log_;
};

}  // namespace kavos::emulator

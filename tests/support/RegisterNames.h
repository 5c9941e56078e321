// The names a register file holds, read as the programs read it: what a test compares where
// the file's bytes are not its point, so that only the register's own tests (and one check end
// to end) pin how the file is written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "records/DownloadedRegister.h"

namespace kavos::test {

// The names in `registerFile`, in its order; a missing file holds none.
inline std::vector<std::string> RegisterNames(const std::filesystem::path& registerFile) {
  DownloadedRegister onDisk(registerFile);
  onDisk.LoadForReading();
  return onDisk.Names();
}

}  // namespace kavos::test

// The state that outlives one operation: what the last response left, the
// file being assembled, the download directory and the register. One instance
// serves every operation of a run of the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "link/ResponseReader.h"
#include "records/DownloadedRegister.h"

namespace kavos {

// Room for one downloaded file.
inline constexpr std::size_t kFileBufferSize = 1'000'000;

// The most entries a list read can take (the window's list counts them in 16 bits), and the
// most entry text: 32 MiB, 512 bytes for each of those entries, far more than any list of file
// names needs. A device that goes on past either (a firmware fault is enough) would otherwise
// fill the client's memory without end.
inline constexpr std::size_t kMostListEntries = 65'535;
inline constexpr std::size_t kMostListText = std::size_t{32} << 20;

struct EngineState : ResponseState {
  explicit EngineState(std::filesystem::path registerFile) : Downloaded(std::move(registerFile)) {}

  std::string CurrentName;  // file being downloaded or deleted
  // Room for one file; `new char[]` leaves its bytes unfilled, so pages nobody has written stay
  // out of the program's resident memory (a download writes each byte before it is read).
  std::unique_ptr<char[]> FileBuffer{new char[kFileBufferSize]};
  uint32_t FileLength = 0;  // bytes of FileBuffer in use, from offset 0
  std::string DownloadDir;  // the folder, in the platform's file-name bytes (common/LocalPath.h)
  // Where files go while no folder is chosen (DownloadDir empty), made when a download needs
  // it: a folder in the window's records folder. Empty for the current folder; kavos never
  // downloads without a folder.
  std::filesystem::path folderWithoutChoice;
  DownloadedRegister Downloaded;
  // Files that proved larger than FileBuffer while they came: an unattended download asks for
  // none of them again while the program runs (SetAside.cpp).
  std::unordered_set<std::string> tooLargeFiles;

  // The folder downloads go to now: DownloadDir's, or folderWithoutChoice while none is chosen.
  // Throws as LocalFolder does (common/LocalPath.h).
  std::filesystem::path DownloadFolder() const;
  // Where the file `deviceName` goes now (common/LocalPath.h's DownloadPath, in DownloadFolder).
  std::filesystem::path DownloadPathOf(std::string_view deviceName) const;
};

}  // namespace kavos

// The state that outlives a handler: what the last response left, the file
// being assembled, the download directory, the register and the countdown.
// One instance lives for the whole run of the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "link/ResponseReader.h"
#include "records/DownloadedRegister.h"

namespace kavos {

// Room for one downloaded file.
inline constexpr std::size_t kFileBufferSize = 1'000'000;

struct SharedState : ResponseState {
  explicit SharedState(const std::filesystem::path& baseDir)
      : IniPath(baseDir / "inici.ini"), Downloaded(baseDir / "downloaded.txt") {}

  std::string CurrentName;                          // file being downloaded or deleted
  std::vector<char> FileBuffer = std::vector<char>(kFileBufferSize);
  uint32_t FileLength = 0;                          // bytes of FileBuffer in use
  std::filesystem::path IniPath;
  std::string DownloadDir;                          // in the platform's file-name bytes
  DownloadedRegister Downloaded;
  uint16_t MinutesLeft = 0;                         // ticks until the next automatic run
};

}  // namespace kavos

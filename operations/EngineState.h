// The state that outlives one operation: what the last response left, the
// file being assembled, the download directory, the register and the minute
// countdown. One instance serves every operation of a run of the program.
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

struct EngineState : ResponseState {
  explicit EngineState(std::filesystem::path registerFile) : Downloaded(std::move(registerFile)) {}

  std::string CurrentName;  // file being downloaded or deleted
  std::vector<char> FileBuffer = std::vector<char>(kFileBufferSize);
  uint32_t FileLength = 0;  // bytes of FileBuffer in use, from offset 0
  std::string DownloadDir;  // the folder, in the platform's file-name bytes (common/LocalPath.h)
  DownloadedRegister Downloaded;
  uint16_t MinutesLeft = 0;  // ticks until the next automatic run
};

}  // namespace kavos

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
#include "records/RecordsFolder.h"

namespace kavos {

// Room for one downloaded file.
inline constexpr std::size_t kFileBufferSize = 1'000'000;

struct SharedState : ResponseState {
  // The records go beside the program when its folder can be written, else per user.
  explicit SharedState(const std::filesystem::path& baseDir)
      : SharedState(ChooseRecordsFolder(baseDir, PerUserFolder())) {}
  explicit SharedState(const RecordsFolder& records)
      : IniPath(records.SettingsFile()),
        IniDefaultsPath(records.defaultSettings),
        Downloaded(records.RegisterFile()) {}

  std::string CurrentName;                          // file being downloaded or deleted
  std::vector<char> FileBuffer = std::vector<char>(kFileBufferSize);
  uint32_t FileLength = 0;                          // bytes of FileBuffer in use
  std::filesystem::path IniPath;
  std::filesystem::path IniDefaultsPath;            // read while IniPath does not exist; may be empty
  std::string DownloadDir;                          // in the platform's file-name bytes
  DownloadedRegister Downloaded;
  uint16_t MinutesLeft = 0;                         // ticks until the next automatic run
};

}  // namespace kavos

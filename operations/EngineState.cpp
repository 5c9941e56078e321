/*
 * Works out where downloads go from DownloadDir as it stands at each call, so a newly chosen
 * folder applies from the next call.
 */
#include "operations/EngineState.h"

#include "common/LocalPath.h"

namespace kavos {

std::filesystem::path EngineState::DownloadFolder() const {
  return DownloadDir.empty() ? folderWithoutChoice : LocalFolder(DownloadDir);
}

std::filesystem::path EngineState::DownloadPathOf(std::string_view deviceName) const {
  if (DownloadDir.empty()) return folderWithoutChoice / LocalFileName(deviceName);
  return DownloadPath(DownloadDir, deviceName);
}

}  // namespace kavos

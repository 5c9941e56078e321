#include "common/LocalPath.h"

namespace kavos {

// A folder text without a separator at its end still names the folder: the path operator
// puts the separator between folder and name where the text lacks one, and gives the name
// alone for an empty folder. LocalFolder and LocalFileName are each system's own
// (LocalPathPosix.cpp, LocalPathWindows.cpp).
std::filesystem::path DownloadPath(std::string_view folderText, std::string_view deviceName) {
  return LocalFolder(folderText) / LocalFileName(deviceName);
}

}  // namespace kavos

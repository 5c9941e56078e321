// Where the console program connects and stores: by default the window's own records (its
// inici.ini and downloaded.txt, found as the window finds them), so the device's address, its
// port and the download folder carry over; the command line overrides each.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "console/Options.h"

namespace kavos::console {

struct Setup {
  std::string host;  // in the settings file's bytes
  int port = 0;
  // The download folder as a folder text (common/LocalPath.h); empty when the command stores
  // nothing.
  std::string downloadDir;
  std::filesystem::path registerFile;
  std::filesystem::path settingsFile;  // read only; may not exist
};

// A setup that cannot work: no download folder known, or one that is not a folder.
class SetupError : public std::runtime_error {
 public:
  SetupError(const std::string& what, int exitCode)
      : std::runtime_error(what), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

// Reads the settings (never writing them) and applies the command line. `programFolder` is
// the folder of the running executable, where the window is installed beside it. Throws
// SetupError when a settings file given by --settings does not exist (exit 2), and for a
// command that stores files when neither --dir nor the settings name a download folder
// (exit 2) or when that folder does not exist (exit 1).
Setup ResolveSetup(const Options& options, const std::filesystem::path& programFolder);

}  // namespace kavos::console

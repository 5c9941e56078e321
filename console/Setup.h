// Where the console program connects and stores: by default the window's own records (its
// inici.ini and downloaded.txt, found as the window finds them), so the device's address, its
// port and the download folder carry over; the command line overrides each. The setup also
// keeps where each value came from, so -v can say it and a surprise can be warned of.
#pragma once

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/ConsoleOptions.h"

namespace kavos::console {

enum class Source { kCommandLine, kSettings, kDefault };

struct Setup {
  bool storesFiles = false;   // the command downloads
  bool reachesDevice = true;  // the command talks to the device (history and forget do not)
  std::string host;           // in the settings file's bytes
  Source hostFrom = Source::kDefault;
  int port = 0;
  Source portFrom = Source::kDefault;
  // The download folder as a folder text (common/LocalPath.h); empty when the command stores
  // nothing.
  std::string downloadDir;
  std::filesystem::path registerFile;
  std::filesystem::path settingsFile;  // read only; may not exist
  // The file the settings were read from: settingsFile, or the administrator's defaults while
  // it does not exist; empty when neither exists. `settingsLookedFor` lists where it looked.
  std::filesystem::path settingsRead;
  std::vector<std::filesystem::path> settingsLookedFor;
  // What is odd about the settings file read: no [KAVOS] section, or keys nobody reads.
  std::string settingsWarning;
};

// A setup that cannot work: no download folder known, or one that does not exist.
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
// SetupError (exit 2) when a settings file given by --settings does not exist or the port
// it names is not a number.
Setup ResolveSetup(const ConsoleOptions& options, const std::filesystem::path& programFolder);

// For a command that stores files, throws SetupError (exit 2) when neither --dir nor the
// settings name a download folder, or when that folder does not exist or is not a folder.
void CheckDownloadFolder(const Setup& setup);

// What kavos says about its setup before it sends anything: with -v, the files it reads and
// where the device's address and port came from; unless -q, a warning about a settings file
// whose settings are likely not what the user meant, and a notice when nothing named the
// device, so the device's default address is used.
void ReportSetup(const Setup& setup, Verbosity verbosity, std::ostream& err);

}  // namespace kavos::console

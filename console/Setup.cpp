#include "console/Setup.h"

#include <system_error>

#include "common/Errors.h"
#include "common/LocalPath.h"
#include "link/IntegerFromText.h"
#include "records/RecordsFolder.h"
#include "records/Settings.h"
#include "records/SettingsStore.h"

namespace kavos::console {
namespace {

// The window's values for keys its settings file lacks.
constexpr const char* kDefaultAddress = "192.168.8.222";
constexpr const char* kDefaultPort = "8080";

bool StoresFiles(Command command) { return command == Command::kGet || command == Command::kWatch; }

// A folder given on the command line: made absolute, so the stored paths name it whatever the
// current folder. It stays local text (on Windows in the ANSI code page, as the command line
// gives it), which path::string() would not keep.
std::string CommandLineFolder(const std::string& dir) {
  try {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(LocalFolder(dir), error);
    return error ? dir : LocalText(folder);
  } catch (const InOutError&) {
    return dir;  // a text the code page cannot hold: reported where the folder is used
  }
}

int PortFromSettings(const std::string& text, const std::filesystem::path& file) {
  try {
    // As the window does: the low 16 bits of the number.
    return IntegerFromText(text) & 0xFFFF;
  } catch (const std::exception&) {
    throw SetupError("the port '" + text + "' in " + file.string() + " is not a number",
                     kExitUsage);
  }
}

}  // namespace

Setup ResolveSetup(const Options& options, const std::filesystem::path& programFolder) {
  Setup setup;
  std::filesystem::path defaultSettings;
  if (!options.settingsFile || !options.registerFile) {
    const RecordsFolder records = ChooseRecordsFolder(programFolder, PerUserFolder());
    setup.settingsFile = records.SettingsFile();
    setup.registerFile = records.RegisterFile();
    defaultSettings = records.defaultSettings;
  }
  if (options.settingsFile) {
    setup.settingsFile = *options.settingsFile;
    defaultSettings.clear();
    // Named on purpose: reading the window's defaults instead would hide the mistake.
    std::error_code error;
    if (!std::filesystem::is_regular_file(setup.settingsFile, error)) {
      throw SetupError("the settings file " + setup.settingsFile.string() + " does not exist",
                       kExitUsage);
    }
  }
  if (options.registerFile) setup.registerFile = *options.registerFile;

  const SettingsStore settings(setup.settingsFile, defaultSettings);
  setup.host = options.host ? *options.host : settings.Read(kKeyAddress, kDefaultAddress);
  setup.port = options.port
                   ? *options.port
                   : PortFromSettings(settings.Read(kKeyPort, kDefaultPort), setup.settingsFile);
  if (!StoresFiles(options.command)) return setup;

  setup.downloadDir =
      options.dir ? CommandLineFolder(*options.dir) : settings.Read(kKeyDownloadDir, "");
  if (setup.downloadDir.empty()) {
    throw SetupError("no download folder: give --dir FOLDER, or choose one in the window (Dir in " +
                         setup.settingsFile.string() + ")",
                     kExitUsage);
  }
  std::error_code error;
  if (!std::filesystem::is_directory(LocalFolder(setup.downloadDir), error)) {
    throw SetupError("the download folder " + setup.downloadDir + " is not a folder", kExitFailed);
  }
  return setup;
}

}  // namespace kavos::console

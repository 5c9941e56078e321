/*
 * Works out where a run of the program connects and stores, and reports it. ResolveSetup fills one
 * Setup in steps: first the file paths, then the settings store opened on them, then the host, the
 * port and the download folder, with the command line going before the settings.
 * CheckDownloadFolder and ReportSetup take the finished Setup and change nothing in it; the report
 * chooses its wording by the sources kept there. Mistakes that the user can correct leave as a
 * SetupError with the usage exit code.
 */
#include "console/Setup.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "common/Errors.h"
#include "common/LocalPath.h"
#include "link/DeviceText.h"
#include "link/IntegerFromText.h"
#include "link/Protocol.h"
#include "records/IniFile.h"
#include "records/RecordsFolder.h"
#include "records/Settings.h"
#include "records/SettingsStore.h"

namespace kavos::console {
namespace {

bool StoresFiles(Command command) { return command == Command::kGet || command == Command::kWatch; }

// Counts every command but these two as talking to the device, so a new command that works on the
// records alone has to be added here.
bool ReachesDevice(Command command) {
  return command != Command::kHistory && command != Command::kForget;
}

// A folder given on the command line: made absolute, so the stored paths name it whatever the
// current folder. It stays local text (on Windows in the ANSI code page, as the command line
// gives it), which path::string() would not keep.
std::string CommandLineFolder(const std::string& dir) {
  try {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(LocalFolder(dir), error);
    // When the absolute path cannot be worked out, the text goes on as typed rather than ending
    // the program here.
    return error ? dir : LocalText(folder);
  } catch (const InOutError&) {
    return dir;  // a text the code page cannot hold: reported where the folder is used
  }
}

// A number over 65535 is not refused but cut: 70000 becomes 70000 - 65536 = 4464. The error names
// the settings file, since a port from the command line was a number before it became text.
int PortFromSettings(const std::string& text, const std::filesystem::path& file) {
  try {
    // As the window does: the low 16 bits of the number.
    return IntegerFromText(text) & 0xFFFF;
  } catch (const std::exception&) {
    throw SetupError("the port '" + text + "' in " + file.string() + " is not a number",
                     kExitUsage);
  }
}

// A value given on the command line, else the settings' value, else the key's own default.
std::string Pick(const std::optional<std::string>& given, const SettingsStore& settings,
                 const TextKey& key, Source& from) {
  // Being given is what counts, not being filled: an empty text from the command line still wins
  // over the settings.
  if (given) {
    from = Source::kCommandLine;
    return *given;
  }
  // Given keeps a key that is absent apart from one that is set, which decides whether the source
  // is the settings or the default.
  const std::optional<std::string> value = settings.Given(key);
  from = value ? Source::kSettings : Source::kDefault;
  return value ? *value : std::string(key.absent);
}

void ResolveDevice(const ConsoleOptions& options, const SettingsStore& settings, Setup& setup) {
  setup.host = Pick(options.host, settings, kAddressKey, setup.hostFrom);
  // Turned into text so that a port from any of the three sources takes the same way through Pick
  // and PortFromSettings.
  const auto givenPort =
      options.port ? std::optional<std::string>(std::to_string(*options.port)) : std::nullopt;
  setup.port =
      PortFromSettings(Pick(givenPort, settings, kPortKey, setup.portFrom), settings.SourceFile());
}

// One line on what makes the settings read unlikely to be what the user meant, or empty.
std::string SettingsWarning(const SettingsStore& settings, const std::filesystem::path& file) {
  // The caller has seen that the file exists; opening it tells whether it can also be read.
  if (!std::ifstream(file, std::ios::binary)) {
    return "cannot read " + file.string() + ": its settings are not used";
  }
  const auto names = settings.KeyNames();
  if (!names) return file.string() + " has no [KAVOS] section: its settings are not used";
  std::string unknown;
  for (const std::string& name : *names) {
    const bool known = std::any_of(std::begin(kKeyNames), std::end(kKeyNames),
                                   [&](std::string_view key) { return IniNamesEqual(name, key); });
    if (!known) unknown += (unknown.empty() ? "" : ", ") + name;
  }
  if (unknown.empty()) return "";
  return file.string() + ": [KAVOS] holds keys that neither kavos nor the window reads: " + unknown;
}

// Where the settings were sought, and which file they came from.
void NoteSettingsSource(Setup& setup, const std::filesystem::path& defaultSettings,
                        const SettingsStore& settings) {
  // Noted even when a file is found. With --settings the default path is empty, so just the one
  // place is listed.
  setup.settingsLookedFor.push_back(setup.settingsFile);
  if (!defaultSettings.empty()) setup.settingsLookedFor.push_back(defaultSettings);
  std::error_code error;
  // With an error code the test does not throw: a path that cannot be examined counts as absent.
  // settingsRead then stays empty, which SettingsLine and CheckDownloadFolder take as no settings
  // found.
  if (std::filesystem::exists(settings.SourceFile(), error)) {
    setup.settingsRead = settings.SourceFile();
    setup.settingsWarning = SettingsWarning(settings, setup.settingsRead);
  }
}

}  // namespace

Setup ResolveSetup(const ConsoleOptions& options, const std::filesystem::path& programFolder) {
  Setup setup;
  setup.storesFiles = StoresFiles(options.command);
  setup.reachesDevice = ReachesDevice(options.command);
  std::filesystem::path defaultSettings;
  // With both files named on the command line no records folder is chosen at all. With one named,
  // the other still comes from that folder.
  if (!options.settingsFile || !options.registerFile) {
    const RecordsFolder records = ChooseRecordsFolder(programFolder, PerUserFolder());
    setup.settingsFile = records.SettingsFile();
    setup.registerFile = records.RegisterFile();
    defaultSettings = records.defaultSettings;
  }
  if (options.settingsFile) {
    setup.settingsFile = *options.settingsFile;
    // Cleared before the store is built, so that it has no second file to fall back on.
    defaultSettings.clear();
    // Named on purpose: reading the window's defaults instead would hide the mistake.
    std::error_code error;
    if (!std::filesystem::is_regular_file(setup.settingsFile, error)) {
      throw SetupError("the settings file " + setup.settingsFile.string() + " does not exist",
                       kExitUsage);
    }
  }
  // Comes after the records folder has set its own path, so that the command line wins.
  if (options.registerFile) setup.registerFile = *options.registerFile;

  // Both paths must be final here: the host, the port and the download folder below are read
  // through this store.
  const SettingsStore settings(setup.settingsFile, defaultSettings);
  NoteSettingsSource(setup, defaultSettings, settings);
  ResolveDevice(options, settings, setup);
  if (setup.storesFiles) {
    // Only the folder from the command line is made absolute; the one from the settings is used as
    // it is stored.
    setup.downloadDir =
        options.dir ? CommandLineFolder(*options.dir) : settings.Read(kDownloadDirKey);
  }
  return setup;
}

// Works on a Setup that ResolveSetup has filled. The tests go from no folder named, to nothing at
// that path, to something there that is no folder, so each case gets its own message.
void CheckDownloadFolder(const Setup& setup) {
  if (!setup.storesFiles) return;
  if (setup.downloadDir.empty()) {
    // Names the file that was read or, when none was, the one where the setting would belong; the
    // message then adds that it does not exist.
    const std::filesystem::path& file =
        setup.settingsRead.empty() ? setup.settingsFile : setup.settingsRead;
    throw SetupError("no download folder: give --dir FOLDER, or choose one in the window (Dir in " +
                         file.string() +
                         (setup.settingsRead.empty() ? ", which does not exist" : "") + ")",
                     kExitUsage);
  }
  const std::filesystem::path folder = LocalFolder(setup.downloadDir);
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) {
    throw SetupError("no such folder: " + setup.downloadDir, kExitUsage);
  }
  if (!std::filesystem::is_directory(folder, error)) {
    throw SetupError("the download folder " + setup.downloadDir + " is not a folder", kExitUsage);
  }
}

namespace {

// The default leaves the switch by break, so the function returns a text whatever value it gets.
std::string FromWhere(Source source, const char* option) {
  switch (source) {
    case Source::kCommandLine: return std::string("from ") + option;
    case Source::kSettings: return "from the settings";
    case Source::kDefault: break;
  }
  return "the device's default";
}

std::string SettingsLine(const Setup& setup) {
  if (!setup.settingsRead.empty()) return "settings: " + setup.settingsRead.string();
  std::string places;
  // Two places come out as "A and B", a single one as "A".
  for (const auto& place : setup.settingsLookedFor) {
    places += (places.empty() ? "" : " and ") + place.string();
  }
  return "settings: none found (looked for " + places + ")";
}

void PrintSources(const Setup& setup, std::ostream& err) {
  err << SettingsLine(setup) << "\n";
  err << "register: " << setup.registerFile.string() << "\n";
  if (setup.storesFiles) {
    err << "download folder: " << (setup.downloadDir.empty() ? "none" : setup.downloadDir) << "\n";
  }
  // The host is held in the settings file's bytes, so it is converted before it is shown.
  err << "host: " << ReadableText(setup.host) << " (" << FromWhere(setup.hostFrom, "--host")
      << ")\n";
  err << "port: " << setup.port << " (" << FromWhere(setup.portFrom, "--port") << ")\n";
}

}  // namespace

// Quiet ends it before the warnings too. The warnings come before the list of sources that verbose
// adds.
void ReportSetup(const Setup& setup, Verbosity verbosity, std::ostream& err) {
  if (verbosity == Verbosity::kQuiet) return;
  if (!setup.settingsWarning.empty()) err << "kavos: warning: " << setup.settingsWarning << "\n";
  // The host alone decides: with a port given but no host the notice still appears, and shows that
  // port.
  if (setup.reachesDevice && setup.hostFrom == Source::kDefault) {
    err << "kavos: no device address given (--host, or ip in the settings): using the device's "
           "default address "
        << setup.host << ":" << setup.port << "\n";
  }
  if (verbosity == Verbosity::kVerbose) PrintSources(setup, err);
}

}  // namespace kavos::console

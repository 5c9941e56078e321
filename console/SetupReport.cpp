/*
 * Writes a resolved setup to the error stream: nothing when quiet, otherwise the warning and the
 * default-address notice where they apply, and when verbose the sources as well. It reads only
 * what ResolveSetup has filled in.
 */
#include "console/SetupReport.h"

#include "link/DeviceText.h"

namespace kavos::console {
namespace {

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
  for (const auto& place : setup.settingsLookedFor) {
    // The separator is left out before the first place, so A and B give "A and B" and A alone
    // gives "A".
    places += (places.empty() ? "" : " and ") + place.string();
  }
  return "settings: none found (looked for " + places + ")";
}

void PrintSources(const Setup& setup, std::ostream& err) {
  err << SettingsLine(setup) << "\n";
  err << "register: " << setup.registerFile.string() << "\n";
  if (setup.storesFiles) {
    // The folder can still be empty here, because RunOptions reports the setup before
    // CheckDownloadFolder rejects it.
    err << "download folder: " << (setup.downloadDir.empty() ? "none" : setup.downloadDir) << "\n";
  }
  err << "host: " << ReadableText(setup.host) << " (" << FromWhere(setup.hostFrom, "--host")
      << ")\n";
  err << "port: " << setup.port << " (" << FromWhere(setup.portFrom, "--port") << ")\n";
}

}  // namespace

void ReportSetup(const Setup& setup, Verbosity verbosity, std::ostream& err) {
  if (verbosity == Verbosity::kQuiet) return;
  if (!setup.settingsWarning.empty()) err << "kavos: warning: " << setup.settingsWarning << "\n";
  // Only the host decides: a port from the command line or the settings does not silence the
  // notice, which then shows that port.
  if (setup.hostFrom == Source::kDefault) {
    err << "kavos: no device address given (--host, or ip in the settings): using the device's "
           "default address "
        << setup.host << ":" << setup.port << "\n";
  }
  if (verbosity == Verbosity::kVerbose) PrintSources(setup, err);
}

}  // namespace kavos::console

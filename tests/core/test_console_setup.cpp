// What kavos makes of its settings and command line before it sends anything: where the host
// and port come from and what -v says of it, the warnings about a settings file that is
// likely not what the user meant, and the download folder's checks. In-process: a run with
// the device's default address would try to reach that address.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console/Setup.h"
#include "link/Protocol.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;
using console::ConsoleOptions;
using console::Source;
using console::Verbosity;

// Nothing here starts a process or a device: a test writes a settings file, resolves it with its
// options and reads the report as text.
class ConsoleSetup : public ::testing::Test {
 protected:
  // Binary mode keeps the \r\n of the cases as written on every platform. The temporary stream
  // closes at the end of the statement, so the file is complete on return; opening it again
  // replaces the old text, which lets the loops reuse one path.
  void WriteSettings(const std::string& text) const {
    std::ofstream(settings_, std::ios::binary) << text;
  }

  // Takes a copy and names both files explicitly, so resolving does not have to search for the
  // settings. The last test leaves settingsFile unset for just that search.
  ConsoleOptions WithFiles(ConsoleOptions options) const {
    options.settingsFile = settings_;
    options.registerFile = temp_ / "downloaded.txt";
    return options;
  }

  // The second argument is the folder searched for inici.ini when the options name no settings
  // file.
  console::Setup Resolve(const ConsoleOptions& options) const {
    return console::ResolveSetup(options, temp_.path());
  }

  // The report goes to a stream given by the caller, so one setup can be reported at several
  // verbosities and the texts compared.
  static std::string Report(const console::Setup& setup, Verbosity verbosity) {
    std::ostringstream err;
    console::ReportSetup(setup, verbosity, err);
    return err.str();
  }

  // Declared first because settings_ is built from it.
  TempDir temp_;
  fs::path settings_ = temp_ / "inici.ini";
};

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(ConsoleSetup, EachValueSaysWhereItCameFrom) {
  struct Case {
    const char* what;
    std::string settings;
    // Without a value the option counts as not given on the command line, and the settings or the
    // default decide.
    std::optional<std::string> host;
    std::optional<int> port;
    std::vector<std::string> verbose;  // lines -v prints
    bool defaultNotice;
  };
  const Case cases[] = {
      {"from the command line",
       "[KAVOS]\r\nip=127.0.0.2\r\nport=9000\r\n",
       "127.0.0.1",
       9001,
       {"host: 127.0.0.1 (from --host)\n", "port: 9001 (from --port)\n"},
       false},
      {"from the settings",
       "[KAVOS]\r\nip=127.0.0.1\r\nport=9000\r\n",
       std::nullopt,
       std::nullopt,
       {"host: 127.0.0.1 (from the settings)\n", "port: 9000 (from the settings)\n"},
       false},
      {"the device's default",
       "[KAVOS]\r\nasm=5\r\n",
       std::nullopt,
       std::nullopt,
       {"host: " + std::string(kDefaultDeviceAddress) + " (the device's default)\n",
        "port: " + std::to_string(kDefaultDevicePort) + " (the device's default)\n"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.settings);
    ConsoleOptions options;
    options.host = c.host;
    options.port = c.port;
    const console::Setup setup = Resolve(WithFiles(options));

    const std::string verbose = Report(setup, Verbosity::kVerbose);
    EXPECT_TRUE(Holds(verbose, "settings: " + settings_.string() + "\n")) << verbose;
    EXPECT_TRUE(Holds(verbose, "register: " + (temp_ / "downloaded.txt").string() + "\n"));
    for (const std::string& line : c.verbose) EXPECT_TRUE(Holds(verbose, line)) << verbose;

    const std::string normal = Report(setup, Verbosity::kNormal);
    // Compared with the flag rather than only expected, so the notice must also be absent when the
    // address was given.
    EXPECT_EQ(Holds(normal, std::string("using the device's default address ") +
                                std::string(kDefaultDeviceAddress) + ":" +
                                std::to_string(kDefaultDevicePort)),
              c.defaultNotice)
        << normal;
    EXPECT_FALSE(Holds(normal, "host: ")) << "the sources are for -v alone";
    // Quiet drops the default-address notice as well: the third case expects it at normal
    // verbosity and nothing here.
    EXPECT_EQ(Report(setup, Verbosity::kQuiet), "");
  }
}

TEST_F(ConsoleSetup, WarnsOfSettingsNobodyReads) {
  struct Case {
    const char* what;
    std::string settings;
    std::string warning;  // empty: none
  };
  // The first case has good keys under no section, the second a misspelt key beside a good one.
  // The third shows that the section and the keys match in any case, so it must give no warning.
  const Case cases[] = {
      {"no [KAVOS] section", "ip=127.0.0.1\r\nport=9000\r\n", "has no [KAVOS] section"},
      {"a key neither program reads", "[KAVOS]\r\nip=127.0.0.1\r\nadress=x\r\n", ": adress"},
      {"the window's keys in any case",
       "[kavos]\r\nIP=127.0.0.1\r\nPort=1\r\nasm=5\r\nas=1\r\ndir=/\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.settings);
    ConsoleOptions options;
    // With the host given, the default-address notice stays out of the report. Otherwise the first
    // case, whose ip is not in a section, could add a line of its own and upset the count below.
    options.host = "127.0.0.1";
    const std::string normal = Report(Resolve(WithFiles(options)), Verbosity::kNormal);
    if (c.warning.empty()) {
      EXPECT_EQ(normal, "");
    } else {
      EXPECT_TRUE(Holds(normal, "kavos: warning: " + settings_.string())) << normal;
      EXPECT_TRUE(Holds(normal, c.warning)) << normal;
      // The warning is one line for the file, even in the first case, where two keys lie outside a
      // section.
      EXPECT_EQ(std::count(normal.begin(), normal.end(), '\n'), 1) << "one line";
    }
  }
}

// With no settings file anywhere, -v names every place it looked; the no-folder message says
// that the file it names does not exist.
TEST_F(ConsoleSetup, MissingSettingsAreNamedWithWhereTheyWereSought) {
  // An empty folder of its own, passed as the place to search, so no inici.ini can be found there.
  const fs::path program = temp_ / "program";
  fs::create_directories(program);
  ConsoleOptions options;
  options.command = console::Command::kGet;
  options.host = "127.0.0.1";
  options.registerFile = temp_ / "downloaded.txt";
  // Resolving succeeds without any settings; only the folder check below turns the lack of a
  // download folder into an error.
  const console::Setup setup = console::ResolveSetup(options, program);

  EXPECT_TRUE(Holds(Report(setup, Verbosity::kVerbose),
                    "settings: none found (looked for " + (program / "inici.ini").string()))
      << Report(setup, Verbosity::kVerbose);
  try {
    console::CheckDownloadFolder(setup);
    // FAIL returns from the test instead of throwing, so the handler below cannot swallow it. An
    // exception of another type is not caught here and fails the test too.
    FAIL() << "no download folder was accepted";
  } catch (const console::SetupError& error) {
    // A missing download folder ends with the exit code for wrong usage, not the one for a failed
    // operation.
    EXPECT_EQ(error.exitCode(), console::kExitUsage);
    EXPECT_TRUE(Holds(error.what(), "which does not exist")) << error.what();
  }
}

}  // namespace
}  // namespace kavos::test

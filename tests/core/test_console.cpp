// The console program kavos, run as a process against the emulator on 127.0.0.1: each
// command's main path, its faults with their exit codes and messages, an interrupted transfer
// and its command line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <system_error>

#include "common/ByteFiles.h"
#include "common/SystemText.h"
#include "console/ConsoleOptions.h"
#include "console/DisplayWidth.h"
#include "console/ProgressLine.h"
#include "link/DeviceText.h"
#include "link/ListEntry.h"
#include "records/DownloadHistory.h"
#include "support/ChildProcess.h"
#include "support/DeviceScripts.h"
#include "support/EmulatorUnderTest.h"
#include "support/RegisterNames.h"
#include "support/ScreenModel.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include "common/SystemApiWindows.h"
#endif

namespace kavos::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using console::kExitDone;
using console::kExitFailed;
using console::kExitNoConnection;
using console::kExitUsage;

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

std::string Bytes(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
  return bytes;
}

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    fs::create_directories(device_);
    fs::create_directories(downloads_);
    WriteDeviceFile("A.TXT", "hello");
    WriteDeviceFile("B.JPG", Bytes(5000, 'b'));
  }

  void WriteDeviceFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(device_ / name, std::ios::binary) << bytes;
  }

  // Starts the emulator and writes the settings file that points at it.
  void StartDevice(const EmulatorUnderTest::Adjust& adjust = nullptr) {
    emulator_ = std::make_unique<EmulatorUnderTest>(device_, adjust);
    WriteSettings(emulator_->Port());
  }

  void WriteSettings(uint16_t port, bool withDir = true) const {
    std::ofstream settings(settings_, std::ios::binary);
    settings << "[KAVOS]\r\nip=127.0.0.1\r\nport=" << port << "\r\n";
    // Ended with the separator, as the window writes it.
    if (withDir) settings << "Dir=" << (downloads_ / "").string() << "\r\n";
  }

  std::vector<std::string> Arguments(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all = {"--settings", settings_.string(), "--register",
                                    register_.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
  }

  Outcome Kavos(const std::vector<std::string>& arguments) const {
    ChildProcess child(KAVOS_CONSOLE_EXECUTABLE, Arguments(arguments));
    const int exitCode = child.Wait();
    return {exitCode, child.Out(), child.Err()};
  }

  std::set<std::string> Downloaded() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(downloads_))
      names.insert(entry.path().filename().string());
    return names;
  }

  // The names the register holds on disk, in its order.
  std::vector<std::string> RegisteredNames() const { return RegisterNames(register_); }

  TempDir temp_;
  fs::path device_ = temp_ / "device";
  fs::path downloads_ = temp_ / "downloads";
  fs::path settings_ = temp_ / "inici.ini";
  fs::path register_ = temp_ / "downloaded.txt";
  std::unique_ptr<EmulatorUnderTest> emulator_;
};

TEST_F(ConsoleTest, ListPrintsEachFileWithItsSizeAndWhetherItIsDownloaded) {
  StartDevice();
  std::ofstream(register_, std::ios::binary) << "B.JPG\r\n";

  WriteDeviceFile("E.DAT", "");

  const Outcome plain = Kavos({"list"});
  EXPECT_EQ(plain.exitCode, kExitDone) << plain.err;
  EXPECT_EQ(plain.out,
            "A.TXT                 5  new\n"
            "B.JPG              5000  downloaded\n"
            "E.DAT                 0  empty\n");

  const Outcome json = Kavos({"list", "--json"});
  ASSERT_EQ(json.exitCode, kExitDone) << json.err;
  const nlohmann::json parsed = nlohmann::json::parse(json.out);
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(
      parsed[0],
      (nlohmann::json{{"name", "A.TXT"}, {"size", 5}, {"downloaded", false}, {"empty", false}}));
  EXPECT_EQ(
      parsed[1],
      (nlohmann::json{{"name", "B.JPG"}, {"size", 5000}, {"downloaded", true}, {"empty", false}}));
  EXPECT_EQ(
      parsed[2],
      (nlohmann::json{{"name", "E.DAT"}, {"size", 0}, {"downloaded", false}, {"empty", true}}));
}

// Reading the list leaves the records' folder as it was: no register, no lock file.
TEST_F(ConsoleTest, ListCreatesNoFile) {
  StartDevice();
  const Outcome run = Kavos({"list"});
  EXPECT_EQ(run.exitCode, kExitDone) << run.err;
  EXPECT_FALSE(fs::exists(register_));
  EXPECT_FALSE(fs::exists(register_.string() + ".lock"));
}

// A device whose list does not end: the read stops at what no list can need, and says why.
TEST_F(ConsoleTest, ListThatDoesNotEndEndsWithItsCause) {
  ScriptedDevice device;
  ScriptLongListing(device, 9'000, 4'000, false);
  device.Start();
  WriteSettings(device.Port());

  const Outcome run = Kavos({"list"});

  EXPECT_EQ(run.exitCode, kExitFailed);
  EXPECT_NE(run.err.find("kavos: reading the list failed: the device's list does not end"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
}

// A file of no bytes is never stored nor registered: kavos says so, and get --new stops
// asking for it once the list gives it as empty; named, it is asked for.
TEST_F(ConsoleTest, EmptyFilesAreSkippedAndNotAskedForAgain) {
  WriteDeviceFile("E.DAT", "");
  StartDevice();
  const auto asked = [](const Outcome& run) {
    return run.err.find("> E.DAT ") != std::string::npos;
  };

  const Outcome all = Kavos({"-v", "get", "--all"});
  EXPECT_EQ(all.exitCode, kExitDone) << all.err;
  EXPECT_TRUE(asked(all)) << all.err;
  EXPECT_NE(all.err.find("kavos: skipped E.DAT: 0 bytes\n"), std::string::npos) << all.err;
  EXPECT_EQ(Downloaded(), (std::set<std::string>{"A.TXT", "B.JPG"}));
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT", "B.JPG"}));

  const Outcome fresh = Kavos({"-v", "get", "--new"});
  EXPECT_EQ(fresh.exitCode, kExitDone) << fresh.err;
  EXPECT_FALSE(asked(fresh)) << fresh.err;

  const Outcome named = Kavos({"-v", "get", "E.DAT"});
  EXPECT_EQ(named.exitCode, kExitDone) << named.err;
  EXPECT_TRUE(asked(named)) << named.err;
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT", "B.JPG"}));
}

TEST_F(ConsoleTest, GetNewStoresAndRegistersTheNewFilesAndASecondRunDoesNothing) {
  StartDevice();
  std::ofstream(register_, std::ios::binary) << "B.JPG\r\n";

  const Outcome first = Kavos({"get", "--new"});
  EXPECT_EQ(first.exitCode, kExitDone) << first.err;
  // Not a terminal: one line per stored file, its path.
  EXPECT_EQ(first.out, (downloads_ / "A.TXT").string() + "\n");
  EXPECT_EQ(Downloaded(), std::set<std::string>{"A.TXT"});
  EXPECT_EQ(ReadFileBytes(downloads_ / "A.TXT"), "hello");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"B.JPG", "A.TXT"}));

  const Outcome second = Kavos({"get", "--new"});
  EXPECT_EQ(second.exitCode, kExitDone) << second.err;
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"B.JPG", "A.TXT"}));
}

// get --new runs unattended: a file that fails for a reason of its own is set aside, named with
// its cause, and the files after it still come; the exit code says not everything came. The
// next run asks for neither stored file, and for the refused one again.
TEST_F(ConsoleTest, GetNewSetsAsideWhatCannotBeStoredAndFetchesTheRest) {
  auto listing = [](ScriptedDevice& device) {
    ScriptListingOf(device, ListWithUnstorableFiles());
    device.Accept();  // the download's own connection
  };
  auto refusal = [](ScriptedDevice& device) {
    device.Expect("SS_NS").Send(Response(9999, DeviceText("Zaneprázdněn")));
  };
  ScriptedDevice first;
  listing(first);
  ScriptOneByteFile(first, "a.txt");
  refusal(first);
  ScriptOneByteFile(first, "e.txt");
  first.Start();
  WriteSettings(first.Port());

  const Outcome run = Kavos({"get", "--new"});

  EXPECT_EQ(run.exitCode, kExitFailed);
  for (const std::string& line :
       {"kavos: set aside " + kTooLongName + ": the name cannot name a file on this disk\n",
        std::string("kavos: set aside big.bin: the file is larger than the 1000000 bytes the "
                    "client takes\n"),
        std::string("kavos: set aside r.txt: the device refused it: Zaneprázdněn\n"),
        std::string("kavos: 3 files set aside, not downloaded\n")}) {
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
  }
  EXPECT_EQ(Downloaded(), (std::set<std::string>{"a.txt", "e.txt"}));
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"a.txt", "e.txt"}));
  std::vector<HistoryEvent> events;
  for (const HistoryLine& line : ParseHistory(ReadFileBytes(temp_ / "history.csv"))) {
    events.push_back(line.event);
  }
  EXPECT_EQ(events, (std::vector<HistoryEvent>{HistoryEvent::kStored, HistoryEvent::kSetAside,
                                               HistoryEvent::kSetAside, HistoryEvent::kSetAside,
                                               HistoryEvent::kStored}));
  first.Received();

  ScriptedDevice second;
  listing(second);
  refusal(second);
  second.Start();
  WriteSettings(second.Port());

  const Outcome again = Kavos({"get", "--new", "--json"});

  EXPECT_EQ(again.exitCode, kExitFailed);
  const nlohmann::json results = nlohmann::json::parse(again.out);
  ASSERT_EQ(results.size(), 3u) << again.out;
  EXPECT_EQ(results[2]["name"], "r.txt");
  EXPECT_EQ(results[2]["result"], "set aside");
  EXPECT_EQ(results[2]["message"], "the device refused it: Zaneprázdněn");
  const std::string wire = second.Received();
  EXPECT_EQ(wire.find("a.txt"), std::string::npos);
  EXPECT_EQ(wire.find("e.txt"), std::string::npos);
}

TEST_F(ConsoleTest, GetAllAndGetByNameFetchWhatTheyName) {
  StartDevice();
  const Outcome named = Kavos({"get", "B.JPG"});
  EXPECT_EQ(named.exitCode, kExitDone) << named.err;
  EXPECT_EQ(Downloaded(), std::set<std::string>{"B.JPG"});
  EXPECT_EQ(ReadFileBytes(downloads_ / "B.JPG"), Bytes(5000, 'b'));

  const Outcome all = Kavos({"get", "--all", "--dir", (temp_ / "other").string()});
  EXPECT_EQ(all.exitCode, kExitUsage) << "the folder given by --dir does not exist";
  EXPECT_NE(all.err.find("no such folder: " + (temp_ / "other").string()), std::string::npos)
      << all.err;
  fs::create_directories(temp_ / "other");
  const Outcome again = Kavos({"get", "--all", "-q", "--dir", (temp_ / "other").string()});
  EXPECT_EQ(again.exitCode, kExitDone) << again.err;
  EXPECT_EQ(again.out, "");
  EXPECT_TRUE(fs::exists(temp_ / "other" / "A.TXT"));
  EXPECT_TRUE(fs::exists(temp_ / "other" / "B.JPG"));
  EXPECT_EQ(RegisteredNames(),
            (std::vector<std::string>{"B.JPG", "A.TXT"}));  // a registered name is not added twice

  const Outcome unknown = Kavos({"get", "A.TXT", "NONE.TXT"});
  EXPECT_EQ(unknown.exitCode, kExitFailed);
  EXPECT_NE(unknown.err.find("no file NONE.TXT on the device"), std::string::npos) << unknown.err;
}

// A folder with Czech letters given on the command line keeps its name: Windows gives the
// program its arguments in the ANSI code page, and the files must land in the folder named.
TEST_F(ConsoleTest, FolderWithCzechLettersOnTheCommandLine) {
  const fs::path folder = temp_.path() / fs::path(u8"Stažené");
  fs::create_directories(folder);
  StartDevice();
  WriteSettings(emulator_->Port(), /*withDir=*/false);
  const std::u8string utf8 = folder.u8string();
  const Outcome run = Kavos({"get", "--all", "-q", "--dir", std::string(utf8.begin(), utf8.end())});
  EXPECT_EQ(run.exitCode, kExitDone) << run.err;
  EXPECT_EQ(ReadFileBytes(folder / "A.TXT"), "hello");
  EXPECT_EQ(ReadFileBytes(folder / "B.JPG"), Bytes(5000, 'b'));
}

TEST_F(ConsoleTest, DeleteNeedsYesWithoutATerminal) {
  StartDevice();
  const Outcome refused = Kavos({"delete", "A.TXT"});
  EXPECT_EQ(refused.exitCode, kExitUsage);
  EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
  EXPECT_TRUE(fs::exists(device_ / "A.TXT"));

  const Outcome deleted = Kavos({"delete", "--yes", "A.TXT"});
  EXPECT_EQ(deleted.exitCode, kExitDone) << deleted.err;
  EXPECT_EQ(deleted.out, "deleted A.TXT\n");
  EXPECT_FALSE(fs::exists(device_ / "A.TXT"));
  EXPECT_TRUE(fs::exists(device_ / "B.JPG"));
}

// On a terminal: a progress line per file, redrawn in place and ended when the file is
// stored, then a summary; a delete asks first and does only what the answer says.
TEST_F(ConsoleTest, OnATerminalItShowsProgressAndAsksBeforeDeleting) {
#ifdef _WIN32
  GTEST_SKIP() << "a test cannot give a child a console to read and type into on Windows";
#endif
  StartDevice();
  ChildProcess get(KAVOS_CONSOLE_EXECUTABLE, Arguments({"get", "--all"}),
                   ChildProcess::Input::kTerminal);
  EXPECT_EQ(get.Wait(), kExitDone) << get.Err();
  EXPECT_NE(get.Out().find("\r[1/2] A.TXT  100%  5/5 B"), std::string::npos) << get.Out();
  EXPECT_NE(get.Out().find("\r[2/2] B.JPG  5000 B"), std::string::npos) << get.Out();
  EXPECT_NE(get.Out().find("  stored\x1b[K"), std::string::npos) << get.Out();
  EXPECT_NE(get.Out().find("2 of 2 files stored in " + downloads_.string()), std::string::npos);

  // Typed answers; Ctrl-D ends the input without a line end.
  for (const std::string answer : {"n\n", "\x04", "ano\n"}) {
    SCOPED_TRACE(::testing::PrintToString(answer));
    ChildProcess remove(KAVOS_CONSOLE_EXECUTABLE, Arguments({"delete", "A.TXT"}),
                        ChildProcess::Input::kTerminal);
    ASSERT_TRUE(
        remove.ReadUntil([](const std::string& out,
                            const std::string&) { return out.find("[y/N] ") != std::string::npos; },
                         30s))
        << remove.Out() << remove.Err();
    EXPECT_NE(remove.Out().find("Delete 1 file on the device: A.TXT? [y/N] "), std::string::npos);
    remove.Type(answer);
    const bool yes = answer == "ano\n";
    EXPECT_EQ(remove.Wait(), kExitDone) << remove.Err();
    EXPECT_EQ(fs::exists(device_ / "A.TXT"), !yes);
    EXPECT_EQ(remove.Out().find("nothing deleted") != std::string::npos, !yes) << remove.Out();
    // What the program writes next does not land on the question's line.
    EXPECT_TRUE(remove.Out().ends_with("\n")) << ::testing::PrintToString(remove.Out());
  }
}

// On a terminal narrower than the lines would be, each file still ends as one line on the
// screen, however often its line was redrawn: a long name is shortened in its middle, an empty
// file says it was skipped, and the summary follows.
TEST_F(ConsoleTest, OnANarrowTerminalEachFileKeepsOneLine) {
#ifdef _WIN32
  GTEST_SKIP() << "a test cannot give a child a console of a chosen width on Windows";
#endif
  const std::string longName = "a-file-whose-name-is-wider-than-the-terminal.txt";
  WriteDeviceFile("C.BIN", Bytes(1'000'000, 'c'));
  WriteDeviceFile("EMPTY.TXT", "");
  WriteDeviceFile(longName, Bytes(3000, 'l'));
  StartDevice([](auto& o) { o.faults.delay = 2ms; });  // the large file's line is redrawn often

  ChildProcess get(KAVOS_CONSOLE_EXECUTABLE, Arguments({"get", "--all"}),
                   ChildProcess::Input::kTerminal, {.columns = 40, .rows = 24});
  ASSERT_EQ(get.Wait(), kExitDone) << get.Err();

  const std::vector<std::string> screen = ScreenLines(get.Out(), 40);
  ASSERT_GT(screen.size(), 5u) << get.Out();
  const std::vector<std::string> names = {"A.TXT", "B.JPG", "C.BIN", "EMPTY.TXT", "a-f"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(screen[i]);
    EXPECT_EQ(screen[i].rfind("[" + std::to_string(i + 1) + "/5] " + names[i], 0), 0u);
    EXPECT_LE(console::DisplayWidth(screen[i]), 39u);
  }
  EXPECT_EQ(screen[3], "[4/5] EMPTY.TXT  skipped: 0 bytes");
  for (std::size_t i : {0, 1, 2, 4}) EXPECT_TRUE(screen[i].ends_with("  stored")) << screen[i];
  EXPECT_NE(screen[4].find("\u2026"), std::string::npos) << screen[4];
  EXPECT_NE(screen[4].find(".txt  "), std::string::npos) << screen[4];
  // The rest is the summary, the program's last line, wrapped as any long line is.
  std::string rest;
  for (std::size_t i = names.size(); i < screen.size(); ++i) rest += screen[i];
  const std::string out = get.Out().substr(0, get.Out().find_last_not_of("\r\n") + 1);
  EXPECT_EQ(rest, out.substr(out.find_last_of('\n') + 1));
  EXPECT_TRUE(rest.starts_with("4 stored in ")) << rest;
  EXPECT_TRUE(rest.ends_with(", 1 empty file skipped")) << rest;
}

// A packet the device does not send leaves the engine waiting for its read to time out; the
// line says so meanwhile, and the packet asked for again ends the file as usual.
TEST_F(ConsoleTest, OnATerminalASilentDeviceIsShownAsAWait) {
#ifdef _WIN32
  GTEST_SKIP() << "a test cannot give a child a console to read on Windows";
#endif
  StartDevice([](auto& o) { o.faults.silentPacket = 2; });
  ChildProcess get(KAVOS_CONSOLE_EXECUTABLE, Arguments({"get", "--all"}),
                   ChildProcess::Input::kTerminal);
  const auto waiting = [](const std::string& out, const std::string&) {
    return out.find("waiting for the device (") != std::string::npos;
  };
  EXPECT_TRUE(get.ReadUntil(waiting, 30s)) << get.Out();
  EXPECT_EQ(get.Out().find("B.JPG  5000 B"), std::string::npos) << "the wait shows before the end";
  EXPECT_EQ(get.Wait(), kExitDone) << get.Err();
  const std::vector<std::string> screen = ScreenLines(get.Out(), 80);
  ASSERT_GE(screen.size(), 2u) << get.Out();
  EXPECT_TRUE(screen[1].starts_with("[2/2] B.JPG  5000 B  ")) << screen[1];
  EXPECT_TRUE(screen[1].ends_with("  stored")) << screen[1];
  for (const std::string& line : screen) EXPECT_EQ(line.find("waiting"), std::string::npos) << line;
}

// -v names, before anything is sent, the files read and where the host and port came from; a
// settings file kavos cannot use is warned of once, unless -q. (The device's default address
// is checked in-process, test_console_setup.cpp: a run would try to reach it.)
TEST_F(ConsoleTest, SaysWhereItConnectsAndWarnsOfUnusedSettings) {
  StartDevice();
  const std::string port = std::to_string(emulator_->Port());
  const Outcome fromSettings = Kavos({"-v", "test"});
  EXPECT_EQ(fromSettings.exitCode, kExitDone) << fromSettings.err;
  EXPECT_NE(fromSettings.err.find("settings: " + settings_.string() + "\nregister: " +
                                  register_.string() + "\nhost: 127.0.0.1 (from the settings)\n" +
                                  "port: " + port + " (from the settings)\n"),
            std::string::npos)
      << fromSettings.err;

  std::ofstream(settings_, std::ios::binary) << "ip=127.0.0.1\r\nport=" << port << "\r\n";
  const Outcome fromOptions = Kavos({"-v", "--host", "127.0.0.1", "--port", port, "test"});
  EXPECT_EQ(fromOptions.exitCode, kExitDone) << fromOptions.err;
  EXPECT_NE(fromOptions.err.find("kavos: warning: " + settings_.string() +
                                 " has no [KAVOS] section: its settings are not used\n"),
            std::string::npos)
      << fromOptions.err;
  EXPECT_NE(fromOptions.err.find("host: 127.0.0.1 (from --host)\nport: " + port + " (from --port)"),
            std::string::npos)
      << fromOptions.err;
  const Outcome quiet = Kavos({"-q", "--host", "127.0.0.1", "--port", port, "test"});
  EXPECT_EQ(quiet.err, "");
}

TEST_F(ConsoleTest, TestPrintsTheDevicesAnswer) {
  StartDevice();
  const Outcome run = Kavos({"test"});
  EXPECT_EQ(run.exitCode, kExitDone) << run.err;
  EXPECT_EQ(run.out, "KAVOS emulator, 2 souborů\n");
}

// Each fault of the device ends with its exit code and a message that names the cause; what
// was stored before the failure stays stored and registered.
TEST_F(ConsoleTest, FaultsEndWithTheirExitCodeAndCause) {
  struct Case {
    const char* what;
    EmulatorUnderTest::Adjust adjust;
    int exitCode;
    std::string message;
    std::set<std::string> stored;
  };
  const Case cases[] = {
      {"a silent packet is asked for again",
       [](auto& o) { o.faults.silentPacket = 2; },
       kExitDone,
       "",
       {"A.TXT", "B.JPG"}},
      {"a refused name",
       [](auto& o) { o.faults.refuseDownload = "Soubor je zamčený"; },
       kExitFailed,
       "the device refused A.TXT: Soubor je zamčený",
       {}},
      {"a closed connection",
       [](auto& o) { o.faults.closeAfter = 9; },
       kExitFailed,
       "download of B.JPG failed: the device at {address} closed the connection "
       "(Connection Error_2)",
       {"A.TXT"}},
      {"a refused list",
       [](auto& o) { o.faults.refuseList = "Disk zaneprázdněn"; },
       kExitFailed,
       "the device refused the list: Disk zaneprázdněn",
       {}},
      // Last: the file it adds stays on the device. The device answers its name, not the
      // request, with its refusal (a file of more packets than it can number).
      {"a file refused once named",
       [this](auto& o) {
         WriteDeviceFile("C.BIG", std::string(10'000, 'c'));
         o.packetSize = 1;
       },
       kExitFailed,
       "the device refused C.BIG: Soubor \"C.BIG\" je příliš velký",
       {"A.TXT", "B.JPG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(downloads_);
    fs::create_directories(downloads_);
    fs::remove(register_);
    StartDevice(c.adjust);

    const Outcome run = Kavos({"get", "--all"});

    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    std::string message = c.message;
    if (const auto at = message.find("{address}"); at != std::string::npos) {
      message.replace(at, 9, "127.0.0.1:" + std::to_string(emulator_->Port()));
    }
    if (message.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find("kavos: " + message + "\n"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Downloaded(), c.stored);
    EXPECT_EQ(RegisteredNames(), std::vector<std::string>(c.stored.begin(), c.stored.end()));
  }
}

// The system's words for a refused connection, which kavos passes on in UTF-8. Windows gives them
// in its own language and its ANSI code page: "Spojení odmítnuto." on a Czech system.
#ifdef _WIN32
const std::string kConnectionRefused =
    SystemText(std::error_code(WSAECONNREFUSED, std::system_category()));
#else
const std::string kConnectionRefused = "Connection refused";
#endif

TEST_F(ConsoleTest, AnUnreachableDeviceEndsWithExitCode3) {
  StartDevice();
  const uint16_t port = emulator_->Port();
  emulator_.reset();  // nothing listens on the port now
  WriteSettings(port);
  const Outcome run = Kavos({"get", "--new"});
  EXPECT_EQ(run.exitCode, kExitNoConnection);
  EXPECT_NE(run.err.find("could not connect to 127.0.0.1:" + std::to_string(port) + ": " +
                         kConnectionRefused),
            std::string::npos)
      << run.err;
}

TEST_F(ConsoleTest, WithoutADownloadFolderNothingIsFetched) {
  StartDevice();
  WriteSettings(emulator_->Port(), false);
  const Outcome run = Kavos({"get", "--new"});
  EXPECT_EQ(run.exitCode, kExitUsage);
  EXPECT_NE(run.err.find("no download folder"), std::string::npos) << run.err;
  EXPECT_TRUE(RegisteredNames().empty());
}

// A stop from outside, as a user or a service manager sends it.
struct Stop {
  const char* name;  // as the stop message names it
  int exitCode;
  std::function<void(const ChildProcess&)> send;
};

#ifdef _WIN32
// Ctrl-C in the child's console. Ctrl-Break and the console's end cannot be sent to a child
// under Wine: test_console_windows.cpp checks what the program makes of them.
void PressCtrlC(const ChildProcess& child) {
  ChildProcess sender(KAVOS_CTRL_C_SENDER, {std::to_string(child.Id())});
  EXPECT_EQ(sender.Wait(), 0) << "Ctrl-C was not sent";
}
const Stop kStops[] = {{"Ctrl-C", 130, PressCtrlC}};
#else
const Stop kStops[] = {
    {"SIGTERM", 143, [](const ChildProcess& child) { child.Signal(SIGTERM); }},
    {"SIGINT", 130, [](const ChildProcess& child) { child.Signal(SIGINT); }},
};
#endif

// A stop in the middle of a large file: the files stored before it stay stored and
// registered, the interrupted one leaves nothing behind, and the exit code says why.
TEST_F(ConsoleTest, AStopDuringALargeFileLeavesNoTrace) {
  WriteDeviceFile("C.BIN", Bytes(1'000'000, 'c'));
  fs::remove(device_ / "B.JPG");
  for (const Stop& stop : kStops) {
    SCOPED_TRACE(stop.name);
    fs::remove_all(downloads_);
    fs::create_directories(downloads_);
    fs::remove(register_);
    StartDevice([](auto& o) { o.faults.delay = 5ms; });  // about 5 s for the large file

    ChildProcess child(KAVOS_CONSOLE_EXECUTABLE, Arguments({"-v", "get", "--all"}));
    const bool midFile = child.ReadUntil(
        [](const std::string& out, const std::string& err) {
          return out.find("A.TXT") != std::string::npos &&
                 err.find("< 20, 1024 bytes") != std::string::npos;
        },
        30s);
    ASSERT_TRUE(midFile) << child.Err();
    stop.send(child);
    const int exitCode = child.Wait();

    EXPECT_EQ(exitCode, stop.exitCode);
    EXPECT_NE(child.Err().find("stopped by " + std::string(stop.name) +
                               "; 1 files stored and registered, none in part"),
              std::string::npos)
        << child.Err();
    EXPECT_EQ(Downloaded(), std::set<std::string>{"A.TXT"});  // no C.BIN, no temporary file
    EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT"}));
  }
}

TEST_F(ConsoleTest, WatchFetchesAtOnceAndEndsWhenStopped) {
  for (const Stop& stop : kStops) {
    SCOPED_TRACE(stop.name);
    fs::remove_all(downloads_);
    fs::create_directories(downloads_);
    fs::remove(register_);
    StartDevice();
    ChildProcess child(KAVOS_CONSOLE_EXECUTABLE, Arguments({"watch", "--every", "1"}));
    ASSERT_TRUE(
        child.ReadUntil([](const std::string& out,
                           const std::string&) { return out.find("B.JPG\n") != std::string::npos; },
                        30s))
        << child.Err();
    ASSERT_TRUE(child.ReadUntil(
        [](const std::string& out, const std::string&) {
          return out.find("next run at ") != std::string::npos;
        },
        30s))
        << child.Out();
    stop.send(child);
    EXPECT_EQ(child.Wait(), stop.exitCode) << child.Err();
    // Every line carries the local time it was written at.
    std::istringstream lines(child.Out());
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(std::regex_search(line, std::regex(R"(^\d\d:\d\d:\d\d \S)"))) << line;
    }
    EXPECT_NE(child.Out().find(" next run at "), std::string::npos) << child.Out();
    EXPECT_EQ(Downloaded(), (std::set<std::string>{"A.TXT", "B.JPG"}));
    EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT", "B.JPG"}));
  }
}

// A Czech name, served from the emulator's UTF-8 folder in code page 1250, is stored under its
// UTF-8 name in the folder that Dir names, although Dir lacks its closing separator; the paths
// printed are the files' paths, and the register keeps the device's bytes.
TEST_F(ConsoleTest, CzechNameGoesIntoTheFolderDirNamesWithoutItsSeparator) {
#ifdef _WIN32
  GTEST_SKIP() << "Linux names (UTF-8) and a terminal; Windows reads names in its ANSI code page, "
                  "which test_windows_files.cpp checks";
#endif
  const std::string czech = "\x9elu\x9dou\xe8k\xfd.txt";  // žluťoučký.txt
  WriteDeviceFile(reinterpret_cast<const char*>(u8"žluťoučký.txt"), "Czech");
  const fs::path folder = temp_ / reinterpret_cast<const char*>(u8"Stažené");
  fs::create_directories(folder);
  StartDevice();
  std::ofstream(settings_, std::ios::binary)
      << "[KAVOS]\r\nip=127.0.0.1\r\nport=" << emulator_->Port() << "\r\nDir=" << folder.string()
      << "\r\n";

  const Outcome run = Kavos({"get", "--all"});

  EXPECT_EQ(run.exitCode, kExitDone) << run.err;
  EXPECT_EQ(run.out, (folder / "A.TXT").string() + "\n" + (folder / "B.JPG").string() + "\n" +
                         (folder / reinterpret_cast<const char*>(u8"žluťoučký.txt")).string() +
                         "\n");
  EXPECT_EQ(ReadFileBytes(folder / reinterpret_cast<const char*>(u8"žluťoučký.txt")), "Czech");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
  EXPECT_FALSE(fs::exists(folder.string() + "A.TXT")) << "nothing beside the folder";
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A.TXT", "B.JPG", czech}));

  ChildProcess onTerminal(KAVOS_CONSOLE_EXECUTABLE, Arguments({"get", "--all"}),
                          ChildProcess::Input::kTerminal);
  EXPECT_EQ(onTerminal.Wait(), kExitDone) << onTerminal.Err();
  EXPECT_NE(onTerminal.Out().find(reinterpret_cast<const char*>(u8"žluťoučký.txt")),
            std::string::npos)
      << onTerminal.Out();
  EXPECT_NE(onTerminal.Out().find("3 of 3 files stored in " + folder.string()), std::string::npos)
      << onTerminal.Out();
}

TEST(ConsoleCommandLine, RefusesWhatItCannotRun) {
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"fetch"},
      {"get"},
      {"get", "--new", "--all"},
      {"get", "--new", "A.TXT"},
      {"list", "--yes"},
      {"delete"},
      {"watch"},
      {"watch", "--every", "0"},
      {"watch", "--every", "1441"},
      {"list", "--port", "70000"},
      {"list", "--host"},
      {"list", "--color"},
      {"test", "A.TXT"},
      {"check", "A.TXT"},
      {"check", "--yes"},
      {"test", "--json"},
      {"-q", "-v", "list"},
      {"help", "fetch"},
      {"help", "get", "list"},
      {"history", "A.TXT"},
      {"history", "--since", "yesterday"},
      {"get", "--new", "--since", "2024-05-01"},
      {"forget"},
      {"forget", "--json", "A.TXT"},
  };
  for (const auto& arguments : refused) {
    const auto parsed = console::ParseCommandLine(arguments);
    const auto* early = std::get_if<console::EarlyExit>(&parsed);
    ASSERT_NE(early, nullptr) << ::testing::PrintToString(arguments);
    EXPECT_EQ(early->exitCode, kExitUsage) << ::testing::PrintToString(arguments);
  }
  // Once a command is known, its own help is the one pointed to.
  const auto misplaced = console::ParseCommandLine({"list", "--all"});
  EXPECT_NE(std::get<console::EarlyExit>(misplaced).text.find("Try 'kavos list --help'."),
            std::string::npos);
  // "help COMMAND" is "COMMAND --help"; "help" alone the general help.
  for (const std::string command :
       {"list", "get", "delete", "test", "watch", "check", "history", "forget"}) {
    const auto asked = console::ParseCommandLine({"help", command});
    const auto flagged = console::ParseCommandLine({command, "--help"});
    EXPECT_EQ(std::get<console::EarlyExit>(asked).text, std::get<console::EarlyExit>(flagged).text);
    EXPECT_EQ(std::get<console::EarlyExit>(asked).exitCode, kExitDone);
  }
  EXPECT_EQ(std::get<console::EarlyExit>(console::ParseCommandLine({"help"})).text,
            std::get<console::EarlyExit>(console::ParseCommandLine({"--help"})).text);

  const auto parsed = console::ParseCommandLine({"-q", "get", "--dir=/x", "--", "-A.TXT"});
  const auto& options = std::get<console::ConsoleOptions>(parsed);
  EXPECT_EQ(options.names, std::vector<std::string>{"-A.TXT"});
  EXPECT_EQ(options.dir, "/x");
  EXPECT_EQ(options.verbosity, console::Verbosity::kQuiet);
}

// kavosw takes --log FILE besides kavos's command line, and names itself where kavos does.
TEST(ConsoleCommandLine, TheWindowlessTwinTakesALogFile) {
  using console::Program;
  const std::vector<std::string> logged = {"--log", "run.log", "get", "--new"};
  const auto console = console::ParseCommandLine(logged, Program::kConsole);
  EXPECT_NE(std::get<console::EarlyExit>(console).text.find("unknown option --log"),
            std::string::npos);

  const auto windowless = console::ParseCommandLine(logged, Program::kWindowless);
  EXPECT_EQ(std::get<console::ConsoleOptions>(windowless).logFile,
            std::filesystem::path("run.log"));
  EXPECT_TRUE(std::get<console::ConsoleOptions>(windowless).newOnly);

  // A usage error goes to the log named before it, and points to kavosw's own help.
  const auto wrong = console::ParseCommandLine({"--log=run.log", "get"}, Program::kWindowless);
  const auto& early = std::get<console::EarlyExit>(wrong);
  EXPECT_EQ(early.exitCode, kExitUsage);
  EXPECT_EQ(early.logFile, std::filesystem::path("run.log"));
  EXPECT_EQ(early.text.rfind("kavosw: ", 0), 0u) << early.text;
  EXPECT_NE(early.text.find("Try 'kavosw get --help'."), std::string::npos) << early.text;

  const auto help = console::ParseCommandLine({"get", "--help"}, Program::kWindowless);
  EXPECT_NE(std::get<console::EarlyExit>(help).text.find(
                "Usage: kavosw get [--json] --new\n   or: kavosw"),
            std::string::npos);
  const auto general = console::ParseCommandLine({"--help"}, Program::kWindowless);
  EXPECT_NE(std::get<console::EarlyExit>(general).text.find("--log FILE"), std::string::npos);
  EXPECT_EQ(std::get<console::EarlyExit>(console::ParseCommandLine({"--help"})).text.find("--log"),
            std::string::npos);
}

}  // namespace
}  // namespace kavos::test

// kavos names every file's end: against scripted devices that skip a delete or a download
// (answering the request with a code that is neither go-ahead nor refusal), the skipped file
// is said, the exit code tells a script that not everything was done, and --json gives one
// object per file asked for; list gives the size each entry gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "console/ConsoleOptions.h"
#include "support/ChildProcess.h"
#include "support/RegisterNames.h"
#include "support/ScriptedDevice.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;
using console::kExitDone;
using console::kExitFailed;
using console::kExitSkipped;
using nlohmann::json;

struct KavosRun {
  int exitCode;
  std::string out;
  std::string err;
};

class ConsoleResults : public ::testing::Test {
 public:
  // Where a downloaded file lies, as kavos names it.
  std::string Path(const std::string& name) const { return (downloads_ / name).string(); }

 protected:
  ConsoleResults() { fs::create_directories(downloads_); }

  // The device's list of a.txt, b.txt and c.txt on a first connection; the operation's own
  // exchange follows on a second.
  static void ScriptList(ScriptedDevice& device) {
    device.Accept().Expect("NS_ALL");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      device.Send(Response(9997, name)).Expect("NS_NEXT");
    }
    device.Send(Response(9998)).Accept();
  }
  static void ScriptDownload(ScriptedDevice& device, const std::string& name) {
    device.Expect("SS_NS").Send(Response(9997)).Expect(name);
    device.Send(Response(1, name)).Expect("SS1").Send(Response(9998));
  }
  static void ScriptDeletion(ScriptedDevice& device, const std::string& name) {
    device.Expect("DL_NS").Send(Response(9997)).Expect(name).Send(Response(9998));
  }

  KavosRun Kavos(ScriptedDevice& device, const std::vector<std::string>& arguments) {
    device.Start();
    std::ofstream(settings_, std::ios::binary)
        << "[KAVOS]\r\nip=127.0.0.1\r\nport=" << device.Port()
        << "\r\nDir=" << (downloads_ / "").string() << "\r\n";
    std::vector<std::string> all = {"--settings", settings_.string(), "--register",
                                    register_.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ChildProcess child(KAVOS_CONSOLE_EXECUTABLE, all);
    const int exitCode = child.Wait();
    device.Received();
    return {exitCode, child.Out(), child.Err()};
  }

  // The names the register holds on disk, in its order.
  std::vector<std::string> RegisteredNames() const { return RegisterNames(register_); }

  TempDir temp_;
  fs::path downloads_ = temp_ / "downloads";
  fs::path settings_ = temp_ / "inici.ini";
  fs::path register_ = temp_ / "downloaded.txt";
};

// The device skips b.txt when asked to send it; a.txt and c.txt come.
void SkipTheSecondDownload(ScriptedDevice& device) { device.Expect("SS_NS").Send(Response(9998)); }

TEST_F(ConsoleResults, ADownloadTheDeviceSkipsIsNamedAndEndsWithItsExitCode) {
  ScriptedDevice device;
  ScriptList(device);
  ScriptDownload(device, "a.txt");
  SkipTheSecondDownload(device);
  ScriptDownload(device, "c.txt");

  const KavosRun run = Kavos(device, {"get", "--all"});

  EXPECT_EQ(run.exitCode, kExitSkipped) << run.err;
  // Standard output keeps the paths of the stored files alone, for a script to open.
  EXPECT_EQ(run.out, Path("a.txt") + "\n" + Path("c.txt") + "\n");
  EXPECT_EQ(run.err, "kavos: the device skipped b.txt: not downloaded\n");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"a.txt", "c.txt"}));
}

TEST_F(ConsoleResults, ADeleteTheDeviceSkipsIsNamedAndEndsWithItsExitCode) {
  ScriptedDevice device;
  ScriptList(device);
  ScriptDeletion(device, "a.txt");
  device.Expect("DL_NS").Send(Response(9998));  // b.txt skipped

  const KavosRun run = Kavos(device, {"delete", "--yes", "a.txt", "b.txt"});

  EXPECT_EQ(run.exitCode, kExitSkipped) << run.err;
  EXPECT_EQ(run.out, "deleted a.txt\n");
  EXPECT_EQ(run.err, "kavos: the device skipped b.txt: not deleted\n");
}

// Quiet, a skip is still said: it is what the exit code stands for.
TEST_F(ConsoleResults, QuietStillNamesTheSkippedFile) {
  ScriptedDevice device;
  ScriptList(device);
  device.Expect("DL_NS").Send(Response(1234));

  const KavosRun run = Kavos(device, {"-q", "delete", "--yes", "b.txt"});

  EXPECT_EQ(run.exitCode, kExitSkipped) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kavos: the device skipped b.txt: not deleted\n");
}

// --json: one object per file asked for, in order, and nothing else on standard output; the
// files the program never came to are there too.
TEST_F(ConsoleResults, JsonGivesEachFilesResult) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::function<void(ScriptedDevice&)> script;  // after the list
    int exitCode;
    std::function<json(const ConsoleResults&)> expected;
  };
  const Case cases[] = {
      {"a download with a skipped file",
       {"get", "--all", "--json"},
       [](ScriptedDevice& d) {
         ScriptDownload(d, "a.txt");
         SkipTheSecondDownload(d);
         ScriptDownload(d, "c.txt");
       },
       kExitSkipped,
       [](const ConsoleResults& t) {
         return json::array(
             {{{"name", "a.txt"}, {"result", "stored"}, {"path", t.Path("a.txt")}, {"bytes", 5}},
              {{"name", "b.txt"}, {"result", "skipped"}, {"code", 9998}},
              {{"name", "c.txt"}, {"result", "stored"}, {"path", t.Path("c.txt")}, {"bytes", 5}}});
       }},
      {"a download that a refusal ends",
       {"get", "--json", "a.txt", "b.txt", "c.txt"},
       [](ScriptedDevice& d) {
         ScriptDownload(d, "a.txt");
         d.Expect("SS_NS").Send(Response(9999, "Soubor zamcen"));
       },
       kExitFailed,
       [](const ConsoleResults& t) {
         return json::array(
             {{{"name", "a.txt"}, {"result", "stored"}, {"path", t.Path("a.txt")}, {"bytes", 5}},
              {{"name", "b.txt"}, {"result", "refused"}, {"message", "Soubor zamcen"}},
              {{"name", "c.txt"}, {"result", "not attempted"}}});
       }},
      {"a delete with a skipped file",
       {"delete", "--yes", "--json", "a.txt", "b.txt"},
       [](ScriptedDevice& d) {
         ScriptDeletion(d, "a.txt");
         d.Expect("DL_NS").Send(Response(9998));
       },
       kExitSkipped,
       [](const ConsoleResults&) {
         return json::array({{{"name", "a.txt"}, {"result", "deleted"}},
                             {{"name", "b.txt"}, {"result", "skipped"}, {"code", 9998}}});
       }},
      {"a delete whose device closes",
       {"delete", "--yes", "--json", "a.txt", "b.txt"},
       [](ScriptedDevice& d) { d.Expect("DL_NS").Close(); },
       kExitFailed,
       [](const ConsoleResults&) {
         return json::array({{{"name", "a.txt"}, {"result", "failed"}, {"message", "(any)"}},
                             {{"name", "b.txt"}, {"result", "not attempted"}}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(downloads_);
    fs::create_directories(downloads_);
    ScriptedDevice device;
    ScriptList(device);
    c.script(device);

    const KavosRun run = Kavos(device, c.arguments);

    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    json parsed;
    ASSERT_NO_THROW(parsed = json::parse(run.out)) << run.out;
    // A failure's words come from the system: present, whatever they say.
    for (json& file : parsed) {
      if (file["result"] == "failed" && file.contains("message")) {
        EXPECT_NE(file["message"], "");
        file["message"] = "(any)";
      }
    }
    EXPECT_EQ(parsed, c.expected(*this)) << run.out;
  }
}

// list --json gives the size in bytes that each entry gives, as get and check read it ("12 B",
// "0 B", digits alone), and null where the entry gives none in bytes; the plain list shows the
// entry's text as it came.
TEST_F(ConsoleResults, ListGivesTheSizeInBytesEachEntryGives) {
  const std::vector<std::string> entries = {"A.TXT      12 B", "B.TXT       0 B", "C.TXT        34",
                                            "D.TXT     12 kB"};
  const auto list = [&](const std::vector<std::string>& arguments) {
    ScriptedDevice device;
    device.Accept().Expect("NS_ALL");
    for (const std::string& entry : entries) device.Send(Response(9997, entry)).Expect("NS_NEXT");
    device.Send(Response(9998));
    return Kavos(device, arguments);
  };

  const KavosRun plain = list({"list"});
  EXPECT_EQ(plain.exitCode, kExitDone) << plain.err;
  EXPECT_EQ(plain.out,
            "A.TXT              12 B  new\n"
            "B.TXT               0 B  empty\n"
            "C.TXT                34  new\n"
            "D.TXT             12 kB  new\n");

  const KavosRun asJson = list({"list", "--json"});
  EXPECT_EQ(asJson.exitCode, kExitDone) << asJson.err;
  EXPECT_EQ(asJson.out,
            "[\n"
            "  {\"name\": \"A.TXT\", \"size\": 12, \"downloaded\": false, \"empty\": false},\n"
            "  {\"name\": \"B.TXT\", \"size\": 0, \"downloaded\": false, \"empty\": true},\n"
            "  {\"name\": \"C.TXT\", \"size\": 34, \"downloaded\": false, \"empty\": false},\n"
            "  {\"name\": \"D.TXT\", \"size\": null, \"downloaded\": false, \"empty\": false}\n"
            "]\n");
}

}  // namespace
}  // namespace kavos::test

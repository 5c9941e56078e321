// Where the window stores a downloaded file: in the folder that Dir names, with or without a
// separator at its end, and, on Linux, under the name the list shows (UTF-8), while the wire
// and the register keep the device's code page 1250 bytes.
#include <QComboBox>
#include <set>

#include "support/FormFixture.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class LocalNamesTest : public FormTest {
 protected:
  // A device that sends `name` as one packet of `bytes` and ends it.
  static void ScriptOneFile(ScriptedDevice& device, const std::string& name,
                            const std::string& bytes) {
    device.Accept().Expect("SS_NS").Send(Response(9997)).Expect(name);
    device.Send(Response(1, bytes)).Expect("SS1").Send(Response(9998));
  }

  // Downloads the entry `entry` from `device` into the folder that `dirText` names.
  TForm1& Download(ScriptedDevice& device, const std::string& dirText, const std::string& entry) {
    device.Start();
    TForm1& window = CreateFormFor(device, "Dir=" + dirText + "\r\n");
    AddEntries({entry.c_str()});
    Mark({0});
    ClickDownload();
    return window;
  }

  static std::set<fs::path> Content(const fs::path& folder) {
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
  }
};

// A Dir edited by hand without its closing separator names the same folder as one chosen in
// the program; the file goes into it, not beside it, and Dir stays as written.
TEST_F(LocalNamesTest, DirWithoutSeparatorIsTheFolderItNames) {
  const fs::path above = dir / "up";
  const fs::path folder = above / "dl";
  fs::create_directories(folder);
  // A leftover of a killed run: removed from the folder itself, not from the one above it.
  for (const fs::path& stale : {folder / ".kavos-old.tmp", above / ".kavos-old.tmp"}) {
    WriteBytes(stale, "x");
    fs::last_write_time(stale, fs::file_time_type::clock::now() - 25h);
  }
  ScriptedDevice device;
  ScriptOneFile(device, "big.bin", "content");

  TForm1& window = Download(device, folder.string(), "big.bin");

  EXPECT_EQ(window.StatusText(), "Všechny označené soubory staženy OK.");
  EXPECT_EQ(ReadBytes(folder / "big.bin"), "content");
  EXPECT_EQ(Content(folder), std::set<fs::path>{"big.bin"});
  EXPECT_EQ(Content(above), (std::set<fs::path>{"dl", ".kavos-old.tmp"}));
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"big.bin"}));
  EXPECT_EQ(Settings(), LoopbackSettings(device.Port(), "Dir=" + folder.string() + "\r\n"));
  EXPECT_EQ(window.Label1->text().toStdString(), folder.string());
}

#ifndef _WIN32
// "žluťoučký.txt" as the device sends it.
const std::string kCzechName = "\x9elu\x9dou\xe8k\xfd.txt";

// On Linux the name goes from code page 1250 to UTF-8, as every Linux program reads names; the
// folder's UTF-8 name stays as it is. The wire and the register keep the device's bytes, so
// "Nestažené" passes the entry over.
TEST_F(LocalNamesTest, CzechNameIsStoredAsTheListShowsItInAFolderNamedStazene) {
  const fs::path folder = dir.path() / fs::path(u8"Stažené");
  fs::create_directory(folder);
  ScriptedDevice device;
  ScriptOneFile(device, kCzechName, "Czech");

  TForm1& window = Download(device, folder.string() + "/", kCzechName + "    5");

  EXPECT_EQ(device.Received(), "SS_NS" + kCzechName + "SS1");
  EXPECT_EQ(window.StatusText(), "Všechny označené soubory staženy OK.");
  EXPECT_EQ(Content(folder), std::set<fs::path>{fs::path(u8"žluťoučký.txt")});
  EXPECT_EQ(ReadBytes(folder / fs::path(u8"žluťoučký.txt")), "Czech");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{kCzechName}));
  ChooseMarking(Marking::kNotDownloaded);
  EXPECT_EQ(Marks(), std::vector<bool>{false});
}

// A byte that code page 1250 leaves undefined gives the name no local form: the store fails
// before anything is written, as Windows fails it, and nothing is registered.
TEST_F(LocalNamesTest, NameWithAnUndefinedByteFailsToStoreCleanly) {
  const std::string name = "a\x81.txt";
  const fs::path folder = dir / "dl";
  fs::create_directory(folder);
  ScriptedDevice device;
  ScriptOneFile(device, name, "never stored");

  TForm1& window = Download(device, folder.string() + "/", name);

  EXPECT_EQ(device.Received(), "SS_NS" + name + "SS1");
  EXPECT_EQ(window.StatusText(), "Connection Error_2");
  EXPECT_TRUE(Content(folder).empty());
  EXPECT_TRUE(RegisteredNames().empty());
}
#endif

}  // namespace
}  // namespace kavos::test

// The download button runs the engine's download (its rules: core/test_engine_download.cpp)
// and the window shows what it reports: the status line, the packet label, the marks; and the
// window's events run at the download's event points.
#include <QDir>
#include <QTimer>

#include "common/ByteFiles.h"
#include "support/DeviceScripts.h"
#include "support/FormFixture.h"
#include "ui/Text.h"

namespace kavos::test {
namespace {

class DownloadTest : public FormTest {
 protected:
  // A window pointed at `device`, downloading into dl/ of the test's folder.
  TForm1& CreateDownloader(ScriptedDevice& device) {
    std::filesystem::create_directory(dir / "dl");
    device.Start();
    return CreateFormFor(device, "Dir=" + (dir / "dl").string() + "/\r\n");
  }
  std::filesystem::path Downloaded(const std::string& name) const { return dir / "dl" / name; }
  std::string File(const std::string& name) const { return ReadBytes(Downloaded(name)); }
  bool Stored(const std::string& name) const { return std::filesystem::exists(Downloaded(name)); }
};

TEST_F(DownloadTest, RepeatedPacketReplacesItsFirstCopy) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt",
             {{Response(1, "one-"), "SS1"},
              {Response(2, "TWO"), "SS1"},
              {Response(2, "two-"), "SS1"},
              {Response(3, "three"), "SS1"},
              {Response(9998), ""}});
  TForm1& window = CreateDownloader(device);
  AddEntries({"a.txt    17"});
  Mark({0});
  ClickDownload();
  EXPECT_EQ(device.Received(), "SS_NSa.txtSS1SS1SS1SS1");
  EXPECT_EQ(File("a.txt"), "one-two-three");
  EXPECT_EQ(window.Label2->text(), "packet:3");
  EXPECT_EQ(window.StatusText(), "Všechny označené soubory staženy OK.");
  // The one check end to end of the register's bytes; other tests compare its names.
  EXPECT_EQ(ReadBytes(dir / "downloaded.txt"), "a.txt\r\n");
  EXPECT_EQ(Marks(), std::vector<bool>({true}));
  EXPECT_FALSE(window.IdTCPClient1.Connected());
}

// With no folder chosen, files go where the window keeps its records (beside the program, or
// per user), in a folder of their own, never into the current folder, which is arbitrary for
// a window started at logon.
TEST_F(DownloadTest, WithoutAChosenFolderFilesGoBesideTheRecords) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{Response(1, "abc"), "SS1"}, {Response(9998), ""}});
  device.Start();
  TempDir elsewhere;
  const QString current = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(FromPath(elsewhere.path())));
  TForm1& window = CreateFormFor(device);
  EXPECT_EQ(window.Label1->text(), "Adresář zatím nevybrán");
  AddEntries({"a.txt"});
  Mark({0});
  ClickDownload();
  QDir::setCurrent(current);

  EXPECT_EQ(window.StatusText(), "Všechny označené soubory staženy OK.");
  EXPECT_EQ(ReadBytes(dir.path() / kFolderWithoutChoiceName / "a.txt"), "abc");
  EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "a.txt"));
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(window.Label1->text(), "Adresář zatím nevybrán");
  EXPECT_EQ(Settings().find("Dir="), std::string::npos);
}

// A click that comes while a run waits runs its handler at the run's next event point, the
// first response; what that does to the run is the engine's (core/test_engine.cpp,
// OperationStartedAtAnEventPointEndsTheRunningOne): the window shows the run's failure.
TEST_F(DownloadTest, ClickDuringARunRunsAtItsEventPoint) {
  ScriptedDevice device;
  device.Accept();
  ScriptFile(device, "a.txt", {{Response(1, "a"), ""}});
  TForm1& window = CreateDownloader(device);
  AddEntries({"a.txt"});
  Mark({0});
  QTimer::singleShot(0, &window, [this] { ClickTest(); });
  ClickDownload();
  EXPECT_EQ(device.Received(), "SS_NS");  // the test ran at the first response
  EXPECT_EQ(window.StatusText(), "Connection Error_2");
}

}  // namespace
}  // namespace kavos::test

// What only Windows does with the local files: "\" separates folders, the root of a drive is
// chosen as "K:\" and stored with a second backslash, 8-bit names are read in the ANSI code
// page, and a file that another program holds open cannot be replaced. Downloads run through
// the engine against a scripted device on 127.0.0.1, in this process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "common/SystemApiWindows.h"

#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "records/DownloadedRegister.h"
#include "records/IniFile.h"
#include "support/EngineFixture.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> EntryNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A handle on a file as another program would hold it, closed with the object.
class HeldFile {
 public:
  HeldFile(const fs::path& file, DWORD access, DWORD sharing)
      : handle_(CreateFileW(file.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) {
      ADD_FAILURE() << "cannot open " << file << ": error " << GetLastError();
    }
  }
  ~HeldFile() { Close(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // The file's content as this handle reads it, from its start.
  std::string Read() const {
    std::string bytes;
    SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
    char chunk[4096];
    DWORD n = 0;
    while (ReadFile(handle_, chunk, sizeof chunk, &n, nullptr) && n > 0) bytes.append(chunk, n);
    return bytes;
  }

  void Close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// How other programs hold a file open: none of them shares its deletion, so none lets the file
// be replaced under it.
struct Holder {
  const char* what;
  DWORD access;
  DWORD sharing;
};
constexpr Holder kHolders[] = {
    {"a viewer that lets others read", GENERIC_READ, FILE_SHARE_READ},
    {"a C runtime reader (fopen, ifstream)", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
    {"an editor that shares nothing", GENERIC_READ | GENERIC_WRITE, 0},
};

TEST(WindowsFiles, ReplacingAFileHeldOpenFailsAndKeepsItWhole) {
  TempDir dir;
  const fs::path target = dir / "target.txt";
  for (const Holder& holder : kHolders) {
    SCOPED_TRACE(holder.what);
    WriteBytes(target, "old content");
    HeldFile held(target, holder.access, holder.sharing);

    try {
      ReplaceFileAtomically(target, "NEW");
      ADD_FAILURE() << "replaced under an open handle";
    } catch (const InOutError& error) {
      // Access denied, or Windows' own code for a sharing violation.
      EXPECT_TRUE(error.code() == kFileAccessDenied || error.code() == ERROR_SHARING_VIOLATION)
          << error.code() << " " << error.what();
    }

    EXPECT_EQ(held.Read(), "old content");
    held.Close();
    EXPECT_EQ(ReadFileBytes(target), "old content");
    EXPECT_EQ(EntryNames(dir.path()), std::set<std::string>{"target.txt"});  // no temporary left
    ReplaceFileAtomically(target, "NEW");  // once the file is let go
    EXPECT_EQ(ReadFileBytes(target), "NEW");
  }
}

// The register keeps a name whose rewrite failed and writes it with the next addition.
TEST(WindowsFiles, RegisterHeldOpenKeepsItsFileAndTheNextAddWritesTheName) {
  TempDir dir;
  const fs::path file = dir / "downloaded.txt";
  WriteBytes(file, "a\r\nb\r\n");
  DownloadedRegister downloaded(file);
  downloaded.Load();
  {
    HeldFile held(file, GENERIC_READ, FILE_SHARE_READ);
    EXPECT_THROW(downloaded.Add("c"), InOutError);
    EXPECT_TRUE(downloaded.IsDownloaded("c"));
    EXPECT_EQ(held.Read(), "a\r\nb\r\n");
  }
  EXPECT_EQ(ReadBytes(file), "a\r\nb\r\n");

  downloaded.Add("d");
  EXPECT_EQ(ReadBytes(file), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(EntryNames(dir.path()),
            (std::set<std::string>{"downloaded.txt", "downloaded.txt.lock"}));
}

TEST(WindowsFiles, SettingsFileHeldOpenRefusesTheWriteNamingThePathAndKeepsItsLines) {
  TempDir dir;
  const fs::path file = dir / "inici.ini";
  const std::string before = "[KAVOS]\r\nip=127.0.0.1\r\nDir=C:\\dl\\\r\n";
  WriteBytes(file, before);
  IniFile ini(file);
  {
    HeldFile held(file, GENERIC_READ, FILE_SHARE_READ);
    try {
      ini.WriteString("KAVOS", "Dir", "D:\\\\");
      ADD_FAILURE() << "no IniWriteError";
    } catch (const IniWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + file.string());
    }
    EXPECT_EQ(ini.ReadString("KAVOS", "Dir", ""), "C:\\dl\\");  // reading goes on meanwhile
  }
  EXPECT_EQ(ReadBytes(file), before);

  // A drive root chosen in the program ends with two backslashes and reads back unchanged.
  ini.WriteString("KAVOS", "Dir", "D:\\\\");
  EXPECT_EQ(ini.ReadString("KAVOS", "Dir", ""), "D:\\\\");
  EXPECT_EQ(ReadBytes(file), "[KAVOS]\r\nip=127.0.0.1\r\nDir=D:\\\\\r\n");
}

// The root of a drive that the test may write in, as "K:\". Either the one the environment
// names in KAVOS_TEST_DRIVE_ROOT (scripts/windows-test.sh gives Wine a drive of its own, because
// Wine does not follow a letter made by DefineDosDevice), or a free letter given to `folder` as
// the "subst" command gives one, removed with the object. Root() is empty when there is neither.
class DriveRoot {
 public:
  explicit DriveRoot(const fs::path& folder) {
    if (const char* given = std::getenv("KAVOS_TEST_DRIVE_ROOT"); given != nullptr && *given) {
      root_ = given;
      return;
    }
    const DWORD used = GetLogicalDrives();
    for (wchar_t letter = L'K'; letter <= L'Y'; ++letter) {
      if ((used & (1u << (letter - L'A'))) != 0) continue;
      device_ = {letter, L':'};
      if (!DefineDosDeviceW(0, device_.c_str(), folder.c_str())) device_.clear();
      break;
    }
    if (device_.empty()) return;
    const DWORD attributes = GetFileAttributesW((device_ + L"\\").c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      root_ = std::string(1, static_cast<char>(device_[0])) + ":\\";
    }
  }
  ~DriveRoot() {
    if (!device_.empty()) DefineDosDeviceW(DDD_REMOVE_DEFINITION, device_.c_str(), nullptr);
  }
  DriveRoot(const DriveRoot&) = delete;
  DriveRoot& operator=(const DriveRoot&) = delete;

  const std::string& Root() const { return root_; }

 private:
  std::wstring device_;
  std::string root_;
};

class WindowsDownload : public EngineTest {
 protected:
  void SetUp() override {
    fs::create_directory(folder);
    state.Downloaded.Load();
  }

  // One whole download of `name` through the engine, stored under `downloadDir`.
  void Download(const std::string& downloadDir, const std::string& name, const std::string& bytes) {
    state.DownloadDir = downloadDir;
    ScriptedDevice device;
    device.Accept().Expect("SS_NS").Send(Response(9997)).Expect(name);
    device.Send(Response(1, bytes)).Expect("SS1").Send(Response(9998));
    PointAt(device);
    list.Clear();
    list.Append(name);
    list.SetMarked(0, true);
    engine.DownloadMarked();
    EXPECT_EQ(device.Received(), "SS_NS" + name + "SS1");
  }

  fs::path folder = dir / "dl";
};

// Every form of the directory text names the folder, with or without a closing separator.
TEST_F(WindowsDownload, StoresUnderEveryFormOfAChosenDirectoryAndReplacesAnOlderFile) {
  const std::string chosen = folder.string();  // C:\...\dl, with backslashes
  ASSERT_NE(chosen.find('\\'), std::string::npos);
  const struct {
    const char* what;
    std::string downloadDir;
  } cases[] = {
      {"chosen in the program: one backslash added", chosen + "\\"},
      {"typed with a closing backslash: two", chosen + "\\\\"},
      {"forward slashes, as a settings file may hold", fs::path(chosen).generic_string() + "/"},
      {"edited by hand without a closing backslash", chosen},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "file" + std::to_string(++round) + ".txt";
    WriteBytes(folder / name, "an older file of the same name, longer than the new one");

    Download(c.downloadDir, name, "fresh " + name);

    EXPECT_EQ(host.Last().kind, StatusKind::kAllDownloaded);
    EXPECT_EQ(ReadBytes(folder / name), "fresh " + name);
    EXPECT_TRUE(state.Downloaded.IsDownloaded(name));
  }
  EXPECT_EQ(RegisteredNames(),
            (std::vector<std::string>{"file1.txt", "file2.txt", "file3.txt", "file4.txt"}));
  EXPECT_EQ(EntryNames(folder),
            (std::set<std::string>{"file1.txt", "file2.txt", "file3.txt", "file4.txt"}));
  EXPECT_FALSE(fs::exists(dir / "dlfile4.txt")) << "nothing beside the folder";
}

// The directory and the names are 8-bit text; Windows reads such text in its ANSI code page
// (1250 on a Czech system), as its ...A functions do: there "Sta\x9Een\xE9" is "Stažené" and
// "p\xF8\xEDklad.txt" is "příklad.txt". The register keeps the device's bytes.
TEST_F(WindowsDownload, DirectoryAndNameInTheCodePageAreReadAsWindowsReadsThem) {
  const auto wide = [](const std::string& bytes) {
    wchar_t text[MAX_PATH];
    const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                           static_cast<int>(bytes.size()), text, MAX_PATH);
    EXPECT_GT(length, 0) << "the ANSI code page " << GetACP() << " lacks these bytes";
    return std::wstring(text, length > 0 ? length : 0);
  };
  const std::string subfolder =
      "Sta\x9E"
      "en\xE9";
  const std::string name = "p\xF8\xEDklad.txt";
  fs::create_directory(folder / wide(subfolder));

  Download(folder.string() + "\\" + subfolder + "\\", name, "Czech");

  EXPECT_EQ(host.Last().kind, StatusKind::kAllDownloaded);
  EXPECT_EQ(ReadBytes(folder / wide(subfolder) / wide(name)), "Czech");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{name}));
}

// The root of a drive, chosen in the program: "K:\" and the appended "\" make "K:\\".
TEST_F(WindowsDownload, StoresInTheRootOfADriveChosenWithTwoBackslashes) {
  DriveRoot drive(folder);
  if (drive.Root().empty()) GTEST_SKIP() << "no drive letter could be given to a folder here";
  const fs::path stored = fs::path(drive.Root()) / "root.bin";
  fs::remove(stored);

  Download(drive.Root() + "\\", "root.bin", "at the root");

  EXPECT_EQ(host.Last().kind, StatusKind::kAllDownloaded);
  EXPECT_EQ(ReadBytes(stored), "at the root");
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"root.bin"}));
  fs::remove(stored);
}

// A download whose file another program holds open fails cleanly: the old file is whole, no
// temporary file is left, and the register does not name it.
TEST_F(WindowsDownload, FileHeldOpenIsNotReplacedAndNotRegistered) {
  WriteBytes(folder / "busy.txt", "old content");
  HeldFile held(folder / "busy.txt", GENERIC_READ, FILE_SHARE_READ);

  Download(folder.string() + "\\", "busy.txt", "new content");

  EXPECT_EQ(host.Last().kind, StatusKind::kConnectionError);
  EXPECT_EQ(host.Last().place, ConnectionErrorPlace::kDownloadingError);
  EXPECT_EQ(held.Read(), "old content");
  held.Close();
  EXPECT_EQ(ReadBytes(folder / "busy.txt"), "old content");
  EXPECT_EQ(EntryNames(folder), std::set<std::string>{"busy.txt"});
  EXPECT_FALSE(state.Downloaded.IsDownloaded("busy.txt"));
  EXPECT_TRUE(RegisteredNames().empty());
  EXPECT_FALSE(client.Connected());
}

}  // namespace
}  // namespace kavos::test

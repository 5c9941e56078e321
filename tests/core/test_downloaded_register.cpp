#include "records/DownloadedRegister.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "common/FileStamp.h"
#include "support/TempDir.h"

namespace kavos {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

class DownloadedRegisterTest : public ::testing::Test {
 protected:
  // Puts `content` at the register path, or removes the file for std::nullopt.
  void SetFile(const std::optional<std::string>& content) const {
    fs::remove(file());
    if (content) std::ofstream(file(), std::ios::binary) << *content;
  }

  std::set<std::string> EntryNames() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.insert(entry.path().filename().string());
    return names;
  }

  fs::path file() const { return dir_ / "downloaded.txt"; }

  test::TempDir temp_;  // removed with everything in it afterwards
  fs::path dir_ = temp_.path();
};

TEST_F(DownloadedRegisterTest, LoadSplitsTheFileIntoNames) {
  struct Case {
    const char* what;
    std::string file;
    Names names;
    Names absent;  // names the register must not hold
  };
  const Case cases[] = {
      {"empty file", "", {}, {""}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}, {"", "a\r", "b\r\n"}},
      {"lone LF", "a\nb\n", {"a", "b"}, {""}},
      {"mixed line ends", "a\nb\r\nc", {"a", "b", "c"}, {}},
      {"no final line end", "a\r\nb", {"a", "b"}, {""}},
      {"empty lines are empty names", "a\r\n\r\nb", {"a", "", "b"}, {}},
      {"a line end alone is one empty name", "\r\n", {""}, {}},
      {"lone CR dropped", "a\rb\r\nc\r", {"ab", "c"}, {"a\rb", "c\r", ""}},
      {"Ctrl-Z at a line start ends the register",
       "a\r\n\x1A"
       "b\r\nc\r\n",
       {"a"},
       {"b", "c"}},
      {"Ctrl-Z as the first byte",
       "\x1A"
       "a\r\n",
       {},
       {"a", ""}},
      {"Ctrl-Z inside a line ends that name only",
       "ab\x1A"
       "cd\r\ne\x1A\r\nf",
       {"ab", "e", "f"},
       {"abcd", "cd"}},
      {"case and blanks count",
       "Name\r\nname\r\nNAME \r\n",
       {"Name", "name", "NAME "},
       {"NAME", "nAme"}},
      {"duplicates kept", "a\r\na\r\n", {"a", "a"}, {}},
      {"any bytes", std::string("\xFF\0z\t\r\n", 6), {std::string("\xFF\0z\t", 4)}, {"\xFF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFile(c.file);
    DownloadedRegister downloaded(file());
    downloaded.Load();
    EXPECT_EQ(downloaded.Names(), c.names);
    EXPECT_EQ(downloaded.Count(), c.names.size());
    for (const std::string& name : c.names) EXPECT_TRUE(downloaded.IsDownloaded(name)) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(downloaded.IsDownloaded(name)) << name;
  }
}

TEST_F(DownloadedRegisterTest, LoadCreatesAMissingFileEmpty) {
  DownloadedRegister downloaded(file());
  downloaded.Load();
  EXPECT_EQ(downloaded.Count(), 0u);
  EXPECT_TRUE(fs::is_regular_file(file()));
  EXPECT_EQ(ReadFileBytes(file()), "");
}

// A reader leaves the folder as it found it: a missing register reads as empty, and an existing
// one is read without its lock file coming into being.
TEST_F(DownloadedRegisterTest, LoadForReadingCreatesNothing) {
  DownloadedRegister downloaded(file());
  downloaded.LoadForReading();
  EXPECT_EQ(downloaded.Count(), 0u);
  EXPECT_TRUE(EntryNames().empty());

  SetFile("a.txt\r\nb.txt\r\n");
  downloaded.LoadForReading();
  EXPECT_EQ(downloaded.Names(), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(EntryNames(), std::set<std::string>{"downloaded.txt"});
}

TEST_F(DownloadedRegisterTest, AddRewritesEveryNameEndedByCrLf) {
  struct Case {
    const char* what;
    std::optional<std::string> before;
    Names added;
    std::string after;
  };
  const Case cases[] = {
      {"LF-only file without a final line end", "a\nb", {"c"}, "a\r\nb\r\nc\r\n"},
      {"missing file", std::nullopt, {"x", "", " y "}, "x\r\n\r\n y \r\n"},
      {"duplicates written back", "a\r\na", {"a"}, "a\r\na\r\na\r\n"},
      {"what Ctrl-Z cut off is gone",
       "a\x1A"
       "junk\r\n\x1A"
       "tail",
       {"b"},
       "a\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFile(c.before);
    DownloadedRegister downloaded(file());
    downloaded.Load();
    for (const std::string& name : c.added) downloaded.Add(name);

    EXPECT_EQ(ReadFileBytes(file()), c.after);
    EXPECT_EQ(EntryNames(), (std::set<std::string>{"downloaded.txt", "downloaded.txt.lock"}));
    DownloadedRegister reloaded(file());
    reloaded.Load();
    EXPECT_EQ(reloaded.Names(), downloaded.Names());
  }
}

TEST_F(DownloadedRegisterTest, ClearForgetsEveryNameButTheNextAddKeepsTheFilesNames) {
  SetFile("a\r\nb\r\n");
  DownloadedRegister downloaded(file());
  downloaded.Load();

  downloaded.Clear();
  EXPECT_EQ(downloaded.Count(), 0u);
  EXPECT_FALSE(downloaded.IsDownloaded("a"));

  downloaded.Add("c");
  EXPECT_EQ(ReadFileBytes(file()), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(downloaded.Names(), (Names{"a", "b", "c"}));
}

// Another program's additions since this register was loaded are kept, and memory learns them.
TEST_F(DownloadedRegisterTest, AddKeepsNamesThatAnotherWriterAdded) {
  SetFile("a\r\n");
  DownloadedRegister window(file());
  DownloadedRegister console(file());
  window.Load();
  console.Load();

  console.Add("b");
  window.Add("b");  // fetched by both before the window knew: registered once
  window.Add("c");

  EXPECT_EQ(ReadFileBytes(file()), "a\r\nb\r\nc\r\n");
  EXPECT_TRUE(window.IsDownloaded("b"));
}

// Another program's additions, a line removed by hand and a missing file all reach memory at
// the next Refresh; names not yet written stay in memory through each of them.
TEST_F(DownloadedRegisterTest, RefreshTakesTheFileAsItNowStands) {
  SetFile("a\r\nb\r\n");
  DownloadedRegister window(file());
  DownloadedRegister console(file());
  window.Load();
  console.Load();

  console.Add("c");
  EXPECT_FALSE(window.IsDownloaded("c"));
  window.Refresh();
  EXPECT_EQ(window.Names(), (Names{"a", "b", "c"}));

  SetFile("b\r\nc\r\n");  // "a" removed by hand
  window.Refresh();
  EXPECT_EQ(window.Names(), (Names{"b", "c"}));

  // A name whose write failed stays in memory, and is written at the next Add.
  fs::remove(file());
  fs::create_directory(file());
  EXPECT_THROW(window.Add("d"), InOutError);
  window.Refresh();  // unreadable: memory stays as it was
  EXPECT_EQ(window.Names(), (Names{"b", "c", "d"}));
  fs::remove(file());
  window.Refresh();  // missing: only the unwritten name
  EXPECT_EQ(window.Names(), (Names{"d"}));
  SetFile("e\r\n");
  window.Refresh();
  EXPECT_EQ(window.Names(), (Names{"e", "d"}));
  window.Add("f");
  EXPECT_EQ(ReadFileBytes(file()), "e\r\nd\r\nf\r\n");
}

// A file replaced at once by another of the same size (as a writer that follows this one
// leaves it) still reads as changed.
TEST_F(DownloadedRegisterTest, RefreshSeesAReplacementOfTheSameSize) {
  SetFile("a\r\n");
  DownloadedRegister window(file());
  window.Load();
  window.Add("b");
  const std::optional<FileStamp> written = StampOf(file());
  ASSERT_TRUE(written);

  ReplaceFileAtomically(file(), "x\r\ny\r\n");
  EXPECT_NE(StampOf(file()), written);
  window.Refresh();
  EXPECT_EQ(window.Names(), (Names{"x", "y"}));
}

// Two processes add names to one register as fast as they can; every name of both must be in
// the file once, which only holds when each rewrite reads the file under the lock. On Windows
// the two writers are threads: a LockFileEx lock belongs to its handle, and each writer opens
// its own, so they exclude each other as two processes do.
TEST_F(DownloadedRegisterTest, TwoProcessesAddingAtOnceLoseNoName) {
  constexpr int kNamesEach = 1500;
  SetFile("");
  const auto addNames = [this](const char* prefix) {
    try {
      DownloadedRegister downloaded(file());
      downloaded.Load();
      for (int i = 0; i < kNamesEach; ++i) downloaded.Add(prefix + std::to_string(i));
      return true;
    } catch (...) {
      return false;
    }
  };
  const char* prefixes[2] = {"first-", "second-"};
#ifdef _WIN32
  bool done[2] = {false, false};
  std::thread second([&] { done[1] = addNames(prefixes[1]); });
  done[0] = addNames(prefixes[0]);
  second.join();
  EXPECT_TRUE(done[0] && done[1]);
#else
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) std::_Exit(addNames(prefixes[child]) ? 0 : 1);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
#endif

  DownloadedRegister reloaded(file());
  reloaded.Load();
  std::multiset<std::string> names(reloaded.Names().begin(), reloaded.Names().end());
  EXPECT_EQ(names.size(), 2u * kNamesEach);
  for (const char* prefix : prefixes) {
    for (int i = 0; i < kNamesEach; ++i) {
      ASSERT_EQ(names.count(prefix + std::to_string(i)), 1u) << prefix << i;
    }
  }
}

// A register file that exists but cannot be read still holds the user's names: it must never
// be replaced by what little is in memory. The symbolic links could be replaced by a rename, so
// only the hold on writing keeps them.
TEST_F(DownloadedRegisterTest, UnreadableFileIsNeverReplaced) {
  fs::create_directory(dir_ / "folder");
  std::ofstream(dir_ / "folder" / "inside", std::ios::binary) << "kept";
  struct Case {
    const char* what;
    fs::path pointee;  // empty: a directory stands at the register's path
  };
  const Case cases[] = {
      {"a directory", ""},
      {"a link to a directory", dir_ / "folder"},
      {"a link to itself", dir_ / "downloaded.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file());
    if (c.pointee.empty()) {
      fs::create_directory(file());
    } else if (!test::MakeSymlink(c.pointee, file())) {
      continue;  // no symbolic links here (MakeSymlink)
    }
    const fs::file_type typeBefore = fs::symlink_status(file()).type();
    DownloadedRegister downloaded(file());

    EXPECT_THROW(downloaded.Load(), InOutError);
    EXPECT_THROW(downloaded.Add("new"), InOutError);
    downloaded.Clear();
    EXPECT_THROW(downloaded.Add("other"), InOutError);

    EXPECT_TRUE(downloaded.IsDownloaded("other"));  // held back in memory, not lost
    EXPECT_EQ(fs::symlink_status(file()).type(), typeBefore);
    if (!c.pointee.empty()) {
      EXPECT_EQ(fs::read_symlink(file()), c.pointee);
    }
    EXPECT_EQ(ReadFileBytes(dir_ / "folder" / "inside"), "kept");
    EXPECT_EQ(EntryNames(),
              (std::set<std::string>{"downloaded.txt", "downloaded.txt.lock", "folder"}));
  }
}

#ifndef _WIN32
// Exit code of the child: 0 when everything held, else the number of the check that failed.
int AddUnderFileSizeLimitThenWithout(const fs::path& file) {
  std::signal(SIGXFSZ, SIG_IGN);
  DownloadedRegister downloaded(file);
  downloaded.Load();
  rlimit fileSize{};
  getrlimit(RLIMIT_FSIZE, &fileSize);
  const rlim_t unlimited = fileSize.rlim_cur;
  fileSize.rlim_cur = 4;
  if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 1;
  try {
    downloaded.Add("c");
    return 2;
  } catch (const InOutError& error) {
    if (error.code() != kDiskFull) return 3;
  }
  if (!downloaded.IsDownloaded("c")) return 4;
  if (ReadFileBytes(file) != "a\r\nb\r\n") return 5;
  fileSize.rlim_cur = unlimited;
  if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 6;
  downloaded.Add("d");
  return 0;
}

#endif

TEST_F(DownloadedRegisterTest, FailedRewriteKeepsTheFileAndTheNextAddWritesTheName) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a file size limit (setrlimit); on Windows the rewrite fails against a "
                  "register held open instead (test_windows_files.cpp)";
#else
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must work on this test's directory
  SetFile("a\r\nb\r\n");

  EXPECT_EXIT(std::_Exit(AddUnderFileSizeLimitThenWithout(file())), ::testing::ExitedWithCode(0),
              "");

  EXPECT_EQ(ReadFileBytes(file()), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(EntryNames(), (std::set<std::string>{"downloaded.txt", "downloaded.txt.lock"}));
#endif
}

TEST_F(DownloadedRegisterTest, CountsPast65535WithoutWrapping) {
  constexpr std::size_t kNames = 70'000;
  std::string text;
  for (std::size_t i = 0; i < kNames; ++i) text += "file" + std::to_string(i) + ".jpg\r\n";
  SetFile(text);

  DownloadedRegister downloaded(file());
  downloaded.Load();
  downloaded.Add("extra.jpg");

  EXPECT_EQ(downloaded.Count(), kNames + 1);
  EXPECT_TRUE(downloaded.IsDownloaded("file65535.jpg"));
  EXPECT_TRUE(downloaded.IsDownloaded("file69999.jpg"));
  EXPECT_FALSE(downloaded.IsDownloaded("file70000.jpg"));
  DownloadedRegister reloaded(file());
  reloaded.Load();
  EXPECT_EQ(reloaded.Count(), kNames + 1);
  EXPECT_EQ(reloaded.Names().back(), "extra.jpg");
}

// Forgetting takes out every line of each name, keeps the rest byte for byte, and keeps a name
// another writer added since this register last read the file.
TEST_F(DownloadedRegisterTest, ForgetTakesTheNamesOutUnderTheLockAndKeepsTheRest) {
  SetFile("a.txt\r\nb.txt\r\na.txt\r\n\x9elu\x9d.txt\r\n");
  DownloadedRegister downloaded(file());
  downloaded.Load();
  DownloadedRegister other(file());
  other.Load();
  other.Add("c.txt");

  EXPECT_EQ(downloaded.Forget({"x.txt", "\x9elu\x9d.txt", "a.txt", "a.txt"}),
            (Names{"\x9elu\x9d.txt", "a.txt"}));
  EXPECT_EQ(ReadFileBytes(file()), "b.txt\r\nc.txt\r\n");
  EXPECT_EQ(downloaded.Names(), (Names{"b.txt", "c.txt"}));
  EXPECT_FALSE(downloaded.IsDownloaded("a.txt"));

  // Nothing of the names there: the file is not written at all.
  const std::optional<FileStamp> before = StampOf(file());
  EXPECT_TRUE(downloaded.Forget({"a.txt"}).empty());
  EXPECT_EQ(StampOf(file()), before);
}

}  // namespace
}  // namespace kavos

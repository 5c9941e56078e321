/*
 * Checks that replacing a file either puts the whole new content at the target or throws
 * InOutError, and that failed reads and temporary file names are told correctly. The fixture tests
 * plant files in a temporary directory, run the call and read the bytes back through
 * ReadFileBytes. Listing the directory before or after the call makes a leftover temporary file
 * show up as an extra name. The disk-full test does its replace in a child process, since the file
 * size limit it sets would otherwise stay with the test program.
 */
#include "common/ByteFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "common/Errors.h"
#include "support/TempDir.h"

namespace kavos {
namespace {

namespace fs = std::filesystem;

class ByteFilesTest : public ::testing::Test {
 protected:
  static void WriteBytes(const fs::path& path, std::string_view bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a test goes on to use it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
  }

  // Lists direct entries only. A set, because directory_iterator promises no order.
  std::set<std::string> EntryNames() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.insert(entry.path().filename().string());
    return names;
  }

  test::TempDir temp_;  // removed with everything in it afterwards
  // Initialised from temp_, so it must stay declared after it.
  fs::path dir_ = temp_.path();
};

std::string BinaryBytes(std::size_t size) {
  std::string bytes(size, '\0');
  // 7 and 256 share no factor, so each run of 256 bytes holds every byte value once, zero and line
  // ends included: index 37 gives 259 % 256 = 3.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

TEST_F(ByteFilesTest, ReplaceLeavesExactlyTheNewBytesAndNothingElse) {
  struct Case {
    const char* what;
    // No value means no file at all, which differs from an existing empty one.
    std::optional<std::string> before;
    std::string after;
  };
  // The 5000 old bytes would show behind "short" if the target were overwritten without being cut.
  const Case cases[] = {
      {"missing target", std::nullopt, "fresh"},
      {"shorter new content", std::string(5000, 'o'), "short"},
      {"longer binary content", "old", BinaryBytes(300 * 1024)},
      {"empty new content", "old", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path target = dir_ / "target";
    // Clears the previous round's target, so the missing-target case holds wherever it stands in
    // the table; removing an absent file is no error.
    fs::remove(target);
    if (c.before) WriteBytes(target, *c.before);

    ReplaceFileAtomically(target, c.after);

    EXPECT_EQ(ReadFileBytes(target), c.after);
    EXPECT_EQ(EntryNames(), std::set<std::string>{"target"});
  }
}

// A reader that opened the old file keeps reading the old bytes whole: the new content arrives
// as a different file, never written into the old one.
TEST_F(ByteFilesTest, ReplaceSwapsInANewFileRatherThanRewritingTheOldOne) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows refuses to replace a file held open; test_windows_files.cpp checks "
                  "that the old file then stays whole";
#endif
  const fs::path target = dir_ / "target";
  WriteBytes(target, "old content");
  // Opened before the replace and read only after it, so the bytes seen below come from the file
  // this stream still holds.
  std::ifstream oldReader(target, std::ios::binary);

  ReplaceFileAtomically(target, "NEW");

  const std::string seenByOldReader{std::istreambuf_iterator<char>(oldReader), {}};
  EXPECT_EQ(seenByOldReader, "old content");
  EXPECT_EQ(ReadFileBytes(target), "NEW");
}

TEST_F(ByteFilesTest, FailedReplaceThrowsAndLeavesNoTemporaryFile) {
  fs::create_directory(dir_ / "directory");
  // A file inside lets the checks below show that the directory was neither replaced nor emptied.
  WriteBytes(dir_ / "directory" / "inside", "kept");
  struct Case {
    const char* what;
    fs::path target;
    int code;
  };
  const Case cases[] = {
      {"target's directory is missing", dir_ / "missing" / "target", kFileNotFound},
      {"a directory stands at the target", dir_ / "directory", kFileAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::set<std::string> entriesBefore = EntryNames();
    try {
      ReplaceFileAtomically(c.target, "bytes");
      // Reached only when nothing was thrown; it records the failure and lets the remaining checks
      // run.
      ADD_FAILURE() << "no InOutError";
    } catch (const InOutError& error) {
      EXPECT_EQ(error.code(), c.code);
    }
    EXPECT_EQ(EntryNames(), entriesBefore);
    EXPECT_EQ(ReadFileBytes(dir_ / "directory" / "inside"), "kept");
  }
}

TEST_F(ByteFilesTest, SymbolicLinkAtTargetIsReplacedAndItsPointeeKept) {
  const fs::path pointee = dir_ / "pointee";
  const fs::path link = dir_ / "link";
  WriteBytes(pointee, "pointee content");
  if (!test::MakeSymlink(pointee, link)) GTEST_SKIP() << "no symbolic links here (MakeSymlink)";

  ReplaceFileAtomically(link, "new");

  // symlink_status looks at the entry itself; following the link would find a regular file even if
  // the link were still there.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
  EXPECT_EQ(ReadFileBytes(link), "new");
  EXPECT_EQ(ReadFileBytes(pointee), "pointee content");
}

#ifndef _WIN32
// Exit code of the child: 0 when the replace failed with "Disk full", else which way it went
// wrong.
int ReplaceWithFileSizeLimit(const fs::path& target, std::string_view bytes, rlim_t limit) {
  // By default this signal kills the process that exceeds the limit. Ignored, it lets the write
  // fail with an error that the replace can report.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit fileSize{};
  getrlimit(RLIMIT_FSIZE, &fileSize);
  // Only the soft limit is lowered, which needs no privilege.
  fileSize.rlim_cur = limit;
  // 3 tells a limit that could not be set from 1, a replace that did not throw, and 2, an error
  // with another code or text.
  if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 3;
  try {
    ReplaceFileAtomically(target, bytes);
    return 1;
  } catch (const InOutError& error) {
    return error.code() == kDiskFull && std::string(error.what()) == "Disk full" ? 0 : 2;
  }
}

// The sizes make the write fail once when the buffer is flushed and once inside fwrite itself.
#endif

TEST_F(ByteFilesTest, DiskFullMidwayThrowsAndKeepsTheOldContent) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit (setrlimit) to run the disk out midway";
#else
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must work on this test's directory
  const fs::path target = dir_ / "target";
  WriteBytes(target, "old content");
  // Both sizes exceed the limit of 8 bytes passed below.
  for (const std::size_t size : {std::size_t{16}, std::size_t{1} << 20}) {
    SCOPED_TRACE(size);
    const std::string bytes = BinaryBytes(size);
    // _Exit ends the child without running the exit handlers and static destructors it inherited
    // from the test program. The empty pattern accepts any error output.
    EXPECT_EXIT(std::_Exit(ReplaceWithFileSizeLimit(target, bytes, 8)),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFileBytes(target), "old content");
    EXPECT_EQ(EntryNames(), std::set<std::string>{"target"});
  }
#endif
}

TEST_F(ByteFilesTest, ReadFailureThrowsInOutError) {
  fs::create_directory(dir_ / "directory");
  struct Case {
    const char* what;
    fs::path path;
    int code;
  };
  // The codes must tell a path that does not exist from one that exists but cannot be read as a
  // file.
  const Case cases[] = {
      {"missing file", dir_ / "missing", kFileNotFound},
      {"a directory", dir_ / "directory", kFileAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReadFileBytes(c.path);
      ADD_FAILURE() << "no InOutError";
    } catch (const InOutError& error) {
      EXPECT_EQ(error.code(), c.code);
    }
  }
}

TEST(ByteFiles, TemporaryFileNamesAreToldApart) {
  struct Case {
    std::string_view name;
    bool temporary;
  };
  // The false cases each break the pattern differently: nothing between prefix and ".tmp", no
  // leading dot, text after the suffix, text before the prefix, and an unrelated name.
  const Case cases[] = {
      {".kavos-0123abcd.tmp", true},   {".kavos-.tmp", false},  // no unique part: never one of ours
      {"kavos-0123abcd.tmp", false},   {".kavos-0123abcd.tmp.txt", false},
      {"x.kavos-0123abcd.tmp", false}, {"downloaded.txt", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTemporaryFileName(c.name), c.temporary) << c.name;
  }
}

}  // namespace
}  // namespace kavos

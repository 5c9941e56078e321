// The order in which a downloaded file and its name reach the disk, read from a
// system-call trace of a real store: the file is renamed into place and its
// directory flushed before the register is replaced, and the register's own
// directory is flushed after that, so after a power cut the register never
// names a file that is not on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/RegisterNames.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

struct Call {
  std::string name;  // fsync, rename, ...
  std::string what;  // the path renamed to, or the path of the descriptor flushed
};

// Reads strace's log: keeps renames (by their target) and fsyncs (by the path
// their descriptor was opened with).
std::vector<Call> ReadTrace(const std::filesystem::path& log) {
  static const std::regex open(R"re(openat\([^,]+, "([^"]+)".*\) = (\d+))re");
  static const std::regex sync(R"re(f(?:data)?sync\((\d+)\) += 0)re");
  static const std::regex rename(
      R"re(rename(?:at2?)?\((?:[^,]+, )?"([^"]+)", (?:[^,]+, )?"([^"]+)")re");
  std::map<std::string, std::string> openPaths;
  std::vector<Call> calls;
  std::ifstream in(log);
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, match, open)) {
      openPaths[match[2]] = match[1];
    } else if (std::regex_search(line, match, sync)) {
      calls.push_back({"fsync", openPaths[match[1]]});
    } else if (std::regex_search(line, match, rename)) {
      calls.push_back({"rename", match[2]});
    }
  }
  return calls;
}

std::ptrdiff_t IndexOf(const std::vector<Call>& calls, const std::string& name,
                       const std::filesystem::path& what) {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name == name && std::filesystem::path(calls[i].what) == what) {
      return static_cast<std::ptrdiff_t>(i);
    }
  }
  return -1;
}

TEST(StoreOrder, FileAndItsFolderReachTheDiskBeforeTheRegisterNamesIt) {
  ASSERT_EQ(std::system("command -v strace >/dev/null"), 0)
      << "strace is needed (scripts/setup.sh installs it)";
  TempDir dir;
  std::filesystem::create_directories(dir / "dl");
  std::filesystem::create_directories(dir / "reg");
  const auto log = dir / "trace.log";
  const std::string command =
      // LeakSanitizer cannot work under ptrace: the sanitizer build's probe runs without it.
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
      "strace -f -qq -e trace=openat,fsync,fdatasync,rename,renameat,renameat2 -o '" +
      log.string() + "' '" KAVOS_STORE_PROBE "' '" + dir.path().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_EQ(ReadBytes(dir / "dl" / "file.bin"), "the file's bytes");
  ASSERT_EQ(RegisterNames(dir / "reg" / "downloaded.txt"), (std::vector<std::string>{"file.bin"}));

  const std::vector<Call> calls = ReadTrace(log);
  const auto fileInPlace = IndexOf(calls, "rename", dir / "dl" / "file.bin");
  const auto fileFolderFlushed = IndexOf(calls, "fsync", dir / "dl");
  // The register is replaced once at its load (created empty) and once for the name.
  std::ptrdiff_t nameRegistered = -1;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name == "rename" &&
        std::filesystem::path(calls[i].what) == dir / "reg" / "downloaded.txt") {
      nameRegistered = static_cast<std::ptrdiff_t>(i);
    }
  }
  std::ptrdiff_t registerFolderFlushed = -1;
  for (std::size_t i = nameRegistered + 1; i < calls.size(); ++i) {
    if (calls[i].name == "fsync" && std::filesystem::path(calls[i].what) == dir / "reg") {
      registerFolderFlushed = static_cast<std::ptrdiff_t>(i);
    }
  }
  ASSERT_GE(fileInPlace, 0);
  EXPECT_LT(fileInPlace, fileFolderFlushed);
  EXPECT_LT(fileFolderFlushed, nameRegistered);
  EXPECT_GT(registerFolderFlushed, nameRegistered);
}

}  // namespace
}  // namespace kavos::test

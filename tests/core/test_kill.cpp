// Local records killed at random moments: a child process keeps replacing a file and is killed
// with SIGKILL after a random few milliseconds. Whatever moment the kill hits, the file must
// hold either what it held before the interrupted replacement or what it holds after it: never
// less, never a torn mix. A kill may leave the replacement's temporary file behind; it must
// carry a name that IsTemporaryFileName recognises, so scans of the folder can leave it out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/ByteFiles.h"
#include "records/DownloadedRegister.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kKills = 20;
constexpr std::uint32_t kSeed = 20240611;
constexpr char kReady = 'R';  // the child is about to start its first replacement
constexpr char kDone = 'D';   // one replacement has returned

// A forked child that runs `work` and reports its progress over a pipe; only plain C++ runs in
// it (no Qt), and it ends with _exit so nothing of the parent's is torn down twice.
class ChildProcess {
 public:
  using Work = std::function<void(const std::function<void(char)>& report)>;

  explicit ChildProcess(const Work& work) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      ::close(fds[0]);
      int code = 0;
      try {
        work([fd = fds[1]](char what) {
          if (::write(fd, &what, 1) != 1) ::_exit(4);
        });
        code = 2;  // the work ended without being killed
      } catch (...) {
        code = 3;
      }
      ::_exit(code);
    }
    ::close(fds[1]);
    reports_ = fds[0];
  }
  ~ChildProcess() {
    if (pid_ > 0) KillAndCountDone();
    ::close(reports_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits (bounded) for the child to report that it is ready.
  bool WaitUntilReady() {
    pollfd readable{reports_, POLLIN, 0};
    char what = 0;
    return ::poll(&readable, 1, 10'000) == 1 && ::read(reports_, &what, 1) == 1 && what == kReady;
  }

  // Kills the child with SIGKILL and returns how many replacements it reported done. Sets
  // `killed` false when the child had ended by itself (an error, or its work ran out).
  int KillAndCountDone(bool* killed = nullptr) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    if (killed) *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    int done = 0;
    char buffer[256];
    ssize_t read;
    // The child is gone, so the pipe ends once its reports are read.
    while ((read = ::read(reports_, buffer, sizeof buffer)) > 0) {
      for (ssize_t i = 0; i < read; ++i) done += buffer[i] == kDone;
    }
    return done;
  }

 private:
  pid_t pid_ = -1;
  int reports_ = -1;
};

// Runs `step(i)` for i = 0, 1, ... in the child, reporting each that returned, until the child
// is killed; bounded in count and in time in case no kill comes.
ChildProcess::Work Repeatedly(const std::function<void(int)>& step) {
  return [step](const std::function<void(char)>& report) {
    report(kReady);
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    for (int i = 0; i < 100'000 && std::chrono::steady_clock::now() < giveUp; ++i) {
      step(i);
      report(kDone);
    }
  };
}

class KillTest : public testing::Test {
 protected:
  // Sleeps a random 0..60 ms, then kills the child; returns the replacements it finished.
  int KillAfterRandomPause(ChildProcess& child) {
    EXPECT_TRUE(child.WaitUntilReady());
    std::this_thread::sleep_for(std::chrono::microseconds(pause_(random_)));
    bool killed = false;
    const int done = child.KillAndCountDone(&killed);
    EXPECT_TRUE(killed) << "the child ended before it was killed";
    return done;
  }

  // Every entry but `keep` must be a temporary file of ReplaceFileAtomically; removes them, so
  // each round starts clean, and returns how many there were.
  int RemoveLeftovers(const std::string& keep) {
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name == keep || name == keep + kLockSuffix) continue;  // the lock file stays
      EXPECT_TRUE(IsTemporaryFileName(name)) << name;
      fs::remove(entry.path());
      ++leftovers;
    }
    return leftovers;
  }

  TempDir dir;
  std::mt19937 random_{kSeed};
  std::uniform_int_distribution<int> pause_{0, 60'000};
};

std::string AddedName(int round, int i) {
  return "kill" + std::to_string(round) + "-" + std::to_string(i) + ".jpg";
}

// The register is loaded once, here; each child inherits it and keeps adding names to it.
// After each kill the file must be, byte for byte, the names before the interrupted addition or
// those after it; then it is put back, so every round starts from the same 65,535 names.
TEST_F(KillTest, RegisterHoldsTheNamesBeforeOrAfterTheInterruptedAddition) {
  const fs::path file = dir / "downloaded.txt";
  std::string before;
  for (int i = 0; i < 65'535; ++i) before += "file" + std::to_string(i) + ".jpg\r\n";
  WriteBytes(file, before);
  DownloadedRegister downloaded(file);
  downloaded.Load();

  int leftovers = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ChildProcess child(
        Repeatedly([&downloaded, round](int i) { downloaded.Add(AddedName(round, i)); }));
    const int done = KillAfterRandomPause(child);

    std::string afterDone = before;
    for (int i = 0; i < done; ++i) afterDone += AddedName(round, i) + "\r\n";
    const std::string afterNext = afterDone + AddedName(round, done) + "\r\n";
    const std::string now = ReadFileBytes(file);
    ASSERT_TRUE(now == afterDone || now == afterNext)
        << now.size() << " bytes after " << done << " additions; expected " << afterDone.size()
        << " or " << afterNext.size();
    leftovers += RemoveLeftovers("downloaded.txt");

    if (round == kKills - 1) {  // and the file loads as those names
      DownloadedRegister reloaded(file);
      reloaded.Load();
      const std::size_t added = reloaded.Count() - downloaded.Count();
      ASSERT_TRUE(added == static_cast<std::size_t>(done) ||
                  added == static_cast<std::size_t>(done) + 1);
      EXPECT_TRUE(std::equal(downloaded.Names().begin(), downloaded.Names().end(),
                             reloaded.Names().begin()));
      for (std::size_t i = 0; i < added; ++i) {
        EXPECT_EQ(reloaded.Names()[downloaded.Count() + i], AddedName(round, static_cast<int>(i)));
      }
    }
    WriteBytes(file, before);
  }
  EXPECT_LE(leftovers, kKills);
}

// The content of the child's i-th replacement in a round: one byte, never zero, repeated; two
// successive contents differ in every byte, so a mix of them, a cut one or one with a hole of
// zeros matches neither.
std::string Content(int round, int i) {
  return std::string(1'000'000, static_cast<char>(1 + (round * 1000 + i) % 250));
}

TEST_F(KillTest, StoredFileIsTheOldOrTheNewContent) {
  const fs::path file = dir / "stored.bin";
  std::string before = "the file before any kill";
  WriteBytes(file, before);

  int leftovers = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ChildProcess child(
        Repeatedly([file, round](int i) { ReplaceFileAtomically(file, Content(round, i)); }));
    const int done = KillAfterRandomPause(child);

    const std::string now = ReadFileBytes(file);
    const std::string older = done == 0 ? before : Content(round, done - 1);
    const bool olderOrNewer = now == older || now == Content(round, done);
    ASSERT_TRUE(olderOrNewer) << now.size() << " bytes after " << done << " replacements";
    before = now;
    leftovers += RemoveLeftovers("stored.bin");
  }
  EXPECT_LE(leftovers, kKills);
}

}  // namespace
}  // namespace kavos::test

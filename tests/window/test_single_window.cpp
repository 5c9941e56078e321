// One window per records folder: in one process through the claim itself, and as a user meets
// it, with the real program started twice from a copy of its own.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

#include "app/SingleWindow.h"
#include "support/EventsUntil.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

TEST(SingleWindow, ASecondClaimAsksTheFirstForwardAndOtherFoldersRunBeside) {
  TempDir records;
  TempDir other;
  auto first = SingleWindow::Claim(records.path());
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->ListeningForTests());
  QSignalSpy forward(first.get(), &SingleWindow::ComeForward);

  EXPECT_EQ(SingleWindow::Claim(records.path()), nullptr);
  EXPECT_TRUE(EventsUntil([&] { return forward.count() == 1; }));

  auto beside = SingleWindow::Claim(other.path());
  ASSERT_TRUE(beside);
  EXPECT_TRUE(beside->ListeningForTests());

  first.reset();  // the window has ended: the folder is free again
  auto after = SingleWindow::Claim(records.path());
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->ListeningForTests());
}

// The program in a folder of its own, where it keeps its records (a portable copy).
class ProgramCopy {
 public:
  ProgramCopy() {
    const std::filesystem::path program = KAVOS_CLIENT_EXECUTABLE;
    executable_ = dir / program.filename().string();
    std::filesystem::copy_file(program, executable_);
    WriteBytes(dir / "inici.ini", "[KAVOS]\r\nip=127.0.0.1\r\nport=9\r\n");
  }
  // Starts the program on the offscreen platform.
  void Start(QProcess& process) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdU16String(executable_.u16string()), {});
  }
  // The window has been made: creating it makes the register.
  bool WindowMade() const { return std::filesystem::exists(dir / "downloaded.txt"); }

  TempDir dir;

 private:
  std::filesystem::path executable_;
};

void Kill(QProcess& process) {
  process.kill();
  process.waitForFinished(10000);
}

TEST(SingleWindow, ASecondStartEndsAtOnceAndAKilledFirstLeavesNothingBehind) {
  ProgramCopy copy;
  QProcess first;
  copy.Start(first);
  ASSERT_TRUE(EventsUntil([&] { return copy.WindowMade(); }, 30000));

  // The first may hold the register open for a moment still, which Windows does not let be
  // removed.
  ASSERT_TRUE(EventsUntil(
      [&] {
        std::error_code held;
        std::filesystem::remove(copy.dir / "downloaded.txt", held);
        return !held;
      },
      10000));
  QProcess second;
  copy.Start(second);
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_FALSE(copy.WindowMade());  // it made no window of its own
  EXPECT_EQ(first.state(), QProcess::Running);

  Kill(first);
  QProcess third;
  copy.Start(third);
  EXPECT_TRUE(EventsUntil([&] { return copy.WindowMade(); }, 30000));
  EXPECT_EQ(third.state(), QProcess::Running);
  Kill(third);
}

}  // namespace
}  // namespace kavos::test

// kavos's words for a failure's cause follow the cause's kind, never its text: the same kind
// reads the same whatever the text, and a text that looks like one of the client's own stays
// as it came under another kind.
#include <gtest/gtest.h>

#include "console/Messages.h"
#include "link/TcpClient.h"
#include "operations/ReasonWords.h"

namespace kavos::console {
namespace {

using namespace std::chrono_literals;

TEST(ConsoleMessages, ACauseIsWordedByItsKind) {
  const Target target{"127.0.0.1", 8080, 5000ms};
  struct Case {
    Reason reason;
    std::string cause;
    std::string words;
  };
  const Case cases[] = {
      {Reason::kSilent, kReadTimedOut, "the device at 127.0.0.1:8080 sent nothing for 5 s"},
      {Reason::kClosedByDevice, kClosedByPeer,
       "the device at 127.0.0.1:8080 closed the connection"},
      {Reason::kResetByDevice, "Connection reset by peer", "Connection reset by peer"},
      {Reason::kConnectTimedOut, kConnectTimedOut, "timed out"},
      {Reason::kClosedMeanwhile, kNotConnected, "the connection was closed"},
      {Reason::kRefusedConnection, "Connection refused", "Connection refused"},
      {Reason::kDiskFull, "Disk full", "Disk full"},
      {Reason::kUnknown, kReadTimedOut, kReadTimedOut},
      {Reason::kUnknown, "", "no answer from the device"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CauseInWords(c.reason, c.cause, target), c.words) << c.cause;
  }
}

// The window and kavos say a read time-out in the same whole seconds, rounded up.
TEST(ConsoleMessages, TheReadTimeOutReadsAsTheWindowSaysIt) {
  for (const auto& [timeout, seconds] :
       {std::pair{5000ms, "5 s"}, std::pair{4500ms, "5 s"}, std::pair{1ms, "1 s"}}) {
    const std::string console =
        CauseInWords(Reason::kSilent, kReadTimedOut, {"127.0.0.1", 8080, timeout});
    Outcome silent;
    silent.Fail(Failure::kConnection, kReadTimedOut);
    silent.reason = Reason::kSilent;
    const std::string window = ReasonWords(
        silent,
        {.device = "127.0.0.1:8080", .folder = "", .registerFile = "", .readTimeout = timeout},
        [](std::string_view bytes) { return std::string(bytes); });
    EXPECT_EQ(console, "the device at 127.0.0.1:8080 sent nothing for " + std::string(seconds));
    EXPECT_EQ(window, "zařízení nic neposlalo " + std::string(seconds) + ", 127.0.0.1:8080");
  }
}

}  // namespace
}  // namespace kavos::console

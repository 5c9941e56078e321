// kavos's words for a failure's cause follow the cause's kind, never its text: the same kind
// reads the same whatever the text, and a text that looks like one of the client's own stays
// as it came under another kind.
#include <gtest/gtest.h>

#include "console/Messages.h"
#include "link/TcpClient.h"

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

}  // namespace
}  // namespace kavos::console

// The two receive routines against a scripted device on loopback, through the
// engine alone.
#include <functional>

#include "support/EngineFixture.h"

namespace kavos::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

class ReceiveTest : public EngineTest {
 protected:
  // The status the last failed receive left.
  ConnectionErrorPlace ErrorPlace() const {
    EXPECT_EQ(host.Last().kind, StatusKind::kConnectionError);
    return host.Last().place;
  }

  // A fresh connection to a device that follows `script` after its accept.
  void ConnectToScript(ScriptedDevice& device, const std::function<void(ScriptedDevice&)>& script) {
    client.Disconnect();
    script(device.Accept());
    ConnectTo(device);
  }
};

// What one receive leaves: whether it completed, and then the code and the payload.
struct Received {
  bool ok;
  uint16_t code = 0;
  std::string payload;  // the text; of a data response, the buffer's first five bytes
};
const Received kFailed{false, 0, ""};

// A text response arrives whole however the device cuts it, and only what it holds is taken:
// what follows is the next response.
TEST_F(ReceiveTest, TextResponsesArriveWholeHoweverTheyAreCut) {
  struct Case {
    const char* what;
    std::function<void(ScriptedDevice&)> script;
    std::vector<Received> receives;
  };
  const Case cases[] = {
      // The pauses are in the devices' time: each piece is read before the next comes.
      {"byte by byte",
       [](ScriptedDevice& d) { d.SendInPieces(Response(9997, "ahoj.txt"), 1, 1s); },
       {{true, 9997, "ahoj.txt"}}},
      // Pauses shorter than the time-out are waited out, though together they outlast it.
      {"across pauses",
       [](ScriptedDevice& d) {
         d.Send("0004").Pause(2s).Send("9998").Pause(2s).Send("ab").Pause(2s).Send("cd");
       },
       {{true, 9998, "abcd"}}},
      {"a header alone", [](ScriptedDevice& d) { d.Send("00009997"); }, {{true, 9997, ""}}},
      {"two responses in one piece",
       [](ScriptedDevice& d) { d.Send(Response(9997, "a.txt") + Response(9998)); },
       {{true, 9997, "a.txt"}, {true, 9998, ""}}},
      {"a close after a whole response",
       [](ScriptedDevice& d) { d.Send(Response(9998, "konec")).Close(); },
       {{true, 9998, "konec"}, kFailed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDevice device;
    ConnectToScript(device, c.script);
    const int eventPointsBefore = host.eventPoints;
    int completed = 0;
    for (const Received& expected : c.receives) {
      state.ResponseText = "old";
      steps.ReceiveText();
      EXPECT_EQ(state.ResponseOk, expected.ok);
      if (!expected.ok) continue;
      ++completed;
      EXPECT_EQ(state.ResponseCode, expected.code);
      EXPECT_EQ(state.ResponseLength, expected.payload.size());
      EXPECT_EQ(state.ResponseText, expected.payload);
    }
    // The host's events run once per whole response.
    EXPECT_EQ(host.eventPoints - eventPointsBefore, completed);
  }
}

// A silent device fails the text receive: "Connection Error_5", connection closed,
// and a value the receive did not reach keeps what it held.
TEST_F(ReceiveTest, SilencePastTheTimeOutFailsTheTextReceive) {
  ScriptedDevice device;
  device.Accept().Send("00059997");  // and then nothing
  ConnectTo(device);
  state.ResponseText = "before";
  steps.ReceiveText();
  EXPECT_FALSE(state.ResponseOk);
  EXPECT_EQ(state.ResponseLength, 5);
  EXPECT_EQ(state.ResponseCode, 9997);
  EXPECT_EQ(state.ResponseText, "before");
  EXPECT_EQ(ErrorPlace(), ConnectionErrorPlace::kTextReceiveError);
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(host.eventPoints, 0);
}

TEST_F(ReceiveTest, HeaderFieldForms) {
  struct Case {
    std::string header;
    bool ok;
    uint16_t length;
  };
  const Case cases[] = {
      {"  129997", true, 12},
      {"+0129997", true, 12},
      {"$00C9997", true, 12},
      {"0x0C9997", true, 12},
      {"12\0\0"
       "9997"s,
       true, 12},
      {"12  9997", false, 0},
      {"1.209997", false, 0},
      {"    9997", false, 0},
      {"\0"
       "0129997"s,
       false, 0},
  };
  for (const Case& c : cases) {
    ScriptedDevice device;
    device.Accept().Send(c.header + std::string(c.ok ? c.length : 0, 'p'));
    ConnectTo(device);
    steps.ReceiveText();
    EXPECT_EQ(state.ResponseOk, c.ok) << c.header;
    if (c.ok) {
      EXPECT_EQ(state.ResponseLength, c.length) << c.header;
    }
    client.Disconnect();
  }
}

// A data response fills the buffer from its start and leaves the rest as it was. One that
// fails (a header the client cannot read, a payload longer than the buffer) writes nothing
// into the buffer, keeps the connection, and is consumed whole, so the next response is read
// where it really starts.
TEST_F(ReceiveTest, DataResponsesFillTheBufferOrFailKeepingTheStreamInStep) {
  struct Case {
    const char* what;
    std::string sent;
    std::vector<Received> receives;
  };
  const Case cases[] = {
      {"a packet, then one of length 0",
       Response(1, "xyz") + Response(2),
       {{true, 1, "xyz.."}, {true, 2, "xyz.."}}},
      {"an unreadable header", "00x10001"s + Response(3, "ok"), {kFailed, {true, 3, "ok..."}}},
      {"a payload over the buffer",
       Response(1, std::string(kReceiveBufferSize + 1, 'B')) + Response(2, "next"),
       {kFailed, {true, 2, "next."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDevice device;
    ConnectToScript(device, [&](ScriptedDevice& d) { d.Send(c.sent); });
    state.ReceiveBuffer.fill('.');
    for (const Received& expected : c.receives) {
      steps.ReceiveData();
      EXPECT_EQ(state.ResponseOk, expected.ok);
      if (expected.ok) {
        EXPECT_EQ(state.ResponseCode, expected.code);
      } else {
        EXPECT_EQ(ErrorPlace(), ConnectionErrorPlace::kDataReceiveError);
        EXPECT_TRUE(client.Connected());
      }
      EXPECT_EQ(std::string(state.ReceiveBuffer.data(), 5),
                expected.ok ? expected.payload : ".....");
    }
  }
}

}  // namespace
}  // namespace kavos::test

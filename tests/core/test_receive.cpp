// The two receive routines against a scripted device on loopback, through the
// engine alone.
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
};

TEST_F(ReceiveTest, TextResponseByteByByte) {
  ScriptedDevice device;
  device.Accept().SendInPieces(Response(9997, "ahoj.txt"), 1, 5ms);
  ConnectTo(device);
  steps.ReceiveText();
  EXPECT_TRUE(state.ResponseOk);
  EXPECT_EQ(state.ResponseCode, 9997);
  EXPECT_EQ(state.ResponseLength, 8);
  EXPECT_EQ(state.ResponseText, "ahoj.txt");
  EXPECT_EQ(host.eventPoints, 1);  // the host's events run once the response is whole
}

// Pauses shorter than the time-out are waited out; each brings a fresh wait.
TEST_F(ReceiveTest, ResponseSplitAcrossPausesShorterThanTheTimeOut) {
  ScriptedDevice device;
  device.Accept().Send("0004").Pause(100ms).Send("9998").Pause(100ms).Send("ab").Pause(100ms).Send(
      "cd");
  ConnectTo(device);
  steps.ReceiveText();
  EXPECT_TRUE(state.ResponseOk);
  EXPECT_EQ(state.ResponseText, "abcd");
}

TEST_F(ReceiveTest, HeaderAloneIsACompleteResponse) {
  ScriptedDevice device;
  device.Accept().Send("00009997");
  ConnectTo(device);
  state.ResponseText = "old";
  steps.ReceiveText();
  EXPECT_TRUE(state.ResponseOk);
  EXPECT_EQ(state.ResponseText, "");
}

// A silent device fails the text receive: "Connection Error_5", connection closed,
// and a value the receive did not reach keeps what it held.
TEST_F(ReceiveTest, SilencePastTheTimeOutFailsTheTextReceive) {
  ScriptedDevice device;
  device.Accept().Send("00059997").Pause(900ms);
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

TEST_F(ReceiveTest, DeviceClosingAfterACompleteResponse) {
  ScriptedDevice device;
  device.Accept().Send(Response(9998, "konec")).Close();
  ConnectTo(device);
  steps.ReceiveText();
  EXPECT_TRUE(state.ResponseOk);
  EXPECT_EQ(state.ResponseText, "konec");
  steps.ReceiveText();
  EXPECT_FALSE(state.ResponseOk);
}

TEST_F(ReceiveTest, ExtraBytesAreTheNextResponse) {
  ScriptedDevice device;
  device.Accept().Send(Response(9997, "a.txt") + Response(9998));
  ConnectTo(device);
  steps.ReceiveText();
  EXPECT_EQ(state.ResponseText, "a.txt");
  steps.ReceiveText();
  EXPECT_TRUE(state.ResponseOk);
  EXPECT_EQ(state.ResponseCode, 9998);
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

TEST_F(ReceiveTest, DataResponseFillsTheBufferFromItsStart) {
  ScriptedDevice device;
  device.Accept().Send(Response(1, "xyz") + Response(2));
  ConnectTo(device);
  state.ReceiveBuffer.fill('.');
  steps.ReceiveData();
  EXPECT_TRUE(state.ResponseOk);
  EXPECT_EQ(std::string(state.ReceiveBuffer.data(), 5), "xyz..");
  steps.ReceiveData();  // length 0 leaves the buffer unchanged
  EXPECT_TRUE(state.ResponseOk);
  EXPECT_EQ(state.ResponseCode, 2);
  EXPECT_EQ(std::string(state.ReceiveBuffer.data(), 5), "xyz..");
}

// A failed data receive leaves the connection open; a rejected header has been
// consumed, and what follows it is read as the next response.
TEST_F(ReceiveTest, RejectedDataHeaderKeepsTheConnection) {
  ScriptedDevice device;
  device.Accept().Send(
      "00x1"
      "0001" +
      Response(3, "ok"));
  ConnectTo(device);
  steps.ReceiveData();
  EXPECT_FALSE(state.ResponseOk);
  EXPECT_EQ(ErrorPlace(), ConnectionErrorPlace::kDataReceiveError);
  EXPECT_TRUE(client.Connected());
  steps.ReceiveData();
  EXPECT_TRUE(state.ResponseOk);
  EXPECT_EQ(state.ResponseCode, 3);
}

// A data response longer than the buffer fails without writing past it, and
// its payload is dropped so the stream stays in step.
TEST_F(ReceiveTest, OversizedDataResponseIsDroppedWhole) {
  const std::string big(kReceiveBufferSize + 1, 'B');
  ScriptedDevice device;
  device.Accept().Send(Response(1, big) + Response(2, "next"));
  ConnectTo(device);
  state.ReceiveBuffer.fill('.');
  steps.ReceiveData();
  EXPECT_FALSE(state.ResponseOk);
  EXPECT_EQ(ErrorPlace(), ConnectionErrorPlace::kDataReceiveError);
  EXPECT_EQ(std::string(state.ReceiveBuffer.data(), 4), "....");
  steps.ReceiveData();
  EXPECT_TRUE(state.ResponseOk);
  EXPECT_EQ(state.ResponseCode, 2);
  EXPECT_EQ(std::string(state.ReceiveBuffer.data(), 4), "next");
}

}  // namespace
}  // namespace kavos::test

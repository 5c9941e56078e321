// The wire trace: its text gives back every byte, its lines record a real exchange as the
// client read it, and the emulator's replay reads them back into the same bytes.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "emulator/Recording.h"
#include "link/ResponseReader.h"
#include "link/TraceText.h"
#include "link/TracedConnection.h"
#include "link/WireTrace.h"
#include "support/ScriptedDevice.h"
#include "support/TraceEvents.h"

namespace kavos {
namespace {

using namespace std::chrono_literals;
using emulator::RecordedStep;
using test::RawHeader;
using test::Response;
using test::ScriptedDevice;

TEST(TraceText, EveryByteComesBackAndTextReadsAsText) {
  std::string everyByte;
  for (int value = 0; value < 256; ++value) everyByte += static_cast<char>(value);
  struct Case {
    std::string bytes;
    std::string text;  // empty: not checked, only the way back
  };
  const Case cases[] = {
      {"NS_ALL", "NS_ALL"},
      {"say \"hi\" \\ bye", "say \\\"hi\\\" \\\\ bye"},
      {"\r\n\t\x7F", "\\x0D\\x0A\\x09\\x7F"},
      {"\xC8\xE1st \x9Ailo.txt", "Část šilo.txt"},  // code page 1250 letters stand as letters
      {"\x81\x83\x88\x90\x98", "\\x81\\x83\\x88\\x90\\x98"},  // undefined in the code page
      {std::string("a\0b", 3), "a\\x00b"},
      {everyByte, ""},
  };
  for (const Case& c : cases) {
    const std::string text = TraceEscaped(c.bytes);
    if (!c.text.empty()) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(TraceBytes(text), c.bytes) << text;
  }
  for (const char* bad : {"\\q", "a\"b", "\\x4", "\\"}) {
    EXPECT_THROW(TraceBytes(bad), TraceTextError) << bad;
  }
}

// A device whose answers cover every kind of line: a text, a long data packet, a header the
// client cannot read, a silence, and a close in the middle of a payload (whose bytes the
// client never takes: a read hands over all it asks for or nothing).
TEST(WireTrace, RecordsAnExchangeAsTheClientReadItAndReadsBackIntoTheSameBytes) {
  const std::string packet(100, 'x');
  const std::string unreadable = RawHeader("#005", "0002");
  ScriptedDevice device;
  device.Accept().Expect("NS_ALL").Send(Response(9997, "a.txt \xE8"));
  device.Expect("SS1").Send(Response(1, packet)).Send(unreadable);
  device.Expect("SS0").SilentUntilTimeOut();
  device.Expect("SS1").Send(Response(2, "abc").substr(0, 10)).Close();
  device.Start();

  TcpClient client;
  client.Host = "127.0.0.1";
  client.Port = device.Port();
  client.SetClockForTests(test::ScriptedTime::Instance());  // the silence costs no real wait
  std::ostringstream out;
  WireTrace trace(out, /*wholeData=*/false);
  TracedConnection traced(client);
  traced.SetTrace(&trace);
  ResponseState state;

  traced.Connect(1s);
  traced.Write("NS_ALL");
  ReadTextResponse(traced, state);
  traced.Write("SS1");
  ReadDataResponse(traced, state);
  EXPECT_ANY_THROW(ReadDataResponse(traced, state));  // the unreadable header
  traced.Write("SS0");
  EXPECT_ANY_THROW(ReadDataResponse(traced, state));  // nothing comes: the read times out
  traced.Write("SS1");
  EXPECT_ANY_THROW(ReadDataResponse(traced, state));  // the device closes within the payload
  traced.Disconnect();
  device.Received();

  const std::string port = std::to_string(device.Port());
  EXPECT_TRUE(std::regex_search(out.str(), std::regex(R"(^ *0\.\d{3} connect 127\.0\.0\.1:)" +
                                                      port + R"( at \d{4}-\d\d-\d\d )")))
      << out.str();
  const std::vector<std::string> expected = {
      "connect",
      "connected",
      "> \"NS_ALL\"",
      "< \"00079997\" code 9997 length 7 \"a.txt č\"",
      "> \"SS1\"",
      "< \"01000001\" packet 1 length 100 \"" + std::string(32, 'x') + "\" +68 bytes",
      "< \"#0050002\" unreadable header",
      "> \"SS0\"",
      "! read failed: Read timed out.",
      "> \"SS1\"",
      "< \"00030002\" packet 2 length 3 \"\" incomplete",
      "! read failed: Connection Closed Gracefully.",
  };
  EXPECT_EQ(test::TraceEvents(out.str()), expected);

  std::istringstream in(out.str());
  const emulator::Recording recording = emulator::ReadRecording(in);
  ASSERT_EQ(recording.connections.size(), 1u);
  EXPECT_EQ(recording.shortenedResponses, 1);
  using Kind = RecordedStep::Kind;
  const std::vector<std::pair<Kind, std::string>> steps = {
      {Kind::kRequest, "NS_ALL"},
      {Kind::kResponse, Response(9997, "a.txt \xE8")},
      {Kind::kRequest, "SS1"},
      {Kind::kResponse, Response(1, std::string(32, 'x') + std::string(68, '\0'))},
      {Kind::kResponse, unreadable},
      {Kind::kRequest, "SS0"},
      {Kind::kSilence, ""},
      {Kind::kRequest, "SS1"},
      {Kind::kResponse, Response(2, "abc").substr(0, 8)},  // the client took the header alone
      {Kind::kDeviceClose, ""},
  };
  ASSERT_EQ(recording.connections[0].steps.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(recording.connections[0].steps[i].kind, steps[i].first) << i;
    EXPECT_EQ(recording.connections[0].steps[i].bytes, steps[i].second) << i;
  }
}

TEST(WireTrace, AReplayRefusesATraceItCannotReadNamingTheLine) {
  for (const char* trace :
       {"   0.001 > \"NS_ALL\"\n",  // no connection
        "   0.000 connect x:1\n   0.001 connected\n   0.002 > \"NS\n",
        "   0.000 connect x:1\n   0.001 connected\n   0.002 < \"\\q\"\n", "   0.000 what\n"}) {
    std::istringstream in(trace);
    try {
      emulator::ReadRecording(in);
      ADD_FAILURE() << "read: " << trace;
    } catch (const emulator::RecordingError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with("line ")) << error.what();
    }
  }
}

}  // namespace
}  // namespace kavos

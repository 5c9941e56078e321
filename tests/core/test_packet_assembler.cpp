// The packet rules of one file's transfer, as a table: responses in, verdicts
// and the file's bytes out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "operations/PacketAssembler.h"

namespace kavos {
namespace {

using Verdict = PacketVerdict;

// A data response that arrived (a code and its payload), or a failed read.
struct Event {
  std::optional<uint16_t> code;
  std::string payload;
};
Event Packet(uint16_t code, std::string payload = "") { return {code, std::move(payload)}; }
const Event kFailedRead{std::nullopt, ""};

struct Case {
  const char* name;
  std::vector<Event> events;
  std::vector<Verdict> verdicts;
  std::string file;  // the buffer's bytes once the events are taken
};

TEST(PacketAssembler, Rules) {
  using enum PacketVerdict;
  const Case cases[] = {
      {"in order",
       {Packet(1, "ab"), Packet(2, "cd"), Packet(9998, "ignored")},
       {kTaken, kTaken, kFileEnd},
       "abcd"},
      {"repeat replaces its first copy, at its own length",
       {Packet(1, "one-"), Packet(2, "TWO"), Packet(2, "two-"), Packet(3, "three")},
       {kTaken, kTaken, kTaken, kTaken},
       "one-two-three"},
      {"a repeat may repeat again",
       {Packet(1, "a"), Packet(1, "bb"), Packet(1, "c")},
       {kTaken, kTaken, kTaken},
       "c"},
      {"packet 0 while 1 is expected goes to offset 0",
       {Packet(0, "zero"), Packet(0, "z"), Packet(1, "one")},
       {kTaken, kTaken, kTaken},
       "zone"},
      {"a skipped number fails", {Packet(1, "a"), Packet(3, "c")}, {kTaken, kFailed}, "a"},
      {"an older packet fails",
       {Packet(1, "a"), Packet(2, "b"), Packet(1, "a")},
       {kTaken, kTaken, kFailed},
       "ab"},
      {"the error code fails", {Packet(1, "a"), Packet(9999, "why")}, {kTaken, kFailed}, "a"},
      {"an empty packet still counts", {Packet(1), Packet(2, "b")}, {kTaken, kTaken}, "b"},
      {"9997 is an ordinary number", {Packet(9997, "x")}, {kFailed}, ""},
      {"the fourth failed read fails, packets between give nothing back",
       {kFailedRead, Packet(1, "a"), kFailedRead, Packet(2, "b"), kFailedRead, kFailedRead},
       {kAskAgain, kTaken, kAskAgain, kTaken, kAskAgain, kFailed},
       "ab"},
      {"an end at once is an empty file", {Packet(9998)}, {kFileEnd}, ""},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(64, '#');
    uint32_t length = 17;  // what the previous file left
    PacketAssembler file(buffer, length);
    std::vector<Verdict> verdicts;
    for (const Event& event : c.events) {
      verdicts.push_back(event.code ? file.Take(*event.code, event.payload) : file.FailedRead());
    }
    EXPECT_EQ(verdicts, c.verdicts) << c.name;
    EXPECT_EQ(std::string(buffer.data(), length), c.file) << c.name;
  }
}

TEST(PacketAssembler, PacketNumber9997IsTakenWhenExpected) {
  std::vector<char> buffer(10000);
  uint32_t length = 0;
  PacketAssembler file(buffer, length);
  for (uint16_t packet = 1; packet <= 9997; ++packet) {
    ASSERT_EQ(file.Take(packet, "x"), PacketVerdict::kTaken) << packet;
  }
  EXPECT_EQ(file.Take(9998, ""), PacketVerdict::kFileEnd);
  EXPECT_EQ(length, 9997u);
}

// A file never grows past the buffer: the packet that would overflow it fails
// the file and writes nothing.
TEST(PacketAssembler, FileBeyondTheBufferFails) {
  std::vector<char> buffer(5, '#');
  uint32_t length = 0;
  PacketAssembler file(buffer, length);
  EXPECT_EQ(file.Take(1, "abc"), PacketVerdict::kTaken);
  EXPECT_EQ(file.Take(2, "de"), PacketVerdict::kTaken);
  EXPECT_EQ(file.Take(3, "f"), PacketVerdict::kFailed);
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), "abcde");
  EXPECT_EQ(length, 5u);
}

}  // namespace
}  // namespace kavos

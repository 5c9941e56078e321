// Acknowledging at once, against a device that writes each response's header and its payload
// apart with Nagle's algorithm on (the emulator's --split-writes): the payload leaves only once
// the header is acknowledged, so a client that delays its acknowledgements waits about 40 ms
// (Linux) to 200 ms (Windows) on every response of the stop-and-wait exchange.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "asio/connect.hpp"
#include "asio/io_context.hpp"
#include "link/ImmediateAcknowledgement.h"
#include "support/EmulatorUnderTest.h"
#include "support/EngineFixture.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// 200 responses of each exchange. With a delayed acknowledgement on each, a run would take at
// least 200 x 40 ms = 8 s on Linux (40 s on Windows); a bound of 3 s leaves a wide margin for
// a slow, shared machine. This is a functional bound, not a measure of speed (bench/ measures
// split against whole writes as ratios): it fails only when acknowledgements wait.
constexpr int kResponses = 200;
constexpr auto kBound = 3s;
constexpr std::size_t kPacketSize = 100;

// Whether this system takes the setting at all; Wine refuses it, and there the delay the
// system adds cannot be helped.
bool SystemAcknowledgesAtOnce(uint16_t port) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::address_v4::loopback(), port});
  const bool taken = AcknowledgeAtOnce(socket);
  socket.close();
  return taken;
}

class SplitWrites : public EngineTest {
 protected:
  void Serve() {
    device_ = std::make_unique<EmulatorUnderTest>(folder_.path(), [](emulator::EmulatorOptions& o) {
      o.splitWrites = true;
      o.packetSize = kPacketSize;
    });
    client.Host = "127.0.0.1";
    client.Port = device_->Port();
    state.DownloadDir = (dir / "").string();
  }

  TempDir folder_;
  std::unique_ptr<EmulatorUnderTest> device_;
};

TEST_F(SplitWrites, DownloadTakesNoDelayedAcknowledgementPerPacket) {
  std::string bytes(kResponses * kPacketSize, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
  WriteBytes(folder_ / "BIG.DAT", bytes);
  Serve();
  if (!SystemAcknowledgesAtOnce(device_->Port())) GTEST_SKIP() << "the system refuses it";
  Fill({"BIG.DAT"}, {0});

  const auto start = Clock::now();
  const Outcome outcome = engine.DownloadMarked();
  const auto took = Clock::now() - start;

  ASSERT_TRUE(outcome.ok()) << outcome.cause;
  EXPECT_EQ(ReadBytes(dir / "BIG.DAT"), bytes);
  EXPECT_LT(took, kBound) << "took " << std::chrono::duration<double>(took).count() << " s";
}

TEST_F(SplitWrites, ListTakesNoDelayedAcknowledgementPerEntry) {
  for (int i = 0; i < kResponses; ++i)
    WriteBytes(folder_ / ("F" + std::to_string(i) + ".TXT"), "x");
  Serve();
  if (!SystemAcknowledgesAtOnce(device_->Port())) GTEST_SKIP() << "the system refuses it";

  const auto start = Clock::now();
  const Outcome outcome = engine.ReadList();
  const auto took = Clock::now() - start;

  ASSERT_TRUE(outcome.ok()) << outcome.cause;
  EXPECT_EQ(outcome.entriesListed, static_cast<std::size_t>(kResponses));
  EXPECT_LT(took, kBound) << "took " << std::chrono::duration<double>(took).count() << " s";
}

}  // namespace
}  // namespace kavos::test

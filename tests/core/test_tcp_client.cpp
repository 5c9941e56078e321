#include <gtest/gtest.h>

#include <functional>

#include "asio/ip/tcp.hpp"
#include "common/Errors.h"
#include "link/TcpClient.h"
#include "support/ReadString.h"
#include "support/ScriptedDevice.h"

namespace kavos {
namespace {

using namespace std::chrono_literals;
using test::FullBacklogListener;
using test::ReadString;
using test::ScriptedDevice;
using test::ScriptedTime;
using test::UnusedLoopbackPort;

// Points the client at `port` of 127.0.0.1, with the programs' read time-out; a silent scripted
// device costs no real wait, as the client waits by the devices' time.
void Aim(TcpClient& client, uint16_t port) {
  client.Host = "127.0.0.1";
  client.Port = port;
  client.SetClockForTests(ScriptedTime::Instance());
}

// The kind of the TcpError that `step` throws; kOther, with a failure, when it throws none.
TcpFailure KindThrownBy(const std::function<void()>& step) {
  try {
    step();
  } catch (const TcpError& error) {
    return error.kind();
  }
  ADD_FAILURE() << "no TcpError";
  return TcpFailure::kOther;
}

// A clock whose time passes only when the client waits, a whole stretch at once.
class LeapingClock : public WaitClock {
 public:
  Clock::time_point Now() override { return Clock::time_point() + passed; }
  void RunFor(asio::io_context& io, Clock::duration span) override {
    io.poll();
    passed += span;
  }
  Clock::duration passed{};
};

TEST(TcpClient, LocalhostInAnyCaseIsLoopback) {
  for (const char* host : {"localhost", "LOCALHOST", "LocalHost"}) {
    ScriptedDevice device;
    device.Accept().Send("hi");
    device.Start();
    TcpClient client;
    client.Host = host;
    client.Port = device.Port();
    client.Connect(1s);
    EXPECT_EQ(ReadString(client, 2), "hi") << host;
    client.Disconnect();
  }
}

TEST(TcpClient, SecondConnectFailsAndKeepsTheOpenConnection) {
  ScriptedDevice device;
  device.Accept().Expect("ab");
  device.Start();
  TcpClient client;
  Aim(client, device.Port());
  client.Connect(1s);
  try {
    client.Connect(1s);
    FAIL();
  } catch (const TcpError& error) {
    EXPECT_STREQ(error.what(), "Already connected.");
  }
  EXPECT_TRUE(client.Connected());
  client.Write("ab");
  client.Disconnect();
  client.Disconnect();  // a second disconnect does nothing
  EXPECT_EQ(device.Received(), "ab");
}

TEST(TcpClient, RefusedConnectLeavesNoConnection) {
  uint16_t unusedPort = UnusedLoopbackPort();
  TcpClient client;
  Aim(client, unusedPort);
  EXPECT_THROW(client.Connect(1s), TcpError);
  EXPECT_FALSE(client.Connected());
}

// In real time: whether a connect to a full queue is refused or left hanging is the system's.
TEST(TcpClient, ConnectTimesOutAgainstAFullBacklog) {
  FullBacklogListener listener;
  TcpClient client;
  Aim(client, listener.Port());
  client.SetClockForTests(SteadyWaitClock());
  auto started = std::chrono::steady_clock::now();
  // Not refused, on every platform.
  EXPECT_EQ(KindThrownBy([&] { client.Connect(200ms); }), TcpFailure::kConnectTimedOut);
  EXPECT_FALSE(client.Connected());
  EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
}

TEST(TcpClient, WriteWithoutConnectionFails) {
  TcpClient client;
  EXPECT_THROW(client.Write("x"), TcpError);
}

// Each failure carries its kind, so a program words it by the kind rather than by its text: a
// device that ends the stream and one that resets the connection are told apart, though both
// closed it, and only the first has the client's own text.
TEST(TcpClient, EachFailureCarriesItsKind) {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::address_v4::loopback(), 0});
  TcpClient client;
  Aim(client, acceptor.local_endpoint().port());
  client.ReadTimeout = 50ms;
  char byte = 0;
  auto read = [&] { client.ReadExact(&byte, 1); };
  // Connects (the system accepts into the backlog) and hands over the device's end.
  auto connect = [&] {
    client.Connect(1s);
    asio::ip::tcp::socket peer(io);
    acceptor.accept(peer);
    return peer;
  };

  EXPECT_EQ(KindThrownBy(read), TcpFailure::kNotConnected);
  const asio::ip::tcp::socket silent = connect();  // open, and sending nothing
  EXPECT_EQ(KindThrownBy(read), TcpFailure::kReadTimedOut);
  EXPECT_EQ(KindThrownBy([&] { client.Connect(1s); }), TcpFailure::kAlreadyConnected);
  client.Disconnect();

  connect().shutdown(asio::socket_base::shutdown_both);
  EXPECT_EQ(KindThrownBy(read), TcpFailure::kClosedByPeer);

#ifndef _WIN32  // Wine ends an abortive close in order, as if the device had closed
  asio::ip::tcp::socket reset = connect();
  reset.set_option(asio::socket_base::linger(true, 0));
  reset.close();
  try {
    read();
    ADD_FAILURE() << "read";
  } catch (const TcpError& error) {
    EXPECT_EQ(error.kind(), TcpFailure::kResetByPeer);
    EXPECT_STRNE(error.what(), kClosedByPeer);  // the system's words for it
  }
#endif

  const uint16_t unusedPort = UnusedLoopbackPort();
  Aim(client, unusedPort);
  // Windows tries a refused connect again for about a second before it gives up.
  EXPECT_EQ(KindThrownBy([&] { client.Connect(5s); }), TcpFailure::kRefused);
}

// Bytes that arrived before a failed read stay for the next read; a read that
// stored bytes satisfy needs no open connection; a connect empties the store.
TEST(TcpClient, StoreOfUnreadBytesSurvivesFailuresUntilTheNextConnect) {
  ScriptedDevice device;
  device.Accept().Send("abc").Hold().Send("def").Close().Accept().Send("xy");
  device.Start();
  TcpClient client;
  Aim(client, device.Port());
  client.Connect(1s);
  char five[5] = {'-', '-', '-', '-', '-'};
  EXPECT_THROW(client.ReadExact(five, 5), TcpError);  // silence past the time-out
  EXPECT_EQ(std::string(five, 5), "-----");           // nothing written on failure
  device.Release();
  EXPECT_EQ(ReadString(client, 5), "abcde");
  EXPECT_THROW(ReadString(client, 2), TcpError);  // the device closed after "f"
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(ReadString(client, 1), "f");  // stored, no connection needed
  client.Connect(1s);
  EXPECT_EQ(ReadString(client, 2), "xy");
  client.Disconnect();
}

// The read time-out is the client's clock's: an hour of silence passes without the real hour.
TEST(TcpClient, WaitsAreTimedByItsClock) {
  ScriptedDevice device;
  device.Accept().Hold().Send("ab");
  device.Start();
  TcpClient client;
  Aim(client, device.Port());
  LeapingClock clock;
  client.SetClockForTests(clock);
  client.ReadTimeout = std::chrono::hours(1);
  client.Connect(1s);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(KindThrownBy([&] { ReadString(client, 2); }), TcpFailure::kReadTimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_GE(clock.passed, std::chrono::hours(1));
  device.Release();
  client.Disconnect();
}

// Each wait that brings data starts a fresh time-out, so a slow but steady
// device is read whole: the pieces take half as long again as one time-out,
// each gap well within it (in the devices' time: the test does not wait them out).
TEST(TcpClient, EachWaitHasItsOwnTimeOut) {
  ScriptedDevice device;
  device.Accept().SendInPieces("012345678901", 2, 300ms);
  device.Start();
  TcpClient client;
  Aim(client, device.Port());
  client.ReadTimeout = 1s;
  client.Connect(1s);
  EXPECT_EQ(ReadString(client, 12), "012345678901");
  client.Disconnect();
}

// The host of a waiting client: counts its turns.
class CountingHost : public WaitingHost {
 public:
  void WhileWaiting() noexcept override { ++turns; }
  int turns = 0;
};

// A waiting host takes turns all through a silent read and a connect to a full backlog, and
// the time-outs still end them as before; the read that follows the silence takes its bytes.
// In real time: the host's turns are real stretches of kWaitTurn.
TEST(TcpClient, WaitingHostTakesTurnsAllThroughEachWait) {
  ScriptedDevice device;
  device.Accept().Hold().Send("ab");
  device.Start();
  TcpClient client;
  Aim(client, device.Port());
  client.SetClockForTests(SteadyWaitClock());
  client.ReadTimeout = 300ms;
  CountingHost host;
  client.SetWaitingHost(&host);
  client.Connect(1s);
  EXPECT_EQ(KindThrownBy([&] { ReadString(client, 2); }), TcpFailure::kReadTimedOut);
  EXPECT_GE(host.turns, 5);  // about one each kWaitTurn of the 300 ms
  device.Release();
  EXPECT_EQ(ReadString(client, 2), "ab");
  client.Disconnect();

  FullBacklogListener listener;
  client.Port = listener.Port();
  host.turns = 0;
  EXPECT_EQ(KindThrownBy([&] { client.Connect(200ms); }), TcpFailure::kConnectTimedOut);
  EXPECT_GE(host.turns, 3);
  EXPECT_FALSE(client.Connected());
}

}  // namespace
}  // namespace kavos

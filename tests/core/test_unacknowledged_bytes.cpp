// What the device's side has not yet acknowledged, as the system tells it: bytes that a peer
// which reads nothing has no room for stay unacknowledged, and are acknowledged once it reads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "asio/io_context.hpp"
#include "asio/read.hpp"
#include "asio/write.hpp"
#include "link/UnacknowledgedBytes.h"

namespace kavos {
namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;

TEST(UnacknowledgedBytes, StayUntilThePeerHasRoomForThem) {
  asio::io_context io;
  const tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
  tcp::acceptor listener(io, loopback.protocol());
  // A receive window far smaller than what the client writes; the accepted socket inherits it.
  listener.set_option(asio::socket_base::receive_buffer_size(1024));
  listener.bind(loopback);
  listener.listen(1);
  tcp::socket client(io);
  client.connect(listener.local_endpoint());
  tcp::socket peer = listener.accept();

  const std::optional<std::size_t> idle = UnacknowledgedBytes(client);
  if (!idle) GTEST_SKIP() << "this system does not tell what is unacknowledged";
  EXPECT_EQ(*idle, 0u);

  const std::string bytes(8000, 'x');  // within the client's own send buffer
  asio::write(client, asio::buffer(bytes));
  EXPECT_GT(UnacknowledgedBytes(client).value_or(0), 0u);

  std::string read(bytes.size(), '\0');
  asio::read(peer, asio::buffer(read));
  // Bounded: the acknowledgements follow the reads within a few round trips on loopback.
  const auto giveUp = std::chrono::steady_clock::now() + 5s;
  while (UnacknowledgedBytes(client).value_or(0) > 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(UnacknowledgedBytes(client), std::optional<std::size_t>(0));
}

}  // namespace
}  // namespace kavos

// A listening TCP socket on 127.0.0.1, on a port the system picks: the one way
// the tests' scripted device and the benchmarks' device open for the client.
#pragma once

#include <cstdint>

namespace kavos::test {

// Returns the listening socket and sets `port`. Throws std::runtime_error when
// no socket can listen on 127.0.0.1.
int ListenOnLoopback(int backlog, uint16_t& port);

}  // namespace kavos::test

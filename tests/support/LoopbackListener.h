// A listening TCP socket on 127.0.0.1, on a port the system picks, as a plain POSIX
// descriptor: the benchmarks' device serves on it, next to a floor written on plain sockets.
// The tests' devices (ScriptedDevice.h) listen through Asio and run on Windows as well.
#pragma once

#include <cstdint>

namespace kavos::test {

// Returns the listening socket and sets `port`. Throws std::runtime_error when
// no socket can listen on 127.0.0.1.
int ListenOnLoopback(int backlog, uint16_t& port);

}  // namespace kavos::test

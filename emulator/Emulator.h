// An emulator running in this process on a thread of its own, for tests and
// tools: construct it, read Port(), and destroy it (or Stop()) to end it.
#pragma once

#include <cstdint>
#include <ostream>
#include <thread>

#include "asio/io_context.hpp"
#include "emulator/EmulatorOptions.h"
#include "emulator/Log.h"
#include "emulator/Server.h"

namespace kavos::emulator {

class Emulator {
 public:
  // Listens before returning (port 0 in `options` picks a free port) and
  // serves from then on. Log lines go to `log` when it is not null.
  explicit Emulator(const EmulatorOptions& options, std::ostream* log = nullptr);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  uint16_t Port() const { return server_.Port(); }

  // Closes the listener and any connection and waits for the thread. Every
  // operation of the emulator is asynchronous, so this takes no longer than
  // one handler. Safe to call more than once.
  void Stop();

 private:
  asio::io_context io_;
  Log log_;
  Server server_;
  std::thread thread_;
};

}  // namespace kavos::emulator

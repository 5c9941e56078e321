/*
 * Runs the server's event loop on its own thread, from construction until Stop.
 */
#include "emulator/Emulator.h"

#include "asio/post.hpp"

namespace kavos::emulator {

Emulator::Emulator(const EmulatorOptions& options, std::ostream* log)
    : log_(log, options.verbose), server_(io_, options, log_) {
  server_.Start();
  thread_ = std::thread([this] { io_.run(); });
}

Emulator::~Emulator() { Stop(); }

void Emulator::Stop() {
  if (!thread_.joinable()) return;
  // Posted, so that the server is stopped on the thread that runs its handlers; joining before
  // this could wait forever.
  asio::post(io_, [this] { server_.Stop(); });
  thread_.join();
}

}  // namespace kavos::emulator

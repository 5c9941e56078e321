// The listener: accepts one connection at a time and hands it to a FolderSession (or, replaying a
// recording, to a ReplaySession); when the session ends, the next connection is accepted.
// Connections that come meanwhile wait in the listen queue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "asio/io_context.hpp"
#include "asio/ip/tcp.hpp"
#include "emulator/EmulatorOptions.h"
#include "emulator/Faults.h"
#include "emulator/Folder.h"
#include "emulator/Log.h"
#include "emulator/Recording.h"
#include "emulator/ServedConnection.h"

namespace kavos::emulator {

class Server {
 public:
  // Binds and listens at once, so Port() is known on return; throws
  // asio::system_error when the address cannot be used, and RecordingError when the
  // recording to replay cannot be read. Accepting begins
  // with Start().
  Server(asio::io_context& io, const EmulatorOptions& options, Log& log);
  ~Server();

  uint16_t Port() const { return port_; }

  void Start();
  // Closes the listener and the current connection. Everything pending then
  // completes at once, so the io_context's run() returns. Call it on the
  // io_context's thread (post it there from another).
  void Stop();

 private:
  void Accept();
  std::shared_ptr<ServedConnection> Serve(asio::ip::tcp::socket socket);

  asio::io_context& io_;
  asio::ip::tcp::acceptor acceptor_;
  uint16_t port_ = 0;
  Log& log_;
  // What connections are served from: a folder (with faults), or a recording to replay.
  std::optional<Folder> folder_;
  Faults faults_;
  std::optional<Recording> recording_;
  std::size_t packetSize_;
  std::chrono::milliseconds nameGap_;
  bool splitWrites_;
  std::shared_ptr<ServedConnection> session_;
  int connections_ = 0;
  bool stopped_ = false;
};

}  // namespace kavos::emulator

/*
 * Turns accepted sockets into sessions, one after another. The constructor settles what will be
 * served before it touches the network, so an unreadable recording throws before a port is taken.
 * After that a cycle runs on the io_context: an accept produces a session, and the session's end
 * callback arms the next accept, so an accept and a live session never wait side by side. A stop
 * sets a flag that both callbacks test, which breaks the cycle.
 */
#include "emulator/Server.h"

#include "common/SystemText.h"
#include "emulator/FolderSession.h"
#include "emulator/ReplaySession.h"

namespace kavos::emulator {

Server::Server(asio::io_context& io, const EmulatorOptions& options, Log& log)
    : io_(io),
      acceptor_(io),
      log_(log),
      faults_(options.faults),
      packetSize_(options.packetSize),
      nameGap_(options.nameGap),
      splitWrites_(options.splitWrites) {
  // Exactly one of folder_ and recording_ gets a value here; Serve() relies on that when it
  // dereferences folder_.
  if (options.replay.empty()) {
    folder_.emplace(options.folder, log);
  } else {
    recording_ = ReadRecording(options.replay);
    if (recording_->shortenedResponses > 0) {
      log_.Warning("the trace keeps the start of " +
                   std::to_string(recording_->shortenedResponses) +
                   " data responses alone: their other bytes are replayed as zero bytes (a trace "
                   "written with --trace-data has them whole)");
    }
  }
  const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(options.address), options.port);
  acceptor_.open(endpoint.protocol());
  // A restarted emulator can take its port again at once.
  acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen();
  // Read back from the socket because port 0 in the options lets the system choose one.
  port_ = acceptor_.local_endpoint().port();
  if (options.faults.faultRate > 0) {
    log_.Note("random faults at rate " + std::to_string(options.faults.faultRate) + ", seed " +
              std::to_string(faults_.Seed()));
  }
}

Server::~Server() = default;

void Server::Start() { Accept(); }

void Server::Accept() {
  acceptor_.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
    if (stopped_) return;
    if (error) {
      // A connection that failed while waiting in the queue: go on with the next.
      log_.Warning("accept failed: " + SystemText(error));
      Accept();
      return;
    }
    session_ = Serve(std::move(socket));
    session_->Start();
  });
}

std::shared_ptr<ServedConnection> Server::Serve(asio::ip::tcp::socket socket) {
  const int number = ++connections_;
  auto onEnd = [this] {
    // Runs inside the ending session, which its handler keeps alive.
    session_.reset();
    if (!stopped_) Accept();
  };
  if (recording_) {
    const auto& recorded = recording_->connections;
    // Numbers start at 1 and indexes at 0: with two recorded connections, the third client has
    // number 3 and index 2, and so gets null.
    const auto index = static_cast<std::size_t>(number - 1);
    return std::make_shared<ReplaySession>(std::move(socket), number,
                                           index < recorded.size() ? &recorded[index] : nullptr,
                                           log_, onEnd);
  }
  return std::make_shared<FolderSession>(
      std::move(socket), number,
      FolderSessionContext{*folder_, faults_, log_, packetSize_, nameGap_, splitWrites_}, onEnd);
}

void Server::Stop() {
  if (stopped_) return;
  // Set before anything is closed: the cancelled accept and the session's end callback both check
  // it, and would otherwise accept again.
  stopped_ = true;
  asio::error_code ignored;
  acceptor_.close(ignored);
  // Held here: the session's end clears session_ while it still runs.
  if (std::shared_ptr<ServedConnection> session = std::move(session_)) session->Stop();
}

}  // namespace kavos::emulator

#include "link/TcpClient.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "asio/connect.hpp"
#include "asio/ip/address_v4.hpp"
#include "asio/read.hpp"
#include "asio/write.hpp"
#include "common/Errors.h"
#include "common/SystemText.h"
#include "link/ImmediateAcknowledgement.h"
#include "link/UnacknowledgedBytes.h"

namespace kavos {
namespace {

bool IsLocalhost(std::string_view host) {
  constexpr std::string_view kLocalhost = "localhost";
  return host.size() == kLocalhost.size() &&
         std::equal(host.begin(), host.end(), kLocalhost.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The kind of a socket error, for a program that words it.
TcpFailure FailureOf(const asio::error_code& error) {
  if (error == asio::error::connection_refused) return TcpFailure::kRefused;
  if (error == asio::error::connection_reset || error == asio::error::broken_pipe ||
      error == asio::error::connection_aborted) {
    return TcpFailure::kResetByPeer;
  }
  return TcpFailure::kOther;
}

}  // namespace

TcpClient::TcpClient() : socket_(io_) {}

TcpClient::~TcpClient() { Disconnect(); }

bool TcpClient::Connected() const { return socket_.is_open(); }

asio::ip::tcp::endpoint TcpClient::Resolve() {
  auto port = static_cast<uint16_t>(Port);
  if (IsLocalhost(Host)) return {asio::ip::address_v4::loopback(), port};
  asio::error_code error;
  asio::ip::address_v4 address = asio::ip::make_address_v4(Host, error);
  if (!error) return {address, port};

  // Resolved on the resolver's own thread, so a waiting host gets its turns meanwhile.
  asio::ip::tcp::resolver resolver(io_);
  asio::ip::tcp::resolver::results_type results;
  resolver.async_resolve(
      asio::ip::tcp::v4(), Host, std::to_string(port),
      [&](const asio::error_code& resolved, asio::ip::tcp::resolver::results_type found) {
        error = resolved;
        results = std::move(found);
      });
  Run(std::nullopt);
  if (error || results.empty())
    throw TcpError("Cannot resolve host " + Host, TcpFailure::kHostNotFound);
  return *results.begin();
}

// Runs the io_context until the pending operation completes, or until `timeout` passes: the
// operation is then cancelled and false returned. The socket stays open either way, so a
// timed-out read can be retried. With a waiting host the run is cut into turns of kWaitTurn,
// and the host is called between them. The deadline and each stretch are the clock's
// (WaitClock.h): by the steady clock, unless a test gave another.
bool TcpClient::Run(std::optional<std::chrono::milliseconds> timeout) {
  using Clock = WaitClock::Clock;
  io_.restart();
  if (!timeout && waitingHost_ == nullptr) {
    io_.run();
    return true;
  }
  const std::optional<Clock::time_point> deadline =
      timeout ? std::optional(clock_->Now() + *timeout) : std::nullopt;
  for (;;) {
    Clock::duration turn = kWaitTurn;
    if (deadline) {
      const Clock::duration left = *deadline - clock_->Now();
      if (left <= Clock::duration::zero()) break;
      if (waitingHost_ == nullptr || left < turn) turn = left;
    }
    clock_->RunFor(io_, turn);
    if (io_.stopped()) return true;
    if (waitingHost_ != nullptr) waitingHost_->WhileWaiting();
  }
  // A host's turn may have outlasted the deadline (Windows runs a window's move in a loop of
  // its own): what came meanwhile still counts.
  io_.poll();
  if (io_.stopped()) return true;
  asio::error_code ignored;
  socket_.cancel(ignored);
  io_.run();
  return false;
}

void TcpClient::Connect(std::chrono::milliseconds timeout) {
  if (Connected()) throw TcpError("Already connected.", TcpFailure::kAlreadyConnected);
  storeBegin_ = storeEnd_ = 0;
  receivedSinceWrite_ = false;
  asio::ip::tcp::endpoint endpoint = Resolve();

  asio::error_code result = asio::error::would_block;
  socket_.async_connect(endpoint, [&result](const asio::error_code& error) { result = error; });
  if (!Run(timeout)) {
    Disconnect();
    throw TcpError(kConnectTimedOut, TcpFailure::kConnectTimedOut);
  }
  if (result) {
    Disconnect();
    throw TcpError(SystemText(result), FailureOf(result));
  }
  // Each command in a segment of its own, sent as it is written. Where the system refuses, Nagle's
  // algorithm holds back only a write that follows one not yet acknowledged, which a download
  // does not make where the system tells (LastWriteAcknowledged).
  asio::error_code ignored;
  socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
  // A refusal leaves the connection as it was.
  acknowledgingAtOnce_ = acknowledgement_ == Acknowledgement::kAtOnce && AcknowledgeAtOnce(socket_);
  announcedOpen_ = true;
  if (openChanged_) openChanged_(true);
}

void TcpClient::Disconnect() {
  if (!socket_.is_open()) return;
  asio::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  acknowledgingAtOnce_ = false;
  // A connect that failed closes a socket that was never announced as open.
  if (std::exchange(announcedOpen_, false) && openChanged_) openChanged_(false);
}

void TcpClient::Write(std::string_view bytes) {
  if (!Connected()) throw TcpError(kNotConnected, TcpFailure::kNotConnected);
  if (bytes.empty()) return;
  receivedSinceWrite_ = false;
  asio::error_code error;
  asio::write(socket_, asio::buffer(bytes.data(), bytes.size()), error);
  if (error) throw TcpError(SystemText(error), FailureOf(error));
}

bool TcpClient::LastWriteAcknowledged() {
  if (!Connected()) return true;
  const std::optional<std::size_t> outstanding = UnacknowledgedBytes(socket_);
  return !outstanding || *outstanding == 0;
}

void TcpClient::ReserveStore(std::size_t room) {
  if (store_.size() - storeEnd_ >= room) return;
  // Move the unread bytes to the front, then grow only if that is not enough.
  if (Stored() > 0) std::memmove(store_.data(), store_.data() + storeBegin_, Stored());
  storeEnd_ -= storeBegin_;
  storeBegin_ = 0;
  if (store_.size() - storeEnd_ < room) store_.resize(storeEnd_ + room);
}

void TcpClient::ReceiveSome() {
  if (!Connected()) throw TcpError(kNotConnected, TcpFailure::kNotConnected);
  constexpr std::size_t kChunk = 64 * 1024;
  ReserveStore(kChunk);
  // Bytes came since the last write, so this wait is inside a response (its header came, its
  // payload not yet): the device may hold the rest back until it has our acknowledgement, which
  // arming sends at once (ImmediateAcknowledgement.h). A wait for a response's start follows a
  // write, whose segment carries the acknowledgement anyway.
  if (acknowledgingAtOnce_ && receivedSinceWrite_) RearmAcknowledgeAtOnce(socket_);

  asio::error_code result = asio::error::would_block;
  std::size_t received = 0;
  socket_.async_read_some(asio::buffer(store_.data() + storeEnd_, store_.size() - storeEnd_),
                          [&](const asio::error_code& error, std::size_t n) {
                            result = error;
                            received = n;
                          });
  bool completed = Run(ReadTimeout);
  storeEnd_ += received;
  if (received > 0) receivedSinceWrite_ = true;
  if (!completed) throw TcpError(kReadTimedOut, TcpFailure::kReadTimedOut);
  if (result == asio::error::eof) {
    // The peer has closed: no further byte can come, and a write must fail.
    // What arrived before stays stored for the reads that it can satisfy.
    Disconnect();
    throw TcpError(kClosedByPeer, TcpFailure::kClosedByPeer);
  }
  if (result) {
    Disconnect();
    throw TcpError(SystemText(result), FailureOf(result));
  }
}

void TcpClient::ReadExact(char* dest, std::size_t n) {
  if (n == 0) return;
  while (Stored() < n) ReceiveSome();
  std::memcpy(dest, store_.data() + storeBegin_, n);
  storeBegin_ += n;
  if (storeBegin_ == storeEnd_) storeBegin_ = storeEnd_ = 0;
}

}  // namespace kavos

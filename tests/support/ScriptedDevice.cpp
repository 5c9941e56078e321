#include "support/ScriptedDevice.h"

#include <algorithm>
#include <cstdio>

#include "asio/io_context.hpp"
#include "asio/ip/address_v4.hpp"
#include "asio/ip/tcp.hpp"
#include "asio/write.hpp"
#include "link/ImmediateAcknowledgement.h"

namespace kavos::test {
namespace {

using asio::ip::tcp;

// No step waits longer than this for the client: a broken test ends, never hangs.
constexpr std::chrono::milliseconds kStepLimit{15000};
// Waits run in slices of this length, so a device being destroyed stops waiting at once.
constexpr std::chrono::milliseconds kSlice{20};

// Throws asio::system_error (a std::runtime_error) when no socket can listen on 127.0.0.1.
tcp::acceptor ListenOnLoopback(asio::io_context& io, int backlog) {
  const tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
  tcp::acceptor acceptor(io, loopback.protocol());
  acceptor.bind(loopback);
  acceptor.listen(backlog);
  return acceptor;
}

}  // namespace

struct ScriptedDevice::Sockets {
  asio::io_context io;
  tcp::acceptor listener{ListenOnLoopback(io, 8)};
  tcp::socket connection{io};
};

struct FullBacklogListener::Sockets {
  asio::io_context io;
  tcp::acceptor listener{ListenOnLoopback(io, 0)};
  std::vector<tcp::socket> fillers;
  int connected = 0;
};

std::string Response(int code, const std::string& payload) {
  char header[9];
  std::snprintf(header, sizeof header, "%04d%04d", static_cast<int>(payload.size()), code);
  return std::string(header, 8) + payload;
}

std::string RawHeader(const std::string& lengthField, const std::string& codeField) {
  return lengthField + codeField;
}

uint16_t UnusedLoopbackPort() {
  asio::io_context io;
  return ListenOnLoopback(io, 1).local_endpoint().port();  // closed on return
}

ScriptedDevice::ScriptedDevice() : sockets_(std::make_unique<Sockets>()) {
  port_ = sockets_->listener.local_endpoint().port();
  ScriptedTime::Instance().Add(*this);
}

ScriptedDevice::~ScriptedDevice() {
  stopping_ = true;
  {
    std::lock_guard lock(mutex_);  // a hold between its check and its wait sees the notice
  }
  released_.notify_all();
  if (thread_.joinable()) thread_.join();
  ScriptedTime::Instance().Remove(*this);
}

// An operation that has not completed when the wait ends is cancelled, and its handler has run
// before this returns, so nothing refers to the caller's variables afterwards.
bool ScriptedDevice::Await(const bool& done) {
  asio::io_context& io = sockets_->io;
  const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
  while (!done && !stopping_ && std::chrono::steady_clock::now() < deadline) {
    io.restart();
    io.run_for(kSlice);
  }
  if (done) return true;
  asio::error_code ignored;
  sockets_->listener.cancel(ignored);
  sockets_->connection.cancel(ignored);
  io.restart();
  io.run();
  return false;
}

// The connection before stays open until the next one has come.
bool ScriptedDevice::AcceptNext() {
  tcp::socket incoming(sockets_->io);
  asio::error_code result;
  bool done = false;
  sockets_->listener.async_accept(incoming, [&](const asio::error_code& error) {
    result = error;
    done = true;
  });
  const bool accepted = Await(done) && !result;
  ++connections_;
  asio::error_code ignored;
  sockets_->connection.close(ignored);
  sockets_->connection = std::move(incoming);
  if (accepted) AcknowledgeAtOnce(sockets_->connection);
  return accepted;
}

// The client's bytes are acknowledged as they come, as a device's system does within a fraction
// of any time-out: a client whose wait the devices' time ends at once then finds what it wrote
// acknowledged, as it would by then (Connection::LastWriteAcknowledged).
std::size_t ScriptedDevice::ReceiveSome(char* buffer, std::size_t size) {
  if (!sockets_->connection.is_open()) return 0;
  RearmAcknowledgeAtOnce(sockets_->connection);
  asio::error_code result;
  std::size_t received = 0;
  bool done = false;
  sockets_->connection.async_read_some(asio::buffer(buffer, size),
                                       [&](const asio::error_code& error, std::size_t n) {
                                         result = error;
                                         received = n;
                                         done = true;
                                       });
  if (!Await(done) || result) return 0;
  return received;
}

ScriptedDevice& ScriptedDevice::Accept() {
  steps_.push_back([this] { return AcceptNext(); });
  return *this;
}

ScriptedDevice& ScriptedDevice::Expect(const std::string& bytes) {
  steps_.push_back([this, n = bytes.size()] { return ReadExactly(n); });
  return *this;
}

ScriptedDevice& ScriptedDevice::Send(const std::string& bytes) {
  steps_.push_back([this, bytes] { return SendAll(bytes.data(), bytes.size()); });
  return *this;
}

ScriptedDevice& ScriptedDevice::SendInPieces(const std::string& bytes, std::size_t pieceSize,
                                             std::chrono::milliseconds pause) {
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    Send(bytes.substr(at, pieceSize));
    if (at + pieceSize < bytes.size()) Pause(pause);
  }
  return *this;
}

ScriptedDevice& ScriptedDevice::Pause(std::chrono::milliseconds pause) {
  steps_.push_back([this, pause] {
    ScriptedTime::Instance().Pause(pause, silent_);
    return true;
  });
  return *this;
}

ScriptedDevice& ScriptedDevice::SilentUntilTimeOut() {
  steps_.push_back([this] {
    return ScriptedTime::Instance().SilentUntilMovedOn(kStepLimit, stopping_, silent_);
  });
  return *this;
}

ScriptedDevice& ScriptedDevice::Hold() {
  steps_.push_back([this] {
    std::unique_lock lock(mutex_);
    holding_ = true;
    if (!releaseGiven_) silent_ = true;
    const bool released =
        released_.wait_for(lock, kStepLimit, [this] { return releaseGiven_ || stopping_; });
    holding_ = false;
    return released && releaseGiven_;
  });
  return *this;
}

// The device speaks again from here, before its thread wakes: a client that reads next must
// not find it silent.
void ScriptedDevice::Release() {
  {
    std::lock_guard lock(mutex_);
    releaseGiven_ = true;
    if (holding_) silent_ = false;
  }
  released_.notify_all();
}

ScriptedDevice& ScriptedDevice::Close() {
  steps_.push_back([this] {
    DrainUntilClosed();
    return true;
  });
  return *this;
}

void ScriptedDevice::Start() {
  silent_ = false;
  thread_ = std::thread([this] { Run(); });
}

void ScriptedDevice::Run() {
  const bool completed =
      std::all_of(steps_.begin(), steps_.end(), [](auto& step) { return step(); });
  silent_ = true;
  if (!completed) return;
  completed_ = true;
  // Record what the client writes after the script, until it closes.
  char buffer[4096];
  while (const std::size_t n = ReceiveSome(buffer, sizeof buffer)) {
    std::lock_guard lock(mutex_);
    received_.append(buffer, n);
  }
}

// Closes at once: bytes the client sent but the script did not read are
// recorded first, so Received() shows them too.
void ScriptedDevice::DrainUntilClosed() {
  tcp::socket& connection = sockets_->connection;
  if (!connection.is_open()) return;
  char buffer[4096];
  asio::error_code error;
  while (connection.available(error) > 0 && !error) {
    const std::size_t n = connection.read_some(asio::buffer(buffer), error);
    if (error) break;
    std::lock_guard lock(mutex_);
    received_.append(buffer, n);
  }
  connection.close(error);
}

bool ScriptedDevice::ReadExactly(std::size_t n) {
  char buffer[4096];
  while (n > 0) {
    const std::size_t got = ReceiveSome(buffer, std::min(n, sizeof buffer));
    if (got == 0) return false;
    std::lock_guard lock(mutex_);
    received_.append(buffer, got);
    n -= got;
  }
  return true;
}

bool ScriptedDevice::SendAll(const char* data, std::size_t n) {
  if (!sockets_->connection.is_open()) return false;
  asio::error_code error;
  asio::write(sockets_->connection, asio::buffer(data, n), error);
  return !error;
}

std::string ScriptedDevice::Received() {
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  return received_;
}

bool ScriptedDevice::ScriptCompleted() {
  if (thread_.joinable()) thread_.join();
  return completed_;
}

// Connections that nobody accepts fill the queue; once a connect no longer
// completes at once, the next one will hang as well.
FullBacklogListener::FullBacklogListener() : sockets_(std::make_unique<Sockets>()) {
  constexpr int kMostFillers = 16;
  constexpr std::chrono::milliseconds kConnectWait{100};
  const tcp::endpoint target = sockets_->listener.local_endpoint();
  port_ = target.port();
  sockets_->fillers.reserve(kMostFillers);  // a socket with a connect under way stays in place
  for (int i = 0; i < kMostFillers; ++i) {
    tcp::socket& filler = sockets_->fillers.emplace_back(sockets_->io);
    Sockets* sockets = sockets_.get();
    filler.async_connect(target, [sockets](const asio::error_code& error) {
      if (!error) ++sockets->connected;
    });
    sockets_->io.restart();
    sockets_->io.run_for(kConnectWait);
    if (sockets_->connected <= i) break;  // this one hangs: the queue is full
  }
}

// The sockets close before their io_context goes, which drops the handler of the hanging connect.
FullBacklogListener::~FullBacklogListener() = default;

}  // namespace kavos::test

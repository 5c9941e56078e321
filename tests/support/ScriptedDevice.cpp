#include "support/ScriptedDevice.h"

#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace kavos::test {
namespace {

// No step waits longer than this for the client: a broken test ends, never hangs.
constexpr int kStepLimitMs = 15000;

}  // namespace

// Waits in short slices, so a device being destroyed stops waiting at once.
bool ScriptedDevice::WaitReadable(int fd, int timeoutMs) {
  constexpr int kSliceMs = 20;
  for (int waited = 0; waited < timeoutMs && !stopping_; waited += kSliceMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kSliceMs) > 0) return true;
  }
  return false;
}

std::string Response(int code, const std::string& payload) {
  char header[9];
  std::snprintf(header, sizeof header, "%04d%04d", static_cast<int>(payload.size()), code);
  return std::string(header, 8) + payload;
}

std::string RawHeader(const std::string& lengthField, const std::string& codeField) {
  return lengthField + codeField;
}

uint16_t UnusedLoopbackPort() {
  uint16_t port;
  ::close(ListenOnLoopback(1, port));
  return port;
}

ScriptedDevice::ScriptedDevice() { listener_ = ListenOnLoopback(8, port_); }

ScriptedDevice::~ScriptedDevice() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (connection_ >= 0) ::close(connection_);
  ::close(listener_);
}

ScriptedDevice& ScriptedDevice::Accept() {
  steps_.push_back([this] {
    if (!WaitReadable(listener_, kStepLimitMs)) return false;
    if (connection_ >= 0) ::close(connection_);
    connection_ = ::accept(listener_, nullptr, nullptr);
    ++connections_;
    return connection_ >= 0;
  });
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
  steps_.push_back([pause] {
    std::this_thread::sleep_for(pause);
    return true;
  });
  return *this;
}

ScriptedDevice& ScriptedDevice::Close() {
  steps_.push_back([this] {
    DrainUntilClosed();
    return true;
  });
  return *this;
}

void ScriptedDevice::Start() { thread_ = std::thread([this] { Run(); }); }

void ScriptedDevice::Run() {
  for (auto& step : steps_) {
    if (!step()) return;
  }
  completed_ = true;
  // Record what the client writes after the script, until it closes.
  if (connection_ >= 0) {
    while (WaitReadable(connection_, kStepLimitMs)) {
      char buffer[4096];
      ssize_t n = ::recv(connection_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      std::lock_guard lock(mutex_);
      received_.append(buffer, static_cast<std::size_t>(n));
    }
  }
}

// Closes at once: bytes the client sent but the script did not read are
// recorded first, so Received() shows them too.
void ScriptedDevice::DrainUntilClosed() {
  if (connection_ < 0) return;
  char buffer[4096];
  ssize_t n;
  while ((n = ::recv(connection_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
    std::lock_guard lock(mutex_);
    received_.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(connection_);
  connection_ = -1;
}

bool ScriptedDevice::ReadExactly(std::size_t n) {
  while (n > 0) {
    if (connection_ < 0 || !WaitReadable(connection_, kStepLimitMs)) return false;
    char buffer[4096];
    ssize_t got = ::recv(connection_, buffer, std::min(n, sizeof buffer), 0);
    if (got <= 0) return false;
    std::lock_guard lock(mutex_);
    received_.append(buffer, static_cast<std::size_t>(got));
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool ScriptedDevice::SendAll(const char* data, std::size_t n) {
  while (n > 0) {
    if (connection_ < 0) return false;
    ssize_t sent = ::send(connection_, data, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    n -= static_cast<std::size_t>(sent);
  }
  return true;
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

FullBacklogListener::FullBacklogListener() {
  listener_ = ListenOnLoopback(0, port_);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port_);
  // Connections that nobody accepts fill the queue; once a connect no longer
  // completes at once, the next one will hang as well.
  for (int i = 0; i < 16; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    fillers_.push_back(fd);
    int result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (result != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 100) == 0) break;  // this one hangs: the queue is full
    }
  }
}

FullBacklogListener::~FullBacklogListener() {
  for (int fd : fillers_) ::close(fd);
  ::close(listener_);
}

}  // namespace kavos::test

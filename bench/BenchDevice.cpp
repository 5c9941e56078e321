/*
 * Plays the device's side of the exchanges on a loopback socket. The constructor opens the
 * listener and starts a thread that accepts a connection, answers it as the Work settings direct,
 * waits for the client's close and records how long the session lasted. Session lengths cross to
 * the caller's thread under a mutex; Work is set before the thread starts and stays unchanged, so
 * it is read without one.
 */
#include "BenchDevice.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "link/Protocol.h"
#include "support/LoopbackListener.h"

namespace kavos::bench {
namespace {

constexpr std::size_t kPacketSize = 1024;
// The longest wait for a client's next command or its close; a client that
// takes longer ends its session.
constexpr timeval kClientWait{10, 0};

// Commands are counted off by length, not checked. No more than n is asked for, so bytes of a
// following command stay in the socket; false means a close, an error or the receive timeout.
bool ReadBytes(int fd, std::size_t n) {
  char buffer[256];
  while (n > 0) {
    ssize_t got = ::recv(fd, buffer, std::min(n, sizeof buffer), 0);
    if (got <= 0) return false;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool SendAll(int fd, std::string_view bytes) {
  // MSG_NOSIGNAL turns a client's early close into a failed send instead of a SIGPIPE.
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Waits until the client closes its end (or the wait runs out), reading what
// it still sends.
void AwaitClose(int fd) {
  char buffer[256];
  while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
  }
}

}  // namespace

BenchDevice::BenchDevice(Work work) : work_(std::move(work)) {
  listener_ = test::ListenOnLoopback(4, port_);
  thread_ = std::thread([this] { Serve(); });
}

BenchDevice::~BenchDevice() {
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  // A session in progress is served to its end before the thread returns to accept and stops.
  thread_.join();
}

// Serves connections one after the other until the listener is closed.
void BenchDevice::Serve() {
  for (;;) {
    int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    const auto accepted = std::chrono::steady_clock::now();
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &kClientWait, sizeof kClientWait);
    if (work_.files > 0 && work_.listsFiles) {
      // "NS_ALL" and "SS_NS" differ in their first five bytes.
      char start[5];
      // These five bytes are consumed here, so both branches allow for them: the download is told
      // its announcement was read, the listing reads just the rest, one byte of "NS_ALL".
      // MSG_WAITALL lets a command arrive in pieces.
      if (::recv(connection, start, sizeof start, MSG_WAITALL) == sizeof start) {
        if (std::string_view(start, sizeof start) == kDownloadAnnounce) {
          ServeFiles(connection, true);
        } else if (ReadBytes(connection, kListFirst.size() - sizeof start)) {
          ServeFileListing(connection);
        }
      }
    } else if (work_.files > 0) {
      ServeFiles(connection, false);
    } else {
      ServeListing(connection);
    }
    AwaitClose(connection);
    RecordSession(accepted);
    ::close(connection);
  }
}

void BenchDevice::RecordSession(std::chrono::steady_clock::time_point accepted) {
  const std::chrono::duration<double> length = std::chrono::steady_clock::now() - accepted;
  {
    std::lock_guard lock(mutex_);
    sessions_.push_back(length.count());
  }
  sessionEnded_.notify_all();
}

std::optional<double> BenchDevice::NextSessionSeconds(std::chrono::seconds wait) {
  std::unique_lock lock(mutex_);
  // The condition counts sessions, so one that ended before the call is returned at once. With one
  // taken and three ended, the third's length is returned and the second is passed over.
  if (!sessionEnded_.wait_for(lock, wait, [this] { return sessions_.size() > sessionsTaken_; })) {
    return std::nullopt;
  }
  sessionsTaken_ = sessions_.size();
  return sessions_.back();
}

bool BenchDevice::SendResponse(int fd, uint16_t code, std::string_view payload) const {
  if (work_.delay.count() > 0) std::this_thread::sleep_for(work_.delay);
  char header[kHeaderSize];
  std::string message(FormatHeader(static_cast<uint16_t>(payload.size()), code, header));
  if (work_.splitWrites && !payload.empty()) return SendAll(fd, message) && SendAll(fd, payload);
  message.append(payload);
  return SendAll(fd, message);
}

void BenchDevice::ServeListing(int connection) {
  if (!ReadBytes(connection, kListFirst.size())) return;
  for (int i = 0; i < work_.entries; ++i) {
    char entry[32];
    // Entry 5 becomes "f0000005.txt" and 1005 padded to ten characters, 22 bytes in all.
    int length = std::snprintf(entry, sizeof entry, "f%07d.txt%10d", i, 1000 + i);
    if (!SendResponse(connection, kCodeContinue, {entry, static_cast<std::size_t>(length)}) ||
        !ReadBytes(connection, kListNext.size())) {
      return;
    }
  }
  SendResponse(connection, kCodeEnd, {});
}

void BenchDevice::ServeFileListing(int connection) {
  char entry[64];
  const int length =
      std::snprintf(entry, sizeof entry, "%s%10zu", work_.fileName.c_str(), work_.fileSize);
  for (int i = 0; i < work_.files; ++i) {
    if (!SendResponse(connection, kCodeContinue, {entry, static_cast<std::size_t>(length)}) ||
        !ReadBytes(connection, kListNext.size())) {
      return;
    }
  }
  SendResponse(connection, kCodeEnd, {});
}

void BenchDevice::ServeFiles(int connection, bool announceRead) {
  const std::vector<char> packet(kPacketSize, 'k');
  for (int file = 0; file < work_.files; ++file) {
    // Serve can have read the first file's announcement only; later files on the connection send
    // theirs in full.
    const bool announced = announceRead && file == 0;
    if (!(announced || ReadBytes(connection, kDownloadAnnounce.size())) ||
        !SendResponse(connection, kCodeContinue, {}) ||
        !ReadBytes(connection, work_.fileName.size())) {
      return;
    }
    uint16_t number = 1;
    // The packet number travels as the response code. A fileSize of 2,500 goes out as packets 1
    // and 2 of 1,024 bytes and packet 3 of 452; a size of 0 goes straight to the end code.
    for (std::size_t sent = 0; sent < work_.fileSize; sent += kPacketSize, ++number) {
      std::size_t size = std::min(kPacketSize, work_.fileSize - sent);
      if (!SendResponse(connection, number, {packet.data(), size}) ||
          !ReadBytes(connection, kPacketTaken.size())) {
        return;
      }
    }
    if (!SendResponse(connection, kCodeEnd, {})) return;
  }
}

}  // namespace kavos::bench

// A fast device on 127.0.0.1 for benchmarks: it lists entries or serves files
// of a given size in 1,024-byte packets, optionally pausing before each
// response (a stand-in for a wireless round trip) and writing each response's
// header and payload apart. One connection at a time,
// on a thread of its own; it knows the client's command lengths in advance.
//
// It times each connection itself, from its accept to the client's close, so a
// client in another process (the window on an X server) is timed by the same
// clock and rule as one in this process.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kavos::bench {

class BenchDevice {
 public:
  struct Work {
    int entries = 0;  // a listing of this many entries, then the end
    int files = 0;    // or this many downloads, each of:
    std::size_t fileSize = 0;
    std::string fileName = "file.bin";
    std::chrono::microseconds delay{0};  // before each response
    // With files: a connection that starts with "NS_ALL" gets a list of `files` entries,
    // each fileName with fileSize, as a program that reads the list before it downloads needs.
    bool listsFiles = false;
    // Each response's header and payload in two writes, with Nagle's algorithm on (as the
    // emulator's --split-writes): the payload leaves once the header is acknowledged.
    bool splitWrites = false;
  };

  explicit BenchDevice(Work work);
  ~BenchDevice();
  uint16_t Port() const { return port_; }

  // The seconds of the connection that ended after the previous call (the
  // latest, when several did), waiting up to `wait` for one to end; nothing
  // when none did.
  std::optional<double> NextSessionSeconds(std::chrono::seconds wait = std::chrono::seconds(30));

 private:
  void Serve();
  void ServeListing(int connection);
  void ServeFiles(int connection, bool announceRead);
  void ServeFileListing(int connection);
  void RecordSession(std::chrono::steady_clock::time_point accepted);
  bool SendResponse(int fd, uint16_t code, std::string_view payload) const;

  Work work_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::mutex mutex_;
  std::condition_variable sessionEnded_;
  std::vector<double> sessions_;  // seconds of each connection, in the order they ended
  std::size_t sessionsTaken_ = 0;
  std::thread thread_;
};

}  // namespace kavos::bench

// The console program's connection to the device: the TCP client, which in addition stops an
// operation at its next request once SIGINT or SIGTERM (on Windows a console event) has
// arrived, and can log each request it writes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "link/TcpClient.h"

namespace kavos::console {

// Thrown in place of a request when the program has been told to stop.
class Interrupted : public std::runtime_error {
 public:
  Interrupted() : std::runtime_error("interrupted") {}
};

class ConsoleConnection : public TcpClient {
 public:
  // What is called with the bytes of every request before they are written (for -v); none at
  // creation.
  void SetRequestHandler(std::function<void(std::string_view)> handler) {
    requestHandler_ = std::move(handler);
  }

  void Connect(std::chrono::milliseconds timeout) override;
  void Write(std::string_view bytes) override;
  void ReadExact(char* dest, std::size_t n) override;

  // Bytes read since the last call; a response has arrived when it is not 0.
  std::size_t TakeBytesRead();

 private:
  std::function<void(std::string_view)> requestHandler_;
  std::size_t bytesRead_ = 0;
};

}  // namespace kavos::console

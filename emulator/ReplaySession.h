// One client connection answered from a recording: each request the client writes is matched
// against the next one recorded, and answered with what the device sent after it then;
// where the recording has the device fall silent or close, the replay does the same. A client
// that writes something else, or writes where the recording has it wait or leave, departs
// from the recording: the log says where (the trace's line), and the connection is closed.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "asio/ip/tcp.hpp"
#include "emulator/Log.h"
#include "emulator/Recording.h"
#include "emulator/ServedConnection.h"

namespace kavos::emulator {

class ReplaySession : public ServedConnection, public std::enable_shared_from_this<ReplaySession> {
 public:
  // `recorded` is null when the recording has no connection left for this one; it outlives
  // the session. `onEnd` runs once, when the connection has been closed for any reason.
  ReplaySession(asio::ip::tcp::socket socket, int number, const RecordedConnection* recorded,
                Log& log, std::function<void()> onEnd);

  void Start() override;
  void Stop() override { Finish("closed: the emulator stops"); }

 private:
  void Read();
  void OnRead(const asio::error_code& error, std::size_t size);
  // Goes through the recorded steps as far as the client's bytes allow.
  void Advance();
  // Matches the client's bytes against the recorded request; false while it must wait.
  bool TakeRequest(const RecordedStep& request);
  void SendOutgoing();
  void Depart(const std::string& what);
  void Finish(const std::string& why);
  std::string Name() const { return "#" + std::to_string(number_); }

  asio::ip::tcp::socket socket_;
  const int number_;
  const RecordedConnection* recorded_;
  Log& log_;
  std::function<void()> onEnd_;

  std::size_t next_ = 0;  // the next recorded step
  std::string input_;     // the client's bytes not yet matched
  std::string outgoing_;  // recorded responses due before the next request
  bool writing_ = false;
  bool closeAfterWrite_ = false;
  bool closed_ = false;
  std::array<char, 4096> chunk_{};
};

}  // namespace kavos::emulator

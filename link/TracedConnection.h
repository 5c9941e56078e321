// The TCP client with a wire trace: every connect, every word written and every response
// read goes to the trace as it happens. Without a trace it is the client alone.
//
// The trace sees the bytes as the client reads them and cuts them into responses where the
// response reader says each part ends (ByteSource::PartRead): a header it cannot read is a
// response of its own; bytes that a failed read leaves unfinished are written as an
// incomplete response before the failure.
#pragma once

#include <string>

#include "link/Connection.h"
#include "link/TcpClient.h"
#include "link/WireTrace.h"

namespace kavos {

class TracedConnection : public Connection {
 public:
  explicit TracedConnection(TcpClient& client) : client_(client) {}

  // Where the exchanges go from the next connect on; null for nowhere. The trace outlives
  // every use of this connection.
  void SetTrace(WireTrace* trace) { trace_ = trace; }

  void Connect(std::chrono::milliseconds timeout) override;
  void Disconnect() override;
  void Write(std::string_view bytes) override;
  bool LastWriteAcknowledged() override { return client_.LastWriteAcknowledged(); }
  void ReadExact(char* dest, std::size_t n) override;
  void PartRead(ResponsePart part) override;

 private:
  // Writes out what has been read of the response, if anything, and starts the next.
  void EndResponse(std::string_view note);
  void Failed(std::string_view step, const std::exception& error);

  TcpClient& client_;
  WireTrace* trace_ = nullptr;
  std::string header_;  // the response's header, once the reader has read it
  std::string part_;    // the bytes read since the reader's last part ended
};

}  // namespace kavos

// The TCP client with a wire trace: every connect, every word written and every response
// read goes to the trace as it happens. Without a trace it is the client alone.
//
// The trace sees the bytes as the client reads them and cuts them into responses as the client
// does: a header, then as many payload bytes as its length field says. A header the client
// cannot read ends its response at once; bytes that a failed read leaves unfinished are
// written as an incomplete response before the failure.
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
  void ReadExact(char* dest, std::size_t n) override;

 private:
  // Adds bytes the client has read to the response being read; writes it out once complete.
  void Take(const char* bytes, std::size_t n);
  // Writes out what has been read of an unfinished response, if anything.
  void EndResponse(std::string_view note);
  void Failed(std::string_view step, const std::exception& error);

  TcpClient& client_;
  WireTrace* trace_ = nullptr;
  std::string header_;
  std::string payload_;
  std::size_t payloadLength_ = 0;  // known once the header is whole and readable
};

}  // namespace kavos

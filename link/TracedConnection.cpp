/*
 * Passes each call on to the TCP client and, when a trace is set, reports it there. What ReadExact
 * delivers goes through Take, which rebuilds responses from reads of any size in header_, payload_
 * and payloadLength_; EndResponse writes one out and empties both buffers. Write and Disconnect
 * first write out an unfinished response, so the trace keeps the order of the exchange.
 */
#include "link/TracedConnection.h"

#include <algorithm>

#include "link/Protocol.h"

namespace kavos {

void TracedConnection::Connect(std::chrono::milliseconds timeout) {
  if (trace_ == nullptr) return client_.Connect(timeout);
  header_.clear();
  payload_.clear();
  trace_->Connecting(client_.Host, client_.Port);
  try {
    client_.Connect(timeout);
  } catch (const std::exception& error) {
    Failed("connect", error);
    throw;
  }
  trace_->Connected();
}

void TracedConnection::Disconnect() {
  // Asked before the client closes, so a Disconnect with no connection open writes no line.
  const bool open = client_.Connected();
  client_.Disconnect();
  if (trace_ == nullptr || !open) return;
  EndResponse("incomplete");
  trace_->Disconnected();
}

void TracedConnection::Write(std::string_view bytes) {
  if (trace_ == nullptr) return client_.Write(bytes);
  EndResponse("incomplete");
  // Traced before the attempt, so a failed write still shows which bytes it was for.
  trace_->Sent(bytes);
  try {
    client_.Write(bytes);
  } catch (const std::exception& error) {
    Failed("write", error);
    throw;
  }
}

void TracedConnection::ReadExact(char* dest, std::size_t n) {
  if (trace_ == nullptr) return client_.ReadExact(dest, n);
  try {
    client_.ReadExact(dest, n);
  } catch (const std::exception& error) {
    EndResponse("incomplete");
    Failed("read", error);
    throw;
  }
  Take(dest, n);
}

void TracedConnection::Take(const char* bytes, std::size_t n) {
  while (n > 0) {
    if (header_.size() < kHeaderSize) {
      const std::size_t part = std::min(n, kHeaderSize - header_.size());
      header_.append(bytes, part);
      bytes += part;
      n -= part;
      if (header_.size() < kHeaderSize) return;
      try {
        payloadLength_ = LengthField(header_);
        // The code is not kept; the call is here so that an unreadable one throws.
        CodeField(header_);
      } catch (const std::exception&) {
        // The client stops at such a header: what follows is read as a response of its own.
        EndResponse("unreadable header");
        continue;
      }
    } else {
      // With payloadLength_ 10 and 4 bytes held, a read of 8 gives 6 to this response and 2 to the
      // next header.
      const std::size_t part = std::min(n, payloadLength_ - payload_.size());
      payload_.append(bytes, part);
      bytes += part;
      n -= part;
    }
    // Also reached right after the header, so a response of length 0 is written without waiting
    // for more bytes.
    if (payload_.size() == payloadLength_) EndResponse("");
  }
}

void TracedConnection::EndResponse(std::string_view note) {
  if (header_.empty()) return;
  trace_->Received(header_, payload_, note);
  header_.clear();
  payload_.clear();
}

void TracedConnection::Failed(std::string_view step, const std::exception& error) {
  trace_->Failed(step, error.what());
}

}  // namespace kavos

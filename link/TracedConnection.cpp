/*
 * Passes calls on to the client and, while a trace is set, reports them to it. ReadExact gathers
 * bytes in part_, PartRead moves a finished header to header_, and EndResponse writes both out and
 * empties them. Write and Disconnect end an unfinished response before their own line, keeping the
 * exchange's order.
 */
#include "link/TracedConnection.h"

#include <utility>

namespace kavos {

void TracedConnection::Connect(std::chrono::milliseconds timeout) {
  if (trace_ == nullptr) return client_.Connect(timeout);
  header_.clear();
  part_.clear();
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
  // Asked before the close, which would make the answer false; closing nothing leaves no line.
  const bool open = client_.Connected();
  client_.Disconnect();
  if (trace_ == nullptr || !open) return;
  EndResponse("incomplete");
  trace_->Disconnected();
}

void TracedConnection::Write(std::string_view bytes) {
  if (trace_ == nullptr) return client_.Write(bytes);
  EndResponse("incomplete");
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
  // Reached only when all n bytes came; a read that throws adds none.
  part_.append(dest, n);
}

void TracedConnection::PartRead(ResponsePart part) {
  if (trace_ == nullptr) return;
  switch (part) {
    case ResponsePart::kHeader: header_ = std::exchange(part_, {}); break;
    case ResponsePart::kUnreadableHeader:
      header_ = std::exchange(part_, {});
      EndResponse("unreadable header");
      break;
    case ResponsePart::kPayload: EndResponse(""); break;
  }
}

void TracedConnection::EndResponse(std::string_view note) {
  // With no finished header, the bytes so far stand in for it: 3 bytes read give a 3-byte header
  // and an empty payload.
  if (header_.empty()) header_ = std::exchange(part_, {});
  if (header_.empty()) return;
  trace_->Received(header_, part_, note);
  header_.clear();
  part_.clear();
}

void TracedConnection::Failed(std::string_view step, const std::exception& error) {
  trace_->Failed(step, error.what());
}

}  // namespace kavos

/*
 * Keeps a pending interrupt from starting another connection or request, and counts the bytes that
 * reads bring in.
 */
#include "console/ConsoleConnection.h"

#include <utility>

#include "console/Interrupt.h"

namespace kavos::console {

void ConsoleConnection::Connect(std::chrono::milliseconds timeout) {
  if (InterruptSignal() != 0) throw Interrupted();
  TcpClient::Connect(timeout);
}

void ConsoleConnection::Write(std::string_view bytes) {
  if (InterruptSignal() != 0) throw Interrupted();
  if (requestHandler_) requestHandler_(bytes);
  TcpClient::Write(bytes);
}

void ConsoleConnection::ReadExact(char* dest, std::size_t n) {
  TcpClient::ReadExact(dest, n);
  // Reached only when the read did not throw, so a failed one adds nothing.
  bytesRead_ += n;
}

std::size_t ConsoleConnection::TakeBytesRead() { return std::exchange(bytesRead_, 0); }

}  // namespace kavos::console

// What a device operation needs of its connection to the device: open it,
// write command words, read exact byte counts, ask whether the last word has
// reached the device, close it. The TCP client is the real one; a test may put
// any other in its place.
#pragma once

#include <chrono>
#include <string_view>

#include "link/ByteSource.h"

namespace kavos {

class Connection : public ByteSource {
 public:
  // Opens the connection. Throws when one is already open (it stays open), and
  // when the attempt fails or `timeout` passes first (then none is open).
  virtual void Connect(std::chrono::milliseconds timeout) = 0;

  // Closes the connection; does nothing when none is open.
  virtual void Disconnect() = 0;

  // Hands every byte to the connection before returning; an empty text sends
  // nothing. Throws when no connection is open or the write fails.
  virtual void Write(std::string_view bytes) = 0;

  // Whether the device's side has acknowledged every byte written on the open
  // connection, so the last command has reached it. True where the system cannot
  // tell and when no connection is open: nothing is then known to be on its way.
  // A system call: the download asks it only after a read has timed out.
  virtual bool LastWriteAcknowledged() = 0;
};

}  // namespace kavos

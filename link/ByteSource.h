// Where responses are read from: the TCP client, or an in-memory stand-in.
#pragma once

#include <cstddef>

namespace kavos {

// The parts of a response as the response reader (link/ResponseReader.h) reads them.
enum class ResponsePart {
  kHeader,            // a header whose fields the client reads: its payload follows
  kUnreadableHeader,  // a header the client cannot read: the response ends with it
  kPayload,           // the payload, read or dropped: the response ends with it
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads exactly n bytes into dest, or throws. dest is written only when all
  // n bytes are there; with n == 0 it returns at once.
  virtual void ReadExact(char* dest, std::size_t n) = 0;

  // Reads n bytes and drops them, or throws. Bytes already stored are used
  // first; a failure leaves what it had not yet dropped for the next read.
  virtual void Skip(std::size_t n);

  // Called by the response reader once the bytes of a part of a response are read (or
  // dropped): the bytes read since the last call are that part. A source that records
  // responses (link/TracedConnection.h) cuts them where the client does without knowing how a
  // response is framed; any other source ignores it.
  virtual void PartRead(ResponsePart /*part*/) {}
};

}  // namespace kavos

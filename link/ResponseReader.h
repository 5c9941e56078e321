// Reading the device's responses into the state that the operations share. The one place that
// cuts the byte stream into responses: a header, then as many payload bytes as its length field
// says; a header the client cannot read ends its response. Each reader tells its source where
// each part ends (ByteSource::PartRead), so a trace cuts the stream where the reader does.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "link/ByteSource.h"
#include "link/Protocol.h"

namespace kavos {

// What the last receive left behind. A value that a failed receive did not
// reach keeps what the previous receive left there.
struct ResponseState {
  bool ResponseOk = false;      // the last receive completed
  uint16_t ResponseLength = 0;  // low 16 bits of the length field
  uint16_t ResponseCode = 0;    // low 16 bits of the code field
  std::string ResponseText;     // payload of the last completed text response
  std::array<char, kReceiveBufferSize> ReceiveBuffer{};  // payload of the last data response
};

// Reads a text response: the header, then ResponseLength bytes into
// ResponseText. Sets ResponseLength and ResponseCode as soon as each field is
// converted. Does not touch ResponseOk: the caller sets it once the response
// has been dealt with. Throws on any failure.
void ReadTextResponse(ByteSource& source, ResponseState& state);

// Reads a data response into ReceiveBuffer. A payload longer than the buffer
// is read and dropped, so the next header is read where it really starts,
// and the receive fails with PayloadTooLong; ResponseLength then holds the
// field's value, but ResponseOk stays false, so no caller copies it.
void ReadDataResponse(ByteSource& source, ResponseState& state);

class PayloadTooLong : public std::runtime_error {
 public:
  PayloadTooLong() : std::runtime_error("Data response longer than the receive buffer") {}
};

}  // namespace kavos

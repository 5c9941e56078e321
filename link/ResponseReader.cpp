/*
 * Takes a header and then the payload it announces from a byte source into the shared state,
 * reporting each part's end to the source.
 */
#include "link/ResponseReader.h"

#include <string_view>

namespace kavos {
namespace {

void ReadHeader(ByteSource& source, ResponseState& state) {
  char header[kHeaderSize];
  source.ReadExact(header, kHeaderSize);
  const std::string_view fields(header, kHeaderSize);
  try {
    // Stored before the code is converted, so an unreadable code leaves the new length beside the
    // previous code.
    state.ResponseLength = LengthField(fields);
    state.ResponseCode = CodeField(fields);
  } catch (...) {
    source.PartRead(ResponsePart::kUnreadableHeader);
    throw;
  }
  source.PartRead(ResponsePart::kHeader);
}

}  // namespace

void ReadTextResponse(ByteSource& source, ResponseState& state) {
  ReadHeader(source, state);
  // Filled apart from the state, so a failed read leaves the previous ResponseText in place.
  std::string payload(state.ResponseLength, '\0');
  source.ReadExact(payload.data(), payload.size());
  source.PartRead(ResponsePart::kPayload);
  state.ResponseText = std::move(payload);
}

void ReadDataResponse(ByteSource& source, ResponseState& state) {
  ReadHeader(source, state);
  if (state.ResponseLength > state.ReceiveBuffer.size()) {
    source.Skip(state.ResponseLength);
    source.PartRead(ResponsePart::kPayload);
    throw PayloadTooLong();
  }
  // Bytes behind ResponseLength keep what earlier receives left there.
  source.ReadExact(state.ReceiveBuffer.data(), state.ResponseLength);
  source.PartRead(ResponsePart::kPayload);
}

}  // namespace kavos

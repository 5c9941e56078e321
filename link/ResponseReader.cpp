/*
 * Receives a response in two steps, the header first, because its length field decides how many
 * payload bytes to take from the source.
 */
#include "link/ResponseReader.h"

#include <string_view>

namespace kavos {
namespace {

void ReadHeader(ByteSource& source, ResponseState& state) {
  char header[kHeaderSize];
  source.ReadExact(header, kHeaderSize);
  const std::string_view fields(header, kHeaderSize);
  state.ResponseLength = LengthField(fields);
  state.ResponseCode = CodeField(fields);
}

}  // namespace

void ReadTextResponse(ByteSource& source, ResponseState& state) {
  ReadHeader(source, state);
  std::string payload(state.ResponseLength, '\0');
  source.ReadExact(payload.data(), payload.size());
  // Stored only once the whole payload has arrived, so a failed read keeps the previous text.
  state.ResponseText = std::move(payload);
}

void ReadDataResponse(ByteSource& source, ResponseState& state) {
  ReadHeader(source, state);
  if (state.ResponseLength > state.ReceiveBuffer.size()) {
    source.Skip(state.ResponseLength);
    throw PayloadTooLong();
  }
  // Bytes behind ResponseLength remain from earlier responses.
  source.ReadExact(state.ReceiveBuffer.data(), state.ResponseLength);
}

}  // namespace kavos

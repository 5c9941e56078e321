#include "link/ResponseReader.h"

#include <string_view>

#include "link/IntegerFromText.h"

namespace kavos {
namespace {

void ReadHeader(ByteSource& source, ResponseState& state) {
  char header[kHeaderSize];
  source.ReadExact(header, kHeaderSize);
  state.ResponseLength =
      static_cast<uint16_t>(IntegerFromText(std::string_view(header, kHeaderFieldSize)));
  state.ResponseCode = static_cast<uint16_t>(
      IntegerFromText(std::string_view(header + kHeaderFieldSize, kHeaderFieldSize)));
}

}  // namespace

void ReadTextResponse(ByteSource& source, ResponseState& state) {
  ReadHeader(source, state);
  std::string payload(state.ResponseLength, '\0');
  source.ReadExact(payload.data(), payload.size());
  state.ResponseText = std::move(payload);
}

void ReadDataResponse(ByteSource& source, ResponseState& state) {
  ReadHeader(source, state);
  if (state.ResponseLength > state.ReceiveBuffer.size()) {
    source.Skip(state.ResponseLength);
    throw PayloadTooLong();
  }
  source.ReadExact(state.ReceiveBuffer.data(), state.ResponseLength);
}

}  // namespace kavos

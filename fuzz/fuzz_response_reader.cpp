// An arbitrary byte stream read as a sequence of device responses, text and data mixed.
//
// Input: byte 0 holds options (bit 0: the source drops bytes with its own Skip, else with
// ByteSource's default one); bytes 1..4 are 32 choices, one bit a response (1: data, 0: text),
// used in turn and again from the start; the rest is the stream.
//
// The responses are read until the stream runs out. Checked after every receive:
// - nothing is written outside the buffers: AddressSanitizer watches the state, which is on the
//   heap with nothing after the receive buffer, and the source checks every write that lands in
//   the receive buffer;
// - a completed receive took exactly the header and ResponseLength bytes, and the payload is
//   those bytes; a completed data receive has ResponseLength <= ReceiveBuffer.size();
// - a payload too long for the buffer is dropped whole, so the next header starts right after;
// - a failed receive leaves the payload of the previous one (text and buffer) as it was;
// - ResponseOk is never touched by the readers.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/Errors.h"
#include "fuzz/FuzzSupport.h"
#include "link/ResponseReader.h"

namespace {

using kavos::kHeaderSize;

// The stream ran out: nothing more will ever arrive.
struct EndOfInput : std::runtime_error {
  EndOfInput() : std::runtime_error("end of input") {}
};

// Reads from the fuzzer's bytes. A read that cannot be served whole takes nothing and throws,
// as the TCP client keeps what arrived for the next read.
class MemorySource : public kavos::ByteSource {
 public:
  MemorySource(std::string_view bytes, bool ownSkip, const kavos::ResponseState& state)
      : bytes_(bytes), ownSkip_(ownSkip), state_(state) {}

  void ReadExact(char* dest, std::size_t n) override {
    CheckInsideReceiveBuffer(dest, n);
    if (n > Left()) throw EndOfInput();
    if (n > 0) std::memcpy(dest, bytes_.data() + position_, n);
    position_ += n;
  }

  // Drops what is there and throws when the stream ends first.
  void Skip(std::size_t n) override {
    if (!ownSkip_) return ByteSource::Skip(n);
    if (n > Left()) {
      position_ = bytes_.size();
      throw EndOfInput();
    }
    position_ += n;
  }

  std::size_t Position() const { return position_; }
  std::size_t Left() const { return bytes_.size() - position_; }
  std::string_view Bytes(std::size_t from, std::size_t to) const {
    return bytes_.substr(from, to - from);
  }

 private:
  // A write that starts in the receive buffer must end in it too.
  void CheckInsideReceiveBuffer(const char* dest, std::size_t n) const {
    const char* begin = state_.ReceiveBuffer.data();
    const char* end = begin + state_.ReceiveBuffer.size();
    if (std::less_equal<const char*>()(begin, dest) && std::less<const char*>()(dest, end)) {
      KAVOS_FUZZ_CHECK(n <= static_cast<std::size_t>(end - dest));
    }
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
  bool ownSkip_;
  const kavos::ResponseState& state_;
};

enum class Outcome { Completed, Refused, TooLong, Ended };

template <class Receive>
Outcome Run(Receive receive) {
  try {
    receive();
    return Outcome::Completed;
  } catch (const kavos::ConversionError&) {
    return Outcome::Refused;
  } catch (const kavos::PayloadTooLong&) {
    return Outcome::TooLong;
  } catch (const EndOfInput&) {
    return Outcome::Ended;
  }
  // Any other exception escapes and aborts the run.
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  constexpr std::size_t kPrefix = 5;
  if (size < kPrefix) return 0;
  const bool ownSkip = (data[0] & 1) != 0;
  uint32_t choices;
  std::memcpy(&choices, data + 1, sizeof choices);
  const std::string_view stream(reinterpret_cast<const char*>(data) + kPrefix, size - kPrefix);

  // On the heap, so AddressSanitizer sees a write past the receive buffer, the last member.
  auto state = std::make_unique<kavos::ResponseState>();
  state->ResponseOk = (data[0] & 2) != 0;
  const bool okBefore = state->ResponseOk;
  MemorySource source(stream, ownSkip, *state);

  // Every response takes at least a header, or ends the run.
  const std::size_t maxResponses = stream.size() / kHeaderSize + 1;
  for (std::size_t index = 0; index < maxResponses && source.Left() > 0; ++index) {
    const bool dataResponse = ((choices >> (index % 32)) & 1) != 0;
    const std::size_t start = source.Position();
    const std::string textBefore = state->ResponseText;
    const auto bufferBefore = state->ReceiveBuffer;

    const Outcome outcome = dataResponse ? Run([&] { kavos::ReadDataResponse(source, *state); })
                                         : Run([&] { kavos::ReadTextResponse(source, *state); });
    const std::size_t taken = source.Position() - start;
    KAVOS_FUZZ_CHECK(state->ResponseOk == okBefore);

    switch (outcome) {
      case Outcome::Completed: {
        KAVOS_FUZZ_CHECK(taken == kHeaderSize + state->ResponseLength);
        const std::string_view payload = source.Bytes(start + kHeaderSize, source.Position());
        if (dataResponse) {
          KAVOS_FUZZ_CHECK(state->ResponseLength <= state->ReceiveBuffer.size());
          KAVOS_FUZZ_CHECK(
              std::memcmp(state->ReceiveBuffer.data(), payload.data(), payload.size()) == 0);
          KAVOS_FUZZ_CHECK(state->ResponseText == textBefore);
        } else {
          KAVOS_FUZZ_CHECK(state->ResponseText == payload);
          KAVOS_FUZZ_CHECK(state->ReceiveBuffer == bufferBefore);
        }
        break;
      }
      case Outcome::Refused:  // a header field that is not a number: the header is gone
        KAVOS_FUZZ_CHECK(taken == kHeaderSize);
        KAVOS_FUZZ_CHECK(state->ResponseText == textBefore);
        KAVOS_FUZZ_CHECK(state->ReceiveBuffer == bufferBefore);
        break;
      case Outcome::TooLong:  // only a data response can be too long, and it is dropped whole
        KAVOS_FUZZ_CHECK(dataResponse);
        KAVOS_FUZZ_CHECK(state->ResponseLength > state->ReceiveBuffer.size());
        KAVOS_FUZZ_CHECK(taken == kHeaderSize + state->ResponseLength);
        KAVOS_FUZZ_CHECK(state->ResponseText == textBefore);
        KAVOS_FUZZ_CHECK(state->ReceiveBuffer == bufferBefore);
        break;
      case Outcome::Ended:  // the stream ran out: nothing after this can complete
        KAVOS_FUZZ_CHECK(state->ResponseText == textBefore);
        KAVOS_FUZZ_CHECK(state->ReceiveBuffer == bufferBefore);
        return 0;
    }
  }
  KAVOS_FUZZ_CHECK(source.Left() == 0);
  return 0;
}

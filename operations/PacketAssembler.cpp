/*
 * Joins numbered packets into one contiguous file inside memory the caller owns; the length is a
 * reference too, so the caller sees it move with each packet. Take undoes at most one packet,
 * through savedLength_, and FailedRead counts separately.
 */
#include "operations/PacketAssembler.h"

#include <algorithm>

#include "link/Protocol.h"

namespace kavos {

PacketAssembler::PacketAssembler(std::span<char> buffer, uint32_t& length)
    : buffer_(buffer), length_(length) {
  length_ = 0;
}

PacketVerdict PacketAssembler::Take(uint16_t code, std::string_view payload) {
  if (code == kCodeEnd) return PacketVerdict::kFileEnd;
  if (code == kCodeError) return PacketVerdict::kFailed;
  if (code == expectedPacket_) {
    // Saved before Place moves length_: it is where a repeat of this packet must start.
    savedLength_ = length_;
    if (!Place(length_, payload)) return FailTooLarge();
    ++expectedPacket_;
    return PacketVerdict::kTaken;
  }
  // After packets of 1000 and 500 bytes, 3 is expected and savedLength_ is 1000; packet 2 again
  // with 600 bytes gives length 1600, and 3 is still expected.
  if (code + 1 == expectedPacket_) {
    length_ = savedLength_;
    return Place(length_, payload) ? PacketVerdict::kTaken : FailTooLarge();
  }
  return Fail("packet " + std::to_string(code) + " came where " + std::to_string(expectedPacket_) +
              " was expected");
}

PacketVerdict PacketAssembler::FailTooLarge() {
  tooLarge_ = true;
  return Fail("the file is larger than " + std::to_string(buffer_.size()) + " bytes");
}

PacketVerdict PacketAssembler::Fail(std::string reason) {
  failureReason_ = std::move(reason);
  return PacketVerdict::kFailed;
}

PacketVerdict PacketAssembler::FailedRead() {
  // The count goes 4, 3, 2, 1 over three failed reads that ask again; the fourth reaches 0.
  return --readsLeft_ > 0 ? PacketVerdict::kAskAgain : PacketVerdict::kFailed;
}

// Copies the payload to offset `at` and makes the file end behind it; false,
// with nothing changed, when the file would no longer fit the buffer.
bool PacketAssembler::Place(uint32_t at, std::string_view payload) {
  if (at + payload.size() > buffer_.size()) return false;
  std::copy(payload.begin(), payload.end(), buffer_.begin() + at);
  length_ = at + static_cast<uint32_t>(payload.size());
  return true;
}

}  // namespace kavos

// Takes the data responses of one file's transfer, one at a time, and builds
// the file in the shared file buffer. Pure: no connection, no clock; the
// download run reads each response, hands it here, and sends what the verdict
// asks for.
//
// The rules: a packet numbered as expected is appended; the packet just before
// it (packet 0 while 1 is expected counts as that) replaces the bytes of its
// first copy; any other number, and the device's error code, fail the file;
// the end code completes it. Each file may fail four reads; every failure but
// the fourth is reported to the device, and a taken packet gives nothing back.
// A file that would grow beyond the buffer fails like an unexpected packet.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kavos {

enum class PacketVerdict {
  kTaken,     // placed in the file: acknowledge it and read on
  kAskAgain,  // the read failed and the budget lasts: report the failure and read on
  kFileEnd,   // the file is complete; a payload of the end response is not appended
  kFailed,    // the transfer of this file has failed
};

inline constexpr int kReadsPerFile = 4;

class PacketAssembler {
 public:
  // Starts a file: nothing of it in `buffer` yet (`length` := 0), packet 1
  // expected, four reads that may fail. `buffer`'s size is the largest file.
  PacketAssembler(std::span<char> buffer, uint32_t& length);

  // A data response that arrived whole: its code and its payload.
  PacketVerdict Take(uint16_t code, std::string_view payload);

  // A data response that did not arrive.
  PacketVerdict FailedRead();

  // The number of the next new packet.
  uint16_t ExpectedPacket() const { return expectedPacket_; }

  // Why Take failed the file, in words, when the device's error code did not.
  const std::string& FailureReason() const { return failureReason_; }
  // Whether Take failed the file because it would not fit the buffer.
  bool TooLarge() const { return tooLarge_; }

 private:
  PacketVerdict Fail(std::string reason);
  PacketVerdict FailTooLarge();

  bool Place(uint32_t at, std::string_view payload);

  std::span<char> buffer_;
  uint32_t& length_;
  uint32_t savedLength_ = 0;  // length before the last new packet, where a repeat goes
  uint16_t expectedPacket_ = 1;
  int readsLeft_ = kReadsPerFile;
  std::string failureReason_;
  bool tooLarge_ = false;
};

}  // namespace kavos

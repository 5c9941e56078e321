// Faults the emulator can put into its responses, so the client's handling of
// a misbehaving device can be seen and tested.
//
// Fixed faults are set per packet number and happen once in each download:
// the first sending of that packet in a download carries the fault, a sending
// after it is clean. Random faults are drawn per response from a generator
// seeded once for the whole run, so the same seed and the same exchanges give
// the same faults.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "link/Protocol.h"

namespace kavos::emulator {

struct FaultSettings {
  std::chrono::milliseconds delay{0};  // before every response
  int duplicatePacket = 0;             // packet numbers; 0 = no such fault
  int silentPacket = 0;
  int malformedPacket = 0;
  int oversizedPacket = 0;
  int closeAfter = 0;  // responses per connection; 0 = never close
  // Bytes of an entry listed after the folder's, again at every "NS_NEXT": a list without end,
  // as a firmware fault would send it; 0 = the list ends.
  std::size_t endlessList = 0;
  // Texts (UTF-8) to refuse a command with; none = the command is served.
  std::optional<std::string> refuseDownload;
  std::optional<std::string> refuseDelete;
  std::optional<std::string> refuseList;
  double faultRate = 0;          // chance of a random fault per response, 0..1
  std::optional<uint32_t> seed;  // none = a seed of the run's own, shown in the log
};

enum class Fault {
  kNone,
  kDuplicate,  // the packet is sent, and sent again in answer to its "SS1"
  kSilent,     // nothing is sent; the client's read times out and it asks again
  kMalformed,  // only a header whose length field is not a number
  kOversized,  // a length field over the client's buffer, with that many bytes
  kClose,      // the connection is closed instead of the response
  kRefuse,     // 9999 with a text, instead of the go-ahead
};

std::string_view FaultName(Fault fault);

// The kinds of response, each open to its own faults.
enum class ResponseKind {
  kPacket,    // a numbered data packet
  kFileEnd,   // 9998 at the end of a file (a data response too)
  kAnnounce,  // the answer to "NS_ALL", "SS_NS" or "DL_NS"
  kOther,     // list entries, the test text, answers to a name
};

// The length field of an oversized response: one byte more than the client's
// receive buffer holds.
inline constexpr std::size_t kOversizedLength = kReceiveBufferSize + 1;

class Faults {
 public:
  explicit Faults(const FaultSettings& settings);

  const FaultSettings& Settings() const { return settings_; }
  uint32_t Seed() const { return seed_; }

  // The fixed refusal text (UTF-8) of a command word, if it is refused.
  const std::optional<std::string>& Refusal(std::string_view command) const;

  // Draws a random fault for a response of this kind; Fault::kNone when the
  // rate says no or the kind allows none.
  Fault Random(ResponseKind kind);

 private:
  FaultSettings settings_;
  uint32_t seed_;
  std::mt19937 generator_;
};

}  // namespace kavos::emulator

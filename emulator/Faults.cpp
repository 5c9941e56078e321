#include "emulator/Faults.h"

#include <span>

#include "link/Protocol.h"

namespace kavos::emulator {
namespace {

// The faults that fit each kind of response. A file's end can be lost or
// spoiled but not duplicated: the client sends nothing after it that could
// fetch a second copy.
constexpr Fault kPacketFaults[] = {Fault::kDuplicate, Fault::kSilent, Fault::kMalformed,
                                   Fault::kOversized, Fault::kClose};
constexpr Fault kFileEndFaults[] = {Fault::kSilent, Fault::kMalformed, Fault::kOversized,
                                    Fault::kClose};
constexpr Fault kAnnounceFaults[] = {Fault::kRefuse, Fault::kClose};
constexpr Fault kOtherFaults[] = {Fault::kClose};

std::span<const Fault> FaultsFor(ResponseKind kind) {
  switch (kind) {
    case ResponseKind::kPacket: return kPacketFaults;
    case ResponseKind::kFileEnd: return kFileEndFaults;
    case ResponseKind::kAnnounce: return kAnnounceFaults;
    case ResponseKind::kOther: return kOtherFaults;
  }
  return {};
}

}  // namespace

std::string_view FaultName(Fault fault) {
  switch (fault) {
    case Fault::kNone: return "none";
    case Fault::kDuplicate: return "duplicate";
    case Fault::kSilent: return "silent";
    case Fault::kMalformed: return "malformed header";
    case Fault::kOversized: return "oversized";
    case Fault::kClose: return "close";
    case Fault::kRefuse: return "refuse";
  }
  return "?";
}

Faults::Faults(const FaultSettings& settings)
    : settings_(settings),
      seed_(settings.seed ? *settings.seed : std::random_device{}()),
      generator_(seed_) {}

const std::optional<std::string>& Faults::Refusal(std::string_view command) const {
  static const std::optional<std::string> kServed;
  if (command == kDownloadAnnounce) return settings_.refuseDownload;
  if (command == kDeleteAnnounce) return settings_.refuseDelete;
  if (command == kListFirst) return settings_.refuseList;
  return kServed;
}

Fault Faults::Random(ResponseKind kind) {
  if (settings_.faultRate <= 0) return Fault::kNone;
  // Draw for every response, whatever its kind, so one seed gives one sequence.
  const bool hit =
      std::uniform_real_distribution<double>(0.0, 1.0)(generator_) < settings_.faultRate;
  std::span<const Fault> choices = FaultsFor(kind);
  if (!hit || choices.empty()) return Fault::kNone;
  return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(generator_)];
}

}  // namespace kavos::emulator

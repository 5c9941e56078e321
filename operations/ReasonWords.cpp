#include "operations/ReasonWords.h"

namespace kavos {

std::string ReasonWords(const Outcome& outcome, const FailurePlace& place,
                        DeviceTextDecoder fromDevice) {
  const std::string atDevice = ", " + place.device;
  const std::string inFolder = ": " + place.folder;
  switch (outcome.reason) {
    case Reason::kRefusedConnection: return "spojení odmítnuto" + atDevice;
    case Reason::kConnectTimedOut: return "zařízení na spojení neodpovědělo" + atDevice;
    case Reason::kHostNotFound: return "adresa zařízení nenalezena" + atDevice;
    case Reason::kSilent:
      return "zařízení nic neposlalo " +
             std::to_string(std::chrono::ceil<std::chrono::seconds>(place.readTimeout).count()) +
             " s" + atDevice;
    case Reason::kClosedByDevice:
    case Reason::kResetByDevice: return "zařízení ukončilo spojení" + atDevice;
    case Reason::kClosedMeanwhile: return "spojení mezitím ukončila jiná operace" + atDevice;
    case Reason::kBusy: return "právě probíhá jiná operace";
    case Reason::kDeviceText: return "zařízení odmítlo: " + fromDevice(outcome.cause) + atDevice;
    case Reason::kUnexpectedAnswer: return "nečekaná odpověď zařízení" + atDevice;
    case Reason::kListChanged: return "seznam souborů se mezitím změnil";
    case Reason::kNoSuchFolder: return "složka neexistuje" + inFolder;
    case Reason::kDiskFull: return "disk je plný" + inFolder;
    case Reason::kAccessDenied: return "přístup odepřen" + inFolder;
    case Reason::kRegister:
      return "záznam stažených souborů nelze zapsat (" + outcome.cause + "): " + place.registerFile;
    case Reason::kUnknown: break;
  }
  if (outcome.failure == Failure::kConnection) return outcome.cause + atDevice;
  if (outcome.failure == Failure::kLocal) return outcome.cause + inFolder;
  return outcome.cause;
}

}  // namespace kavos

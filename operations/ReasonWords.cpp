/*
 * Builds the Czech phrase for a failure, for one ended operation or for each file set aside. Both
 * public functions go through Words, which chooses by Reason and falls back on the Failure kind
 * when the reason is unknown. Device bytes, meaning file names and refusal texts, pass through the
 * decoder here; other causes are inserted as they are, being UTF-8 already.
 */
#include "operations/ReasonWords.h"

namespace kavos {
namespace {

// The words of `reason`; `file` is the device's name of the file it concerns, or empty.
std::string Words(Reason reason, Failure failure, const std::string& cause, const std::string& file,
                  const FailurePlace& place, DeviceTextDecoder fromDevice) {
  const std::string atDevice = ", " + place.device;
  const std::string inFolder = ": " + place.folder;
  switch (reason) {
    case Reason::kRefusedConnection: return "spojení odmítnuto" + atDevice;
    case Reason::kConnectTimedOut: return "zařízení na spojení neodpovědělo" + atDevice;
    case Reason::kHostNotFound: return "adresa zařízení nenalezena" + atDevice;
    case Reason::kSilent:
      return "zařízení nic neposlalo " + SecondsText(place.readTimeout) + atDevice;
    case Reason::kClosedByDevice:
    case Reason::kResetByDevice: return "zařízení ukončilo spojení" + atDevice;
    case Reason::kClosedMeanwhile: return "spojení mezitím ukončila jiná operace" + atDevice;
    case Reason::kBusy: return "právě probíhá jiná operace";
    // Only for this reason is the cause in the device's bytes, so only here is it decoded.
    case Reason::kDeviceText: return "zařízení odmítlo: " + fromDevice(cause) + atDevice;
    case Reason::kUnexpectedAnswer: return "nečekaná odpověď zařízení" + atDevice;
    case Reason::kListChanged: return "seznam souborů se mezitím změnil";
    case Reason::kNoSuchFolder: return "složka neexistuje" + inFolder;
    case Reason::kDiskFull: return "disk je plný" + inFolder;
    case Reason::kAccessDenied: return "přístup odepřen" + inFolder;
    case Reason::kRegister:
      return "záznam stažených souborů nelze zapsat (" + cause + "): " + place.registerFile;
    case Reason::kUnstorableName:
      // With no file to name, the folder's own name is taken to be at fault.
      if (file.empty()) return "neplatný název složky" + inFolder;
      return "název souboru nelze na tomto disku použít: " + fromDevice(file) + inFolder;
    case Reason::kTooLarge:
      return "soubor " + fromDevice(file) + " je větší než " + std::to_string(kFileBufferSize) +
             " B, které klient přijme";
    case Reason::kEndlessList:
      return "seznam souborů nekončí (více než " + std::to_string(kMostListEntries) +
             " položek nebo " + std::to_string(kMostListText >> 20) + " MiB textu)" + atDevice;
    // Leaves the switch for the wording by failure kind below. With no default case, compilers can
    // warn when a new Reason has no words.
    case Reason::kUnknown: break;
  }
  // Any other cause in Czech too, the system's or the client's own words in parentheses.
  if (failure == Failure::kConnection) return "chyba spojení (" + cause + ")" + atDevice;
  if (failure == Failure::kLocal) {
    if (file.empty()) return "chyba souboru (" + cause + ")" + inFolder;
    return "soubor " + fromDevice(file) + " nelze uložit (" + cause + ")" + inFolder;
  }
  // Reached for an unknown reason when the failure is neither a connection nor a local one, as
  // with the kNone that SetAsideWords passes: the cause stands alone.
  return cause;
}

}  // namespace

std::string SecondsText(std::chrono::milliseconds timeout) {
  // Rounds up: 1 ms gives "1 s", 5,000 ms gives "5 s" and 5,001 ms gives "6 s".
  return std::to_string(std::chrono::ceil<std::chrono::seconds>(timeout).count()) + " s";
}

std::string ReasonWords(const Outcome& outcome, const FailurePlace& place,
                        DeviceTextDecoder fromDevice) {
  return Words(outcome.reason, outcome.failure, outcome.cause, outcome.file, place, fromDevice);
}

std::string SetAsideWords(const std::vector<FileResult>& setAside, const FailurePlace& place,
                          DeviceTextDecoder fromDevice) {
  std::string words = "odloženo souborů: " + std::to_string(setAside.size());
  for (const FileResult& file : setAside) {
    // The line break goes before each file, so the text has no trailing one, and an empty list
    // gives just the count 0. Words gets the undecoded name because it decodes it itself; passing
    // the decoded one would convert it twice.
    words += "\n" + fromDevice(file.name) + " – " +
             Words(file.reason, Failure::kNone, file.cause, file.name, place, fromDevice);
  }
  return words;
}

}  // namespace kavos

// Why an operation failed, in the window's Czech words: said beside the numbered status text
// (the status line's tooltip, the failure notification, the notification area's tooltip), so a
// person learns what to check without knowing the numbers.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "operations/EngineState.h"
#include "operations/Outcome.h"
#include "operations/StatusWords.h"

namespace kavos {

// Where a failure happened, as the words name it (UTF-8).
struct FailurePlace {
  std::string device;        // the device's address and port, "host:port"
  std::string folder;        // the folder downloads go to
  std::string registerFile;  // downloaded.txt
  std::chrono::milliseconds readTimeout{0};
};

// A time-out as every face says it: whole seconds, rounded up ("5 s"; 4,500 ms is "5 s" too),
// so no message claims a shorter wait than the client gave the device.
std::string SecondsText(std::chrono::milliseconds timeout);

// The reason of the failed `outcome` (UTF-8), followed by where it happened: the device's
// address for what concerns the device, the folder for what concerns the folder. The device's
// own text goes through `fromDevice`.
std::string ReasonWords(const Outcome& outcome, const FailurePlace& place,
                        DeviceTextDecoder fromDevice);

// The files an unattended download set aside (Outcome::setAside): their count, then a line for
// each, its name and why.
std::string SetAsideWords(const std::vector<FileResult>& setAside, const FailurePlace& place,
                          DeviceTextDecoder fromDevice);

}  // namespace kavos

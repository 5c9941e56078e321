// The console program's words for a failed operation.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "operations/Outcome.h"
#include "operations/Status.h"

namespace kavos::console {

// Where the device was sought, and how long a read waits: what a message names.
struct Target {
  std::string host;  // in the settings' bytes
  int port = 0;
  std::chrono::milliseconds readTimeout{};
};

// "127.0.0.1:8080": the device's address, as messages name it.
std::string DeviceAddress(const Target& target);

// A failure's cause in words for a person that name the device's address, chosen by the
// cause's kind: Reason::kSilent becomes "the device at 127.0.0.1:8080 sent nothing for 5 s",
// and so on; a cause of another kind (the system's text, such as "Connection refused", or the
// records', such as "Disk full") passes unchanged.
std::string CauseInWords(Reason reason, std::string_view cause, const Target& target);

// One line for a failed operation: `what` failed and why (the device's refusal with its
// text, the connection's or the disk's reason), with the window's status text in parentheses
// where it adds one.
std::string FailureMessage(const std::string& what, const Outcome& outcome,
                           const std::optional<Status>& lastStatus, const Target& target);

// True when the outcome failed before a connection was open: the device was not reached.
bool DeviceNotReached(const Outcome& outcome);

}  // namespace kavos::console

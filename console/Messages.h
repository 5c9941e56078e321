// The console program's words for a failed operation.
#pragma once

#include <string>
#include <string_view>

#include "console/ConsoleConnection.h"
#include "console/ConsoleHost.h"

namespace kavos::console {

// The TCP client's texts for a failure turned into words for a person: kReadTimedOut becomes
// "the device sent nothing for 5 s", and so on; other texts (the system's, such as
// "Connection refused", and the records', such as "Disk full") pass unchanged.
std::string CauseInWords(std::string_view cause, std::chrono::milliseconds readTimeout);

// One line for a failed operation: `what` failed, why (the device's text, the connection's
// or the disk's reason), and the window's status text in parentheses where it adds one.
std::string FailureMessage(const std::string& what, const ConsoleHost& host,
                           const ConsoleConnection& connection);

}  // namespace kavos::console

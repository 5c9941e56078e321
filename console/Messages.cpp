#include "console/Messages.h"

#include "link/DeviceText.h"
#include "operations/StatusWords.h"

namespace kavos::console {

std::string CauseInWords(std::string_view cause, std::chrono::milliseconds readTimeout) {
  if (cause == kReadTimedOut) {
    return "the device sent nothing for " + std::to_string(readTimeout.count() / 1000) + " s";
  }
  if (cause == kClosedByPeer) return "the device closed the connection";
  if (cause == kConnectTimedOut) return "timed out";
  if (cause == kNotConnected) return "the connection was closed";
  if (cause.empty()) return "no answer from the device";
  return std::string(cause);
}

std::string FailureMessage(const std::string& what, const ConsoleHost& host,
                           const ConsoleConnection& connection) {
  const std::string cause = CauseInWords(host.Cause(), connection.ReadTimeout);
  if (connection.ConnectFailed()) {
    return "could not connect to " + connection.Host + ":" + std::to_string(connection.Port) +
           ": " + cause;
  }
  const std::optional<Status>& failure = host.Failure();
  if (!failure) return what + " failed: " + cause;
  if (failure->kind == StatusKind::kDeviceText) {
    return what + " failed: the device said \"" + ReadableText(failure->bytes) + "\"";
  }
  return what + " failed: " + cause + " (" + StatusWords(*failure, ReadableText) + ")";
}

}  // namespace kavos::console

#include "console/Messages.h"

#include "link/DeviceText.h"
#include "operations/ReasonWords.h"
#include "operations/StatusWords.h"

namespace kavos::console {
namespace {

// What the device refused, as a message names it.
std::string RefusedWhat(const Outcome& outcome) {
  const std::string file = ReadableText(outcome.file);
  switch (outcome.step) {
    case Step::kList: return "the list";
    case Step::kTest: return "the connection test";
    case Step::kDelete: return "to delete " + file;
    // For these steps the file's name alone says what was refused.
    case Step::kAsk:
    case Step::kTransfer:
    case Step::kStore:
    case Step::kConnect: break;
  }
  return file;
}

// The window's status text, where it says more than the cause does.
std::string StatusInParentheses(const std::optional<Status>& status) {
  if (!status) return "";
  switch (status->kind) {
    case StatusKind::kReadFailed:
    case StatusKind::kDownloadFailed:
    case StatusKind::kDeleteFailed:
    case StatusKind::kConnectionError: return " (" + StatusWords(*status, ReadableText) + ")";
    default: return "";
  }
}

}  // namespace

std::string DeviceAddress(const Target& target) {
  return ReadableText(target.host) + ":" + std::to_string(target.port);
}

std::string CauseInWords(Reason reason, std::string_view cause, const Target& target) {
  switch (reason) {
    case Reason::kSilent:
      return "the device at " + DeviceAddress(target) + " sent nothing for " +
             SecondsText(target.readTimeout);
    case Reason::kClosedByDevice:
      return "the device at " + DeviceAddress(target) + " closed the connection";
    case Reason::kConnectTimedOut: return "timed out";
    case Reason::kClosedMeanwhile: return "the connection was closed";
    default: break;
  }
  if (cause.empty()) return "no answer from the device";
  return std::string(cause);
}

bool DeviceNotReached(const Outcome& outcome) {
  return outcome.failure == Failure::kConnection && outcome.step == Step::kConnect;
}

std::string FailureMessage(const std::string& what, const Outcome& outcome,
                           const std::optional<Status>& lastStatus, const Target& target) {
  if (outcome.failure == Failure::kRefused) {
    return "the device refused " + RefusedWhat(outcome) + ": " + ReadableText(outcome.cause);
  }
  const std::string cause = CauseInWords(outcome.reason, outcome.cause, target);
  if (DeviceNotReached(outcome))
    return "could not connect to " + DeviceAddress(target) + ": " + cause;
  return what + " failed: " + cause + StatusInParentheses(lastStatus);
}

}  // namespace kavos::console

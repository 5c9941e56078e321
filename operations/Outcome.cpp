/*
 * Translates a caught exception into the two values an Outcome carries: a coarse Failure, which
 * says how the operation ended, and a finer Reason, by which messages are worded. Both come from
 * the exception's dynamic type, so one that matches no test ends as a connection failure of
 * unknown reason. FailWith applies both to an outcome; FailedFileResult then copies what it holds
 * into the record of the file concerned.
 */
#include "operations/Outcome.h"

#include <filesystem>

#include "common/Errors.h"
#include "common/LocalPath.h"
#include "link/ResponseReader.h"
#include "operations/EntryList.h"
#include "records/DownloadedRegister.h"

namespace kavos {
namespace {

Failure FailureOf(const std::exception& error) {
  if (dynamic_cast<const InOutError*>(&error) != nullptr) return Failure::kLocal;
  if (dynamic_cast<const std::filesystem::filesystem_error*>(&error) != nullptr) {
    return Failure::kLocal;
  }
  if (dynamic_cast<const ListIndexOutOfBounds*>(&error) != nullptr) return Failure::kListChanged;
  return Failure::kConnection;
}

}  // namespace

Reason ReasonOf(const std::exception& error) {
  if (const auto* connection = dynamic_cast<const TcpError*>(&error)) {
    switch (connection->kind()) {
      case TcpFailure::kRefused: return Reason::kRefusedConnection;
      case TcpFailure::kConnectTimedOut: return Reason::kConnectTimedOut;
      case TcpFailure::kHostNotFound: return Reason::kHostNotFound;
      case TcpFailure::kReadTimedOut: return Reason::kSilent;
      case TcpFailure::kClosedByPeer: return Reason::kClosedByDevice;
      case TcpFailure::kResetByPeer: return Reason::kResetByDevice;
      case TcpFailure::kNotConnected: return Reason::kClosedMeanwhile;
      case TcpFailure::kAlreadyConnected: return Reason::kBusy;
      case TcpFailure::kOther: return Reason::kUnknown;
    }
  }
  if (dynamic_cast<const RegisterError*>(&error) != nullptr) return Reason::kRegister;
  if (dynamic_cast<const PayloadTooLong*>(&error) != nullptr ||
      dynamic_cast<const ConversionError*>(&error) != nullptr) {
    return Reason::kUnexpectedAnswer;  // a header the client cannot take
  }
  // An InOutError with another code falls through to kUnknown, while FailureOf still makes it
  // kLocal, so its own text in the cause has to explain it.
  if (const auto* file = dynamic_cast<const InOutError*>(&error)) {
    if (file->code() == kDiskFull) return Reason::kDiskFull;
    if (file->code() == kFileAccessDenied) return Reason::kAccessDenied;
    if (RefusesTheName(*file)) return Reason::kUnstorableName;
  }
  if (dynamic_cast<const ListIndexOutOfBounds*>(&error) != nullptr) return Reason::kListChanged;
  return Reason::kUnknown;
}

void FailWith(Outcome& outcome, const std::exception& error) {
  outcome.failure = FailureOf(error);
  // The failure is set first because this test reads it. When a read times out and the write after
  // it throws, the time-out stays as the cause; a disk error at that point replaces it.
  if (outcome.cause.empty() || outcome.failure != Failure::kConnection) outcome.NoteCause(error);
}

FileResult FailedFileResult(const Outcome& outcome) {
  const FileEnd end = outcome.failure == Failure::kRefused ? FileEnd::kRefused : FileEnd::kFailed;
  return {.end = end, .name = outcome.file, .cause = outcome.cause, .reason = outcome.reason};
}

}  // namespace kavos

// Why a failure happened, in the kinds a person can act on: what a program words its message
// by, never by comparing the failure's text. The window words each one (ReasonWords.h), the
// console program a few (console/Messages.h).
#pragma once

namespace kavos {

enum class Reason {
  kUnknown,            // none of the kinds below: `cause` says it as it came
  kRefusedConnection,  // nothing listens at the address and port
  kConnectTimedOut,    // no answer to the connect: a wrong address, the device off or away
  kHostNotFound,       // the device's name does not resolve
  kSilent,             // the device sent nothing for the read time-out
  kClosedByDevice,     // the device closed the connection
  kResetByDevice,      // the device reset or aborted the connection: `cause` says how
  kClosedMeanwhile,    // another operation, started meanwhile, closed the connection
  kBusy,               // another operation held the connection
  kDeviceText,         // the device refused: `cause` is its own text
  kUnexpectedAnswer,   // the device answered outside the rules
  kListChanged,        // the list was emptied meanwhile
  kNoSuchFolder,       // the download folder does not exist
  kRegister,           // the register of downloaded names could not be written
  kDiskFull,
  kAccessDenied,
  kUnstorableName,  // the file's name cannot name a file on this disk (too long, refused)
  kTooLarge,        // the file is larger than the client takes (kFileBufferSize)
  kEndlessList,     // the device's list went past what any list can need (ReadList.cpp)
};

}  // namespace kavos

// What an operation did and, when it failed, why: the value every operation returns, so a
// program that runs one reads the result instead of piecing it together from the status
// line. The window says the failure's reason beside its status line; the console program
// words its messages from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "operations/FileResult.h"
#include "operations/Reason.h"

namespace kavos {

enum class Failure {
  kNone,
  kConnection,   // the connection failed: it could not be opened, nothing came in time, the
                 // device closed it, a write failed
  kRefused,      // the device answered with its error code; `cause` is its own text
  kProtocol,     // the device answered outside the rules: an unexpected code or packet
  kLocal,        // the file system failed, or a name has no form on this disk
  kListChanged,  // the list was emptied meanwhile (a read ran at a point where events run)
};

// The reason that `error` stands for.
Reason ReasonOf(const std::exception& error);

// The exchange an operation was in when it ended.
enum class Step {
  kConnect,   // opening the connection
  kList,      // reading the list
  kAsk,       // asking for a file (download) or announcing a delete
  kTransfer,  // taking a file's packets
  kStore,     // writing a received file and registering it
  kDelete,    // naming the file to delete
  kTest,      // the connection test's exchange
};

struct Outcome {
  Failure failure = Failure::kNone;
  Step step = Step::kConnect;
  // The file the operation was dealing with when it ended, in the device's bytes; empty
  // when it ended before the first file.
  std::string file;
  // Why it failed: the device's own text (its 8-bit bytes) for kRefused, else words
  // (UTF-8, English) such as the TCP client's text, the system's or the records' message.
  std::string cause;
  Reason reason = Reason::kUnknown;  // the cause's kind

  // What was done.
  std::size_t entriesListed = 0;  // a read that reached the list's end: the entries added
  std::size_t filesStored = 0;
  std::uint64_t bytesStored = 0;
  std::size_t filesSkipped = 0;       // files the device declined to send or delete (no refusal)
  std::size_t emptyFilesSkipped = 0;  // files received empty: never stored nor registered
  std::size_t filesDeleted = 0;
  // The files an unattended download set aside and went on from (FileFaults::kSetAside), in
  // the order it came to them. A run that set files aside may still have succeeded.
  std::vector<FileResult> setAside;
  std::string answer;  // the connection test: the device's answer, in its bytes

  bool ok() const { return failure == Failure::kNone; }

  // Ends the outcome with a failure of `kind`. A refusal's or a protocol fault's reason
  // follows from its kind; any other keeps the reason that goes with `why`.
  void Fail(Failure kind, std::string why) {
    failure = kind;
    cause = std::move(why);
    if (kind == Failure::kRefused) reason = Reason::kDeviceText;
    if (kind == Failure::kProtocol) reason = Reason::kUnexpectedAnswer;
  }

  // Notes `error` as the cause of what may follow from it.
  void NoteCause(const std::exception& error) {
    cause = error.what();
    reason = ReasonOf(error);
  }
  void ClearCause() {
    cause.clear();
    reason = Reason::kUnknown;
  }
};

// Ends `outcome` with the failure that `error` stands for: a file-system error is kLocal, a
// look at an entry of an emptied list (ListIndexOutOfBounds, and no other out_of_range)
// kListChanged, anything else a failed connection. A cause that a failed read left standing
// is kept: this failure follows from it (a write to the connection that the read found
// closed).
void FailWith(Outcome& outcome, const std::exception& error);

// The end of the file a failed outcome ended at: refused with the device's text, or failed.
FileResult FailedFileResult(const Outcome& outcome);

}  // namespace kavos

// The device operations: reading the list, downloading the marked entries and
// storing each file, deleting, the connection test. Plain C++ over a
// Connection, the shared state, the file list, an OperationHost and the
// automatic download's timer, so a window, a console program and a test run
// the same code.
//
// Every operation opens its own connection (kConnectTimeout), reports progress
// through the host, catches its own failures, closes the connection when it
// ends, and returns its Outcome. OperationHost.h lists the points where the
// host may run other work in the middle of an operation. Tests reach the single
// steps the operations are built of (one receive, one store) through
// EngineStepsForTests.h.
#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <unordered_set>

#include "link/Connection.h"
#include "operations/AutomaticDownload.h"
#include "operations/EngineState.h"
#include "operations/EntryList.h"
#include "operations/OperationHost.h"
#include "operations/Outcome.h"

namespace kavos {

class ExchangeInStep;
class PacketAssembler;
enum class PacketVerdict;

// How long an operation's connect may take, unless a test sets its own.
inline constexpr std::chrono::milliseconds kConnectTimeout{3000};

// What a download does with a file that fails for a reason of its own: a name this disk
// cannot hold, a size beyond the client's buffer, the device's refusal.
enum class FileFaults {
  kEndTheRun,  // the run ends there, as at any failure: a person watches and can unmark it
  kSetAside,   // the file is set aside and the run goes on with the next one: a run nobody
               // watches would otherwise stop at that file, every time, for good
};

class Engine {
 public:
  Engine(Connection& connection, EngineState& state, EntryList& list, OperationHost& host,
         AutomaticDownload& automatic = NoAutomaticDownload());

  // For tests alone: how long each operation's connect may take, in place of kConnectTimeout.
  void SetConnectTimeoutForTests(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }

  // Reads the device's list into the list, from an emptied list; with
  // automatic downloading on, a read that gets to the end of the exchange
  // marks the entries not yet downloaded. The caller has switched the timer
  // off and applied the device's address. Succeeds when the device ended the
  // list (entriesListed says how long it was).
  Outcome ReadList();

  // Downloads the file of every marked entry, in list order, over one
  // connection, storing and registering each; stops at the first failure, but for
  // kSetAside's (SetAside.cpp): those files it sets aside, names in the outcome's
  // setAside, and goes on. Does nothing at all for an empty list.
  Outcome DownloadMarked(FileFaults faults = FileFaults::kEndTheRun);

  // Deletes on the device the file of every marked entry whose file name is in
  // `confirmed`, over one connection; stops at the first failure. When it
  // succeeds having dealt with at least one file, the list should be read anew.
  Outcome DeleteMarked(const std::unordered_set<std::string>& confirmed);

  // Sends "TEST" and shows the device's answer, which the outcome holds too.
  Outcome TestConnection();

  // Marks exactly the entries whose file names the register lacks.
  void MarkNotDownloaded();

 private:
  friend class EngineStepsForTests;

  Outcome FailEndlessList(Outcome& outcome);
  bool ReceiveText(Outcome& outcome);
  bool ReceiveData(Outcome& outcome);
  void StoreFile(Outcome& outcome);
  bool DownloadEntry(const std::string& entry, FileFaults faults, Outcome& outcome);
  bool ReceiveFile(FileFaults faults, Outcome& outcome);
  bool StoreOrSetAside(FileFaults faults, Outcome& outcome);
  // SetAside.cpp: the files an unattended download passes over.
  std::optional<FileResult> FaultBeforeAsking(const std::string& entry) const;
  bool SetAside(Outcome& outcome, FileResult result);
  bool SetAsideRefused(Outcome& outcome, std::string deviceText);
  bool SetAsideRefusedInTransfer(Outcome& outcome, std::string deviceText, bool answersOwed);
  bool SetAsideTooLarge(Outcome& outcome);
  void ReopenBeforeNextFile(Outcome& outcome);
  void ShowRunEnd(const Outcome& outcome);
  // Reads the file's data responses until one calls for an action, in step with the commands
  // written (ExchangeInStep.h), and returns its verdict; `received` tells whether that verdict
  // is on a whole response, whose code and payload the state then holds.
  PacketVerdict NextPacketVerdict(PacketAssembler& file, ExchangeInStep& exchange, Outcome& outcome,
                                  bool& received);
  bool FailDownload(Outcome& outcome, Failure kind, std::string cause);
  // Whether the folder downloads go to now is there.
  bool DownloadFolderExists() const;
  bool DeleteEntry(Outcome& outcome);
  bool FailDelete(Status status, bool timerOn);
  void SwitchTimerOnWhenAutomatic();
  void Show(StatusKind kind, std::string bytes = {});
  void ShowConnectionError(ConnectionErrorPlace place, const std::exception& error);

  Connection& connection_;
  EngineState& state_;
  EntryList& list_;
  OperationHost& host_;
  AutomaticDownload& automatic_;
  std::chrono::milliseconds connectTimeout_ = kConnectTimeout;
};

}  // namespace kavos

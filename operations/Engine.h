// The device operations: reading the list, downloading the marked entries and
// storing each file, deleting, the connection test, and the two receive
// routines they share. Plain C++ over a Connection, the shared state, the file
// list and an OperationHost, so a window, a console program and a test run
// the same code.
//
// Every operation opens its own connection (ConnectTimeout), reports progress
// and outcome through the host, catches its own failures, and closes the
// connection when it ends. OperationHost.h lists the points where the host may
// run other work in the middle of an operation.
#pragma once

#include <chrono>
#include <string>
#include <unordered_set>

#include "link/Connection.h"
#include "operations/EngineState.h"
#include "operations/EntryList.h"
#include "operations/OperationHost.h"

namespace kavos {

class Engine {
 public:
  Engine(Connection& connection, EngineState& state, EntryList& list, OperationHost& host);

  std::chrono::milliseconds ConnectTimeout{3000};

  // Reads one text response into the state. On success ResponseOk is true and
  // the host has processed its pending events. On any failure ResponseOk is
  // false, the status says connection error 5, and the connection is closed.
  // Never throws.
  void ReceiveText();

  // Reads one data response into ReceiveBuffer, as ReceiveText does, except
  // that a failure says connection error 6 and leaves the connection open
  // (what had arrived of the failed response is read as the next one).
  void ReceiveData();

  // Reads the device's list into the list, from an emptied list at the start
  // height; with automatic downloading on, a read that gets to the end of the
  // exchange marks the entries not yet downloaded. The caller has switched the
  // timer off and applied the connection target. Never throws.
  void ReadList();

  // Downloads the file of every marked entry, in list order, over one
  // connection, storing and registering each; stops at the first failure.
  // Does nothing at all for an empty list. Never throws.
  void DownloadMarked();

  // Writes the file just assembled in the folder DownloadDir under the local
  // name of CurrentName (common/LocalPath.h), then registers CurrentName if
  // the register lacks it. Nothing for a file of zero bytes. Throws
  // InOutError (nothing written for a name that is not a plain file name or
  // has no local form; no partial file and an older file intact on a failed
  // write).
  void StoreFile();

  // Deletes on the device the file of every marked entry whose file name is in
  // `confirmed`, over one connection; stops at the first failure. True when
  // every such entry was dealt with and the list should be read anew. Never throws.
  bool DeleteMarked(const std::unordered_set<std::string>& confirmed);

  // Sends "TEST" and shows the device's answer. Never throws.
  void TestConnection();

  // Marks exactly the entries whose file names the register lacks.
  void MarkNotDownloaded();

 private:
  bool DownloadEntry(const std::string& entry, bool& anyStarted);
  bool ReceiveFile();
  bool FailDownload();
  bool DeleteEntry();
  bool FailDelete(Status status, bool timerOn);
  void SwitchTimerOnWhenAutomatic();
  void Show(StatusKind kind, std::string bytes = {}, std::size_t count = 0);
  void ShowConnectionError(ConnectionErrorPlace place, const std::exception& error);

  Connection& connection_;
  EngineState& state_;
  EntryList& list_;
  OperationHost& host_;
};

// The file names of the entries marked now.
std::unordered_set<std::string> MarkedFileNames(const EntryList& list);

}  // namespace kavos

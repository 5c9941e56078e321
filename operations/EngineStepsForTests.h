// For tests alone: the single steps the operations are built of, one at a time, so a test can
// drive one exchange (one receive, one store) by itself. Programs run whole operations
// (Engine.h) and never include this header.
#pragma once

#include "operations/Engine.h"

namespace kavos {

class EngineStepsForTests {
 public:
  explicit EngineStepsForTests(Engine& engine) : engine_(engine) {}

  // Reads one text response into the state. On success ResponseOk is true and
  // the host has processed its pending events. On any failure ResponseOk is
  // false, the status says connection error 5, and the connection is closed.
  // Never throws.
  void ReceiveText();

  // Reads one data response into ReceiveBuffer, as ReceiveText does, except
  // that a failure says connection error 6 and leaves the connection open
  // (what had arrived of the failed response is read as the next one).
  void ReceiveData();

  // Writes the file just assembled in the folder downloads go to now (EngineState's
  // DownloadPathOf) under the local name of CurrentName, then registers CurrentName if
  // the register lacks it. Nothing for a file of zero bytes. Throws
  // InOutError (nothing written for a name that is not a plain file name or
  // has no local form; no partial file and an older file intact on a failed
  // write).
  void StoreFile();

 private:
  Engine& engine_;
};

}  // namespace kavos

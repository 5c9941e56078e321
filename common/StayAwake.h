// Keeps the system from going to sleep for idleness while a download runs, so a run started by
// a timer while nobody is at the desk is not cut off in the middle: taken for the run, released
// at its end, nothing held between runs. A sleep the person asks for (the lid, the menu, a
// button) is never held back.
//
// Each system its own way: on Windows the thread's execution state (SetThreadExecutionState
// with ES_CONTINUOUS | ES_SYSTEM_REQUIRED, cleared at the end; StayAwakeWindows.cpp); on Linux
// a lock of systemd-logind on the system bus ("idle", mode "block"), held by the file
// descriptor that logind hands over and released by closing it (StayAwakeDbus.cpp, over
// libsystemd's sd-bus, which reaches the bus that DBUS_SYSTEM_BUS_ADDRESS names where it is
// set). Where there is no logind, or it refuses, nothing is held and the download goes on.
#pragma once

#include <string>

namespace kavos {

class StayAwake {
 public:
  // Asks the system to stay awake; `who` names the program and `why` says why, as the system's
  // list of what holds it off sleeping shows them (`systemd-inhibit --list`). Never throws.
  StayAwake(const std::string& who, const std::string& why);
  // Lets the system sleep again.
  ~StayAwake();
  StayAwake(const StayAwake&) = delete;
  StayAwake& operator=(const StayAwake&) = delete;

  // Whether the system agreed.
  bool Held() const { return held_; }

 private:
  bool held_ = false;
  int descriptor_ = -1;  // Linux: the inhibitor's file descriptor
};

}  // namespace kavos

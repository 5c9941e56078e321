// The state that outlives a handler: the engine's (responses, the file being
// assembled, the download directory, the register), the automatic download's
// countdown and the settings file's paths. One instance lives for the whole run
// of the window.
#pragma once

#include <cstdint>
#include <filesystem>

#include "operations/EngineState.h"
#include "records/RecordsFolder.h"
#include "records/SettingsStore.h"

namespace kavos {

// The folder, in the records folder, that downloads go to while none is chosen.
inline constexpr const char8_t* kFolderWithoutChoiceName = u8"Stažené";

struct SharedState : EngineState {
  // The records folder: beside the program when its folder can be written, else per user
  // (ChooseRecordsFolder).
  explicit SharedState(const RecordsFolder& records)
      : EngineState(records.RegisterFile()),
        iniPath_(records.SettingsFile()),
        iniDefaultsPath_(records.defaultSettings) {
    // The current folder is arbitrary for a window started at logon: files are kept where the
    // records are, where a user of the window looks for them, in a folder of their own, so no
    // device name can replace the records or the program's files beside them.
    folderWithoutChoice = records.folder / kFolderWithoutChoiceName;
  }

  uint16_t MinutesLeft = 0;  // ticks until the next automatic run (operations/Countdown.h)

  // The settings file, with the defaults file standing in for it while it does not exist:
  // where every part of the window reads and writes its settings.
  SettingsStore Settings() const { return SettingsStore(iniPath_, iniDefaultsPath_); }

 private:
  std::filesystem::path iniPath_;
  std::filesystem::path iniDefaultsPath_;  // read while iniPath_ does not exist; may be empty
};

}  // namespace kavos

// The state that outlives a handler: the engine's (responses, the file being
// assembled, the download directory, the register, the countdown) and the
// settings file's path. One instance lives for the whole run of the window.
#pragma once

#include <filesystem>

#include "operations/EngineState.h"

namespace kavos {

struct SharedState : EngineState {
  explicit SharedState(const std::filesystem::path& baseDir)
      : EngineState(baseDir / "downloaded.txt"), IniPath(baseDir / "inici.ini") {}

  std::filesystem::path IniPath;
};

}  // namespace kavos

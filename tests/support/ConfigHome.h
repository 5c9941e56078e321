// Points the user's configuration folder ($XDG_CONFIG_HOME) at a folder of the test's own for
// as long as it lives, so that a test never writes into the real one. Not on Windows, whose
// per-user places come from the registry and %APPDATA%.
#pragma once

#ifndef _WIN32
#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace kavos::test {

class ConfigHome {
 public:
  ConfigHome() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  }
  ~ConfigHome() {
    old_.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
  }
  ConfigHome(const ConfigHome&) = delete;
  ConfigHome& operator=(const ConfigHome&) = delete;

  std::filesystem::path AutostartEntry() const {
    return dir / "autostart" / "kavos-client.desktop";
  }

  TempDir dir;

 private:
  std::string old_;
};

}  // namespace kavos::test
#endif

// Starting the window at the user's logon, hidden in the notification area: an entry of the
// user's own that names the program's path with --minimized. On Windows it is a value of the
// user's Run key; on Linux an XDG autostart file, $XDG_CONFIG_HOME/autostart/kavos-client.desktop.
// A portable copy registers its own path, so the entry always starts the copy that wrote it.
#pragma once

#include <filesystem>
#include <string>

namespace kavos {

// The argument that starts the window hidden.
inline constexpr const char* kStartMinimizedArgument = "--minimized";

class LogonStart {
 public:
  // `executable` is the program to start: the running program's own path.
  explicit LogonStart(std::filesystem::path executable) : executable_(std::move(executable)) {}

  // True when the user's entry exists and starts this executable, as the system will read it;
  // an entry of another copy, or one switched off, does not count. Never throws.
  bool Registered() const;

  // Writes the entry, replacing any that another copy wrote. Throws InOutError (or
  // std::runtime_error naming the cause) when it cannot be written; then nothing has changed.
  void Register() const;

  // Removes the entry, whichever copy wrote it; nothing happens when there is none. Throws as
  // Register does.
  void Unregister() const;

  // The command the entry holds: the quoted path and kStartMinimizedArgument, in the form the
  // platform's entry takes (a Run value's text, or a desktop entry's Exec value).
  std::string Command() const;

 private:
  std::filesystem::path executable_;
};

}  // namespace kavos

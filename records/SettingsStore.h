// The settings of the section "KAVOS", key by key, over one settings file and, optionally,
// a file of default settings that stands in for it while it does not exist.
//
// Each call is one fresh access to the files on disk, as IniFile's are: nothing is cached.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/Settings.h"

namespace kavos {

class SettingsStore {
 public:
  // `defaultsFile` may be empty: there are no defaults.
  explicit SettingsStore(std::filesystem::path file, std::filesystem::path defaultsFile = {});

  // The key's value, read from the settings file, or from the defaults file while the
  // settings file does not exist; `fallback` when the file read has no such key or cannot be
  // read. Never creates a file.
  std::string Read(std::string_view key, std::string_view fallback) const;

  // The keys of Settings.h, each read by its rule: a text key's value, or its `absent` text;
  // Given() says none for a missing key instead, for a program that tells where a value came
  // from; a switch on or off; a number of hours, or none.
  std::string Read(const TextKey& key) const { return Read(key.name, key.absent); }
  std::optional<std::string> Given(const TextKey& key) const;
  bool Read(const SwitchKey& key) const;
  std::optional<std::chrono::hours> Read(const HoursKey& key) const;

  // Gives the key the value in the settings file (IniFile::WriteString). While that file does
  // not exist and the defaults file does, the settings file is first created holding every
  // byte of the defaults file, and the write is applied to it; the defaults file is never
  // changed. Throws IniWriteError naming the settings file on failure, and then leaves no
  // settings file behind that it created.
  void Write(std::string_view key, std::string_view value);
  void Write(const TextKey& key, std::string_view value) { Write(key.name, value); }
  void Write(const SwitchKey& key, bool on) { Write(key.name, on ? "on" : "off"); }

  const std::filesystem::path& File() const { return file_; }
  // The file that reads come from now: the settings file, or the defaults file while it
  // stands in for it. Either may not exist.
  const std::filesystem::path& SourceFile() const;
  // IniFile::KeyNames of the section "KAVOS" in SourceFile().
  std::optional<std::vector<std::string>> KeyNames() const;

 private:
  bool UsesDefaults() const;

  std::filesystem::path file_;
  std::filesystem::path defaultsFile_;
};

}  // namespace kavos

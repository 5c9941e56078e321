#include "records/SettingsStore.h"

#include <charconv>
#include <utility>

#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "records/IniFile.h"
#include "records/Settings.h"

namespace kavos {

SettingsStore::SettingsStore(std::filesystem::path file, std::filesystem::path defaultsFile)
    : file_(std::move(file)), defaultsFile_(std::move(defaultsFile)) {}

bool SettingsStore::UsesDefaults() const {
  if (defaultsFile_.empty()) return false;
  std::error_code error;
  // A settings file whose presence cannot be told is not stood in for.
  const bool settingsExist = std::filesystem::exists(file_, error) || error;
  // An error while looking for the defaults file gives false here, so reads stay with the settings
  // file.
  return !settingsExist && std::filesystem::exists(defaultsFile_, error);
}

const std::filesystem::path& SettingsStore::SourceFile() const {
  return UsesDefaults() ? defaultsFile_ : file_;
}

std::string SettingsStore::Read(std::string_view key, std::string_view fallback) const {
  return IniFile(SourceFile()).ReadString(kSettingsSection, key, fallback);
}

std::optional<std::string> SettingsStore::Given(const TextKey& key) const {
  // No value read can hold a line end: this one stands for a missing key (an empty value is the
  // settings' own).
  constexpr std::string_view kMissing = "\n";
  std::string value = Read(key.name, kMissing);
  if (value == kMissing) return std::nullopt;
  return value;
}

bool SettingsStore::Read(const SwitchKey& key) const {
  const std::string value = Read(key.name, "");
  if (value == "on") return true;
  if (value == "off") return false;
  return key.absent;
}

std::optional<std::chrono::hours> SettingsStore::Read(const HoursKey& key) const {
  const std::string text = Read(key.name, "");
  int hours = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hours);
  if (error != std::errc() || end != text.data() + text.size() || hours <= 0) return std::nullopt;
  return std::chrono::hours(hours);
}

std::optional<std::vector<std::string>> SettingsStore::KeyNames() const {
  return IniFile(SourceFile()).KeyNames(kSettingsSection);
}

void SettingsStore::Write(std::string_view key, std::string_view value) {
  const bool startFromDefaults = UsesDefaults();
  if (startFromDefaults) {
    try {
      ReplaceFileAtomically(file_, ReadFileBytes(defaultsFile_));
    } catch (const InOutError&) {
      throw IniWriteError(file_.string());
    }
  }
  try {
    IniFile(file_).WriteString(kSettingsSection, key, value);
  } catch (...) {
    // The copy alone would hide the defaults from now on without saving anything.
    std::error_code ignored;
    // The error_code overload keeps a failed removal from replacing the exception rethrown below.
    if (startFromDefaults) std::filesystem::remove(file_, ignored);
    throw;
  }
}

}  // namespace kavos

/*
 * Reads go through SourceFile, which asks UsesDefaults anew on each call, so a settings file that
 * appears between two calls serves the later one. Write asks the same question once, before it
 * touches the disk, because copying the defaults turns the answer to false. The lookup and the
 * edit of a single key are left to IniFile.
 */
#include "records/SettingsStore.h"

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

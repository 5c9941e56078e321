/*
 * Picks the folder for the records by trying to create a file beside the program, and turns to a
 * per-user folder when that fails. The per-user path is built from environment values, and an
 * empty path means there is none; the program's folder is then taken without a probe. No result is
 * kept, so each choice tests the disk again.
 */
#include "records/RecordsFolder.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "common/ByteFiles.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace kavos {
namespace {

constexpr const char* kPerUserFolderName = "kavos-client";

bool IsAbsolute(const char* path) {
  // The null test must come first, because a path cannot be built from a null pointer.
  return path != nullptr && *path != '\0' && std::filesystem::path(path).is_absolute();
}

}  // namespace

bool CanCreateFilesIn(const std::filesystem::path& folder) {
  std::random_device random;
  const std::filesystem::path probe =
      folder / (std::string(kTemporaryPrefix) + "probe-" + std::to_string(random()) +
                std::string(kTemporarySuffix));
  std::error_code error;
  // A name already in use, or one that cannot be checked, ends the probe here, so opening the
  // stream does not truncate an existing file and the removal does not delete it.
  if (std::filesystem::exists(probe, error) || error) return false;
  bool created = false;
  {
    // The inner scope closes the stream before the removal, since Windows refuses to delete a file
    // that is still open this way.
    std::ofstream file(probe, std::ios::binary);
    created = file.is_open() && file.flush().good();
  }
  std::filesystem::remove(probe, error);
  return created;
}

std::filesystem::path PerUserFolder(const char* xdgConfigHome, const char* home) {
#ifdef _WIN32
  (void)xdgConfigHome, (void)home;
  const char* appData = std::getenv("APPDATA");
  return IsAbsolute(appData) ? std::filesystem::path(appData) / kPerUserFolderName
                             : std::filesystem::path();
#else
  if (IsAbsolute(xdgConfigHome)) return std::filesystem::path(xdgConfigHome) / kPerUserFolderName;
  if (IsAbsolute(home)) return std::filesystem::path(home) / ".config" / kPerUserFolderName;
  return {};
#endif
}

std::filesystem::path PerUserFolder() {
  const char* home = std::getenv("HOME");
#ifndef _WIN32
  // An empty or relative HOME is replaced too, not just an unset one. The account's string lives
  // in storage that a later getpwuid call may overwrite, so it is used at once.
  if (!IsAbsolute(home)) {
    if (const passwd* account = getpwuid(getuid())) home = account->pw_dir;
  }
#endif
  return PerUserFolder(std::getenv("XDG_CONFIG_HOME"), home);
}

RecordsFolder ChooseRecordsFolder(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& perUserFolder) {
  if (perUserFolder.empty() || CanCreateFilesIn(programFolder)) return {programFolder, {}};
  std::error_code ignored;  // see the contract: the files' own errors name the cause
  std::filesystem::create_directories(perUserFolder, ignored);
  return {perUserFolder, programFolder / kSettingsFileName};
}

}  // namespace kavos

/*
 * Chooses the records' folder by trial: a probe file shows whether the program's folder takes new
 * files, and when it does not, the per-user folder, if there is one, is created and used.
 */
#include "records/RecordsFolder.h"

#include <fstream>
#include <random>
#include <string>

#include "common/ByteFiles.h"

namespace kavos {

bool CanCreateFilesIn(const std::filesystem::path& folder) {
  std::random_device random;
  const std::filesystem::path probe =
      folder / (std::string(kTemporaryPrefix) + "probe-" + std::to_string(random()) +
                std::string(kTemporarySuffix));
  std::error_code error;
  // A name already taken is refused, since the removal below would delete a file that is not the
  // probe.
  if (std::filesystem::exists(probe, error) || error) return false;
  bool created = false;
  {
    std::ofstream file(probe, std::ios::binary);
    created = file.is_open() && file.flush().good();
  }
  // The block above has closed the file; Windows would not remove it while open.
  std::filesystem::remove(probe, error);
  return created;
}

RecordsFolder ChooseRecordsFolder(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& perUserFolder) {
  if (perUserFolder.empty() || CanCreateFilesIn(programFolder)) return {programFolder, {}};
  std::error_code ignored;  // see the contract: the files' own errors name the cause
  std::filesystem::create_directories(perUserFolder, ignored);
  return {perUserFolder, programFolder / kSettingsFileName};
}

}  // namespace kavos

// What get and delete print of each file's end (see operations/FileResult.h): the line that
// names a file the device skipped, and the JSON array of --json.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "console/Messages.h"
#include "operations/FileResult.h"

namespace kavos::console {

// What the operation was to do with each file, as a skipped file's line says it was not done.
enum class FileAction { kDownload, kDelete };

// "the device skipped NAME: not downloaded" (or "not deleted").
std::string DeviceSkippedMessage(const std::string& deviceName, FileAction action);

// "set aside NAME: WHY" for a file an unattended download set aside (FileEnd::kSetAside).
std::string SetAsideMessage(const FileResult& result);

// One array with an object per file asked for: each result in turn, then each name in
// `unreached` (the device's bytes) as "not attempted". Every object has "name" (UTF-8) and
// "result"; a stored file adds "path" and "bytes", a skipped one the device's "code", a
// refused one the device's text and a failed one the cause in words, as "message".
void PrintJsonResults(const std::vector<FileResult>& results,
                      const std::vector<std::string>& unreached, const Target& target,
                      std::ostream& out);

}  // namespace kavos::console

// The list's entries against what the client assumes of them (link/EntryConvention.h): a file
// name with a 3-character extension, then at most 10 characters (the size); text in code page
// 1250; each name once; and, since the client never stores an empty file, no file listed as
// 0 bytes. Pure: the entries in, findings out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "probe/Report.h"

namespace kavos::probe {

// One deviation per way an entry departs from the convention, named "entry N" (from 1) with
// the entry's text in its reason; one finding "entries", ok, when none does. `entries` are the
// list's payloads as they came.
std::vector<Finding> EntryFindings(const std::vector<std::string>& entries);

struct DownloadChoice {
  std::string name;                         // the file name, as the device spells it
  std::optional<std::uint64_t> listedSize;  // the size the entry gives, when it gives digits
};

// The file to download: of the entries that follow the convention, the one listed as the
// smallest above one packet's room (so it takes at least two packets), else the smallest
// listed above 0 bytes, else one listed as empty, else the first whose size is not given;
// none when no entry follows the convention.
std::optional<DownloadChoice> ChooseDownload(const std::vector<std::string>& entries);

}  // namespace kavos::probe

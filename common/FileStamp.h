// What tells one state of a file from another without reading it: which file stands at the
// path (a replacement puts another one there), its size, and when it was last written or its
// entry changed. A file whose stamp is unchanged still holds what was read from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kavos {

struct FileStamp {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;  // the file's number on its volume
  std::uint64_t size = 0;
  std::int64_t written = 0;  // the system's own time units
  std::int64_t changed = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`; nothing when no file stands there or the system will not
// say. Never throws.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

}  // namespace kavos

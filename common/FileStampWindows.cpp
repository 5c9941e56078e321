#include "common/FileStamp.h"
#include "common/SystemApiWindows.h"

namespace kavos {
namespace {

std::uint64_t Joined(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>(Joined(time.dwHighDateTime, time.dwLowDateTime));
}

}  // namespace

// Opened for its attributes alone and sharing everything, so no writer is kept from replacing
// the file meanwhile.
std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  // ChangeTime: the entry's last change. (A replacement keeps the creation time of the file it
  // replaced, so that time tells nothing.)
  FILE_BASIC_INFO times{};
  const bool known = GetFileInformationByHandle(file, &info) != 0 &&
                     GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times) != 0;
  CloseHandle(file);
  if (!known) return std::nullopt;
  return FileStamp{info.dwVolumeSerialNumber, Joined(info.nFileIndexHigh, info.nFileIndexLow),
                   Joined(info.nFileSizeHigh, info.nFileSizeLow), Ticks(info.ftLastWriteTime),
                   times.ChangeTime.QuadPart};
}

}  // namespace kavos

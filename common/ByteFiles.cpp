#include "common/ByteFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

#include "common/Errors.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define KAVOS_HAVE_FSYNC 1
#endif

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include "common/SystemApiWindows.h"
#endif

namespace kavos {
namespace {

// Random names make a clash unlikely; exclusive creation makes a clash harmless. A few retries
// cover the unlucky case (for instance a forked process that inherited our generator state).
constexpr int kMaxTemporaryNameAttempts = 16;
constexpr std::size_t kReadChunkBytes = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The C runtime reports failures through errno. Some paths (a short fread at a read error on an
// odd device) may leave it unset; an unset errno must still become an error, never success.
[[noreturn]] void ThrowLastError() {
  const int err = errno;
  throw InOutError::FromErrno(err != 0 ? err : EIO);
}

#ifndef _WIN32
InOutError InOutErrorFrom(const std::error_code& error) {
  // On POSIX the system category already holds errno values; elsewhere the generic condition
  // translates the platform's own codes to errno values.
  const std::error_condition condition = error.default_error_condition();
  if (condition.category() == std::generic_category()) {
    return InOutError::FromErrno(condition.value());
  }
  return InOutError::FromErrno(error.value());
}
#endif

// Opens through the native path form, so no name is ever converted through a code page.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return _wfopen(path.c_str(), wideMode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

// Creates `path` for writing; fails with EEXIST when anything of that name exists.
std::FILE* CreateFileExclusively(const std::filesystem::path& path) {
#ifdef _WIN32
  // msvcrt.dll, the C runtime that mingw-w64 links by default, predates the "x" mode of fopen;
  // every Microsoft C runtime knows _O_EXCL, the same promise.
  const int fd =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
  return file;
#else
  return OpenFile(path, "wbx");
#endif
}

std::string RandomNamePart() {
  thread_local std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seeds{device(), device(), device(), device()};
    return std::mt19937_64(seeds);
  }();
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::uint64_t bits = generator();
  std::string part(16, '0');
  for (char& digit : part) {
    digit = kHexDigits[bits & 0xF];
    bits >>= 4;
  }
  return part;
}

// Creates a file under an unused name in `directory`. Creation is exclusive ("x"), so we never
// write into a file someone else made, not even one planted under a guessed name.
FileHandle CreateTemporaryFile(const std::filesystem::path& directory,
                               std::filesystem::path& createdPath) {
  for (int attempt = 0; attempt < kMaxTemporaryNameAttempts; ++attempt) {
    std::string name(kTemporaryPrefix);
    name += RandomNamePart();
    name += kTemporarySuffix;
    std::filesystem::path candidate = directory / name;
    errno = 0;
    if (std::FILE* file = CreateFileExclusively(candidate)) {
      createdPath = std::move(candidate);
      return FileHandle(file);
    }
    if (errno != EEXIST) ThrowLastError();
  }
  throw InOutError::FromErrno(EEXIST);
}

// fwrite may accept only part of the bytes; keep going until all are taken or the stream
// reports an error (ENOSPC, EFBIG, ...).
void WriteAll(std::FILE* file, std::string_view bytes) {
  while (!bytes.empty()) {
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    if (std::ferror(file) != 0) ThrowLastError();
    if (written == 0) throw InOutError::FromErrno(EIO);
    bytes.remove_prefix(written);
  }
}

// The data must be on disk before the rename makes it visible under the target's name;
// otherwise a crash could leave a renamed but empty file.
void FlushToDisk(std::FILE* file) {
  errno = 0;
  if (std::fflush(file) != 0) ThrowLastError();
#ifdef KAVOS_HAVE_FSYNC
  if (::fsync(::fileno(file)) != 0) ThrowLastError();
#elif defined(_WIN32)
  if (_commit(_fileno(file)) != 0) ThrowLastError();  // FlushFileBuffers
#endif
}

// Puts the complete temporary file in target's place in one step, so the target holds either
// its old content or the new one.
void MoveIntoPlace(const std::filesystem::path& temporaryPath,
                   const std::filesystem::path& target) {
#ifdef _WIN32
  // MoveFileExW is what std::filesystem::rename calls here too, but that also allows a copy
  // across volumes, which would not be one step, and reports most failures as a bare EIO.
  // While another program holds the target open without sharing its deletion (an editor,
  // a viewer, a virus scanner), Windows refuses the move and the old file stays whole.
  // Write-through returns only once the move is on disk.
  if (!MoveFileExW(temporaryPath.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    throw InOutError::FromWindowsError(GetLastError());
  }
#else
  // rename() swaps the directory entry in one step and replaces a symbolic link itself
  // rather than writing through it.
  std::error_code error;
  std::filesystem::rename(temporaryPath, target, error);
  if (error) throw InOutErrorFrom(error);
#endif
}

// A rename is durable only once the directory that holds the name is on disk too; until then a
// power cut can bring back the old entry. Platforms without directory handles (Windows) commit
// the rename with the file system's own journal and have nothing to flush here.
void FlushDirectory(const std::filesystem::path& directory) {
#ifdef KAVOS_HAVE_FSYNC
  errno = 0;
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) ThrowLastError();
  const int result = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (result != 0) throw InOutError::FromErrno(err != 0 ? err : EIO);
#else
  (void)directory;
#endif
}

// fclose can report a deferred write error, so its result counts.
void Close(FileHandle file) {
  errno = 0;
  if (std::fclose(file.release()) != 0) ThrowLastError();
}

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& path) {
  errno = 0;
  FileHandle file(OpenFile(path, "rb"));
  if (!file) ThrowLastError();
  std::string bytes;
  auto chunk = std::make_unique<char[]>(kReadChunkBytes);
  errno = 0;
  for (;;) {
    const std::size_t read = std::fread(chunk.get(), 1, kReadChunkBytes, file.get());
    bytes.append(chunk.get(), read);
    if (read < kReadChunkBytes) break;
  }
  if (std::ferror(file.get()) != 0) ThrowLastError();
  return bytes;
}

void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path temporaryPath;
  FileHandle file = CreateTemporaryFile(target.parent_path(), temporaryPath);
  try {
    WriteAll(file.get(), bytes);
    FlushToDisk(file.get());
    Close(std::move(file));
    MoveIntoPlace(temporaryPath, target);
  } catch (...) {
    file.reset();  // close before removing, which some platforms require
    RemoveQuietly(temporaryPath);
    throw;
  }
  FlushDirectory(target.parent_path());
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& directory,
                               std::filesystem::file_time_type::duration minimumAge) {
  std::error_code error;
  const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::directory_iterator entries(directory.empty() ? "." : directory, error);
  // Advanced with an error code: the range form throws when a step fails.
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::directory_entry& entry = *entries;
    if (!IsTemporaryFileName(entry.path().filename().string())) continue;
    std::error_code ignored;
    if (entry.is_symlink(ignored) || !entry.is_regular_file(ignored)) continue;
    const auto written = entry.last_write_time(ignored);
    if (ignored || now - written < minimumAge) continue;
    RemoveQuietly(entry.path());
  }
}

bool IsTemporaryFileName(std::string_view fileName) {
  return fileName.size() > kTemporaryPrefix.size() + kTemporarySuffix.size() &&
         fileName.starts_with(kTemporaryPrefix) && fileName.ends_with(kTemporarySuffix);
}

}  // namespace kavos

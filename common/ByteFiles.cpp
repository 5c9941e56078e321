#include "common/ByteFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

#include "common/Errors.h"
#include "common/FileCalls.h"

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
  if (std::fflush(file) != 0 || !CommitToDisk(file)) ThrowLastError();
}

// A rename is durable only once the directory that holds the name is on disk too; until then a
// power cut can bring back the old entry.
void FlushDirectory(const std::filesystem::path& directory) {
  errno = 0;
  if (!CommitDirectory(directory)) ThrowLastError();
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
  auto chunk = std::make_unique_for_overwrite<char[]>(kReadChunkBytes);  // fread fills it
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

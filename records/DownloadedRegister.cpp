#include "records/DownloadedRegister.h"

#include <cerrno>
#include <fstream>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "common/FileLock.h"

namespace kavos {
namespace {

constexpr char kEndOfText = 26;  // Ctrl-Z, the old end-of-file mark of text files

// Splits the register file into names. Kept tolerant because the file may have been written
// by older programs or edited by hand: LF alone ends a line too, stray CRs are dropped, and a
// final line without its line end still counts.
std::vector<std::string> ParseNames(std::string_view bytes) {
  std::vector<std::string> names;
  std::string name;
  bool lineStarted = false;   // at least one byte of the current line was seen
  bool skippingRest = false;  // a Ctrl-Z inside the line ended its name
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
      if (c == '\r') ++i;
      names.push_back(std::move(name));
      name.clear();
      lineStarted = skippingRest = false;
      continue;
    }
    if (c == kEndOfText && !lineStarted) return names;
    lineStarted = true;
    if (c == kEndOfText) skippingRest = true;
    if (skippingRest || c == '\r') continue;
    name += c;
  }
  if (lineStarted) names.push_back(std::move(name));
  return names;
}

std::string RegisterText(const std::vector<std::string>& names) {
  std::size_t size = 0;
  for (const std::string& name : names) size += name.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& name : names) {
    text += name;
    text += "\r\n";
  }
  return text;
}

// Append mode creates the file if it is missing and never truncates one that appeared
// meanwhile.
void CreateEmptyFileIfMissing(const std::filesystem::path& file) {
  errno = 0;
  std::ofstream stream(file, std::ios::binary | std::ios::app);
  if (!stream) throw InOutError::FromErrno(errno != 0 ? errno : EIO);
}

enum class LockFileMissing { kCreate, kLeave };

// The register's lock, when it can be taken: in a folder where the lock file cannot be made,
// nobody can replace the register either.
std::optional<FileLock> LockIfPossible(const std::filesystem::path& lockFile,
                                       LockFileMissing missing) {
  std::error_code error;
  if (missing == LockFileMissing::kLeave && !std::filesystem::exists(lockFile, error)) return {};
  try {
    return std::optional<FileLock>(std::in_place, lockFile);
  } catch (const InOutError&) {
    return {};
  }
}

}  // namespace

DownloadedRegister::DownloadedRegister(std::filesystem::path file) : file_(std::move(file)) {}

void DownloadedRegister::Load() {
  Clear();
  unreadableFileCode_.reset();
  // Leftovers of a run killed while it replaced the register (or the settings file beside it).
  RemoveStaleTemporaryFiles(file_.parent_path());
  // Read under the lock, so the read never meets another writer's replacement: Windows
  // refuses to replace a file that is open for reading, and to open one being replaced. In a
  // folder where the lock file cannot be made, nobody can replace the register either.
  const std::optional<FileLock> lock = LockIfPossible(LockFile(), LockFileMissing::kCreate);
  if (!ReadFile()) CreateEmptyFileIfMissing(file_);
}

void DownloadedRegister::LoadForReading() {
  Clear();
  unreadableFileCode_.reset();
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  std::optional<FileLock> lock;
  if (std::filesystem::exists(LockFile(), error)) lock.emplace(LockFile());
  ReadFile();
}

bool DownloadedRegister::ReadFile() {
  // Taken before the read: a change that comes after it is seen at the next Refresh.
  const std::optional<FileStamp> stamp = StampOf(file_);
  std::string bytes;
  try {
    bytes = ReadFileBytes(file_);
  } catch (const InOutError& error) {
    if (error.code() == kFileNotFound) return false;
    unreadableFileCode_ = error.code();
    throw;
  }
  for (std::string& name : ParseNames(bytes)) Remember(std::move(name));
  stamp_ = stamp;
  return true;
}

bool DownloadedRegister::IsDownloaded(std::string_view name) const {
  return index_.find(name) != index_.end();
}

void DownloadedRegister::Add(std::string_view name) {
  unwritten_.push_back({std::string(name), IsDownloaded(name)});
  Remember(std::string(name));
  try {
    if (unreadableFileCode_) throw InOutError(*unreadableFileCode_);
    SaveWithFileNames();
  } catch (const InOutError& error) {
    throw RegisterError(error);
  }
}

void DownloadedRegister::Refresh() {
  // Under the lock where there is one, as writers take it: Windows refuses to replace a file
  // that is open, even for its stamp. A program that only reads makes no lock file.
  const std::optional<FileLock> lock = LockIfPossible(LockFile(), LockFileMissing::kLeave);
  const std::optional<FileStamp> now = StampOf(file_);
  if (now == stamp_) return;
  std::vector<std::string> fileNames;
  try {
    fileNames = ParseNames(ReadFileBytes(file_));
  } catch (const InOutError& failure) {
    if (failure.code() != kFileNotFound) return;
  }
  unreadableFileCode_.reset();  // its names are known now: a write keeps them
  Hold(WithUnwritten(std::move(fileNames)), now);
}

void DownloadedRegister::Clear() {
  names_.clear();
  index_.clear();
  unwritten_.clear();
  stamp_.reset();
}

void DownloadedRegister::Remember(std::string name) {
  index_.insert(name);
  names_.push_back(std::move(name));
}

// Another program may have added names since this one last read the file, so the file is
// read anew under the lock, and memory takes its names plus the unwritten ones: what is in the
// file is what every program sees, whoever wrote it. A file removed meanwhile starts empty.
void DownloadedRegister::SaveWithFileNames() {
  FileLock lock(LockFile());
  std::vector<std::string> names = WithUnwritten(NamesInFile());
  ReplaceFileAtomically(file_, RegisterText(names));
  unwritten_.clear();
  Hold(std::move(names), StampOf(file_));  // the lock is still held: the file is ours
}

// The names the file holds now; none while it does not exist. Throws on any other failure.
std::vector<std::string> DownloadedRegister::NamesInFile() const {
  try {
    return ParseNames(ReadFileBytes(file_));
  } catch (const InOutError& error) {
    if (error.code() != kFileNotFound) throw;
  }
  return {};
}

std::vector<std::string> DownloadedRegister::WithUnwritten(
    std::vector<std::string> fileNames) const {
  fileNames.reserve(fileNames.size() + unwritten_.size());  // no reallocation: the views stay valid
  const std::unordered_set<std::string_view> inFile(fileNames.begin(), fileNames.end());
  for (const Unwritten& added : unwritten_) {
    // A name that another writer has added since this register last read the file is there
    // once already (both fetched the file); a name this register held is added again.
    if (!added.wasHeld && inFile.contains(added.name)) continue;
    fileNames.push_back(added.name);  // copied: a failed write keeps it unwritten
  }
  return fileNames;
}

// The unwritten names stay unwritten.
void DownloadedRegister::Hold(std::vector<std::string> names, std::optional<FileStamp> stamp) {
  std::vector<Unwritten> unwritten = std::move(unwritten_);
  Clear();
  for (std::string& name : names) Remember(std::move(name));
  stamp_ = stamp;
  unwritten_ = std::move(unwritten);
}

std::vector<std::string> DownloadedRegister::Forget(const std::vector<std::string>& names) {
  FileLock lock(LockFile());
  const std::vector<std::string> fileNames = NamesInFile();
  const std::unordered_set<std::string_view> unwanted(names.begin(), names.end());
  std::unordered_set<std::string_view> found;
  std::vector<std::string> kept;
  for (const std::string& name : fileNames) {
    if (unwanted.contains(name)) {
      found.insert(name);
    } else {
      kept.push_back(name);
    }
  }
  std::vector<std::string> forgotten;
  for (const std::string& name : names) {
    if (found.erase(name) > 0) forgotten.push_back(name);
  }
  if (!forgotten.empty()) ReplaceFileAtomically(file_, RegisterText(kept));
  std::erase_if(unwritten_, [&](const Unwritten& added) { return unwanted.contains(added.name); });
  Hold(WithUnwritten(std::move(kept)), StampOf(file_));
  return forgotten;
}

std::filesystem::path DownloadedRegister::LockFile() const { return RegisterLockFile(file_); }

std::filesystem::path RegisterLockFile(const std::filesystem::path& registerFile) {
  std::filesystem::path lock = registerFile;
  lock += kLockSuffix;
  return lock;
}

}  // namespace kavos

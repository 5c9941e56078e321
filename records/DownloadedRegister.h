// The register of file names already downloaded from the disk, kept in `downloaded.txt`: one
// name a line, each followed by CR LF. Names are bytes, compared exactly (case-sensitive).
//
// The file is only ever replaced whole and in one step, so a failed write loses no name. A
// register file that exists but cannot be read is never overwritten: after such a Load every
// Add is held back (kept in memory, not written) and throws.
//
// Several programs may add to one file at the same moment (the window, the console program,
// a timer's run). Each Add takes an exclusive lock on the lock file beside the register
// (kLockSuffix appended to its name), reads the file anew under it and writes the file's names
// followed by its own, so no writer drops a name that another has added.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/Errors.h"
#include "common/FileStamp.h"

namespace kavos {

inline constexpr const char* kLockSuffix = ".lock";

// The lock file of the register `registerFile`: its name followed by kLockSuffix. Whatever else
// is written beside the register on its behalf (the download history) is written under it too.
std::filesystem::path RegisterLockFile(const std::filesystem::path& registerFile);

// An Add that could not write the register: the InOutError it met, told apart so a program can
// say that the register failed, not the downloaded file.
class RegisterError : public InOutError {
 public:
  explicit RegisterError(const InOutError& error) : InOutError(error) {}
};

class DownloadedRegister {
 public:
  explicit DownloadedRegister(std::filesystem::path file);

  // Fills the register from the file, read under the lock (when the lock file can be made),
  // replacing what memory held; a missing file is created empty. Lines end at CR LF or LF; a lone
  // CR is dropped; a Ctrl-Z at the start of a line ends the register, one inside a line ends that
  // line's name. Throws InOutError.
  void Load();

  // Load for a program that only reads: creates nothing (neither the register nor the lock
  // file, which it takes only when it exists) and removes no leftovers; a missing register
  // reads as empty. Throws InOutError.
  void LoadForReading();

  // Takes the file as it now stands when it changed since this register last read or wrote it
  // (another program added names, a line was removed by hand), read under the lock as Add reads
  // it: memory then holds the file's names, followed by the names not yet written. An unchanged
  // file is not read. A file that cannot be read leaves memory as it was (the next Add reports
  // it); a missing one leaves only the unwritten names. Takes the lock only where its file
  // exists, so a program that only reads creates nothing. Never throws.
  void Refresh();

  // True when the register holds exactly this name.
  bool IsDownloaded(std::string_view name) const;

  // Appends the name (the caller asks IsDownloaded first; duplicates are kept) and, under the
  // lock, rewrites the whole file as the names it holds now followed by every name of this
  // register not yet written, less those that another writer put there meanwhile; memory
  // then holds the same. Throws InOutError when the lock or
  // the file cannot be read or written, or when the last Load could not read the file; the
  // name stays in memory either way, and the next successful Add writes it. Its InOutErrors
  // come as RegisterError.
  void Add(std::string_view name);

  // Takes every line that holds one of `names` out of the file, under the lock, reading it anew
  // first, so a name another program added meanwhile stays; memory then holds the file's
  // names. Returns the names that were there, in the order given, each once. Throws InOutError
  // when the lock or the file cannot be read or written; the file then stays as it was.
  std::vector<std::string> Forget(const std::vector<std::string>& names);

  std::size_t Count() const { return names_.size(); }
  const std::filesystem::path& File() const { return file_; }

  // In file order, then in the order of additions.
  const std::vector<std::string>& Names() const { return names_; }

  // Empties memory of every name, written or not; the next Add reads the file's names anew.
  // Does not lift the hold that a failed Load put on writing.
  void Clear();

 private:
  // Lets the set be searched with a string_view without building a std::string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
      return std::hash<std::string_view>{}(name);
    }
  };

  void Remember(std::string name);
  // Adds the file's names to memory; false when the file does not exist. A file that exists
  // but cannot be read holds back every later write, and throws InOutError.
  bool ReadFile();
  void SaveWithFileNames();
  std::vector<std::string> NamesInFile() const;
  // The file's names followed by the unwritten ones that the file does not hold already.
  std::vector<std::string> WithUnwritten(std::vector<std::string> fileNames) const;
  // Memory takes `names`, the unwritten ones among them; the file is as `stamp` says.
  void Hold(std::vector<std::string> names, std::optional<FileStamp> stamp);
  std::filesystem::path LockFile() const;

  std::filesystem::path file_;
  std::vector<std::string> names_;
  std::unordered_set<std::string, NameHash, std::equal_to<>> index_;
  // Names added to memory that no write has put in the file yet, in the order of additions,
  // each with whether memory held it already when it was added.
  struct Unwritten {
    std::string name;
    bool wasHeld;
  };
  std::vector<Unwritten> unwritten_;
  // Set when the file exists but could not be read: writing it would destroy the names in it.
  std::optional<int> unreadableFileCode_;
  // The file as this register last read or wrote it (nothing: missing, or not read yet).
  std::optional<FileStamp> stamp_;
};

}  // namespace kavos

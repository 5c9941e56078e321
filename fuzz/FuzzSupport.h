// What the fuzzers share: a failed check that stops the run with a message, and a scratch
// folder for the fuzzers that work on files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace kavos::fuzz {

// libFuzzer saves the input as a crash when the process aborts.
[[noreturn]] inline void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

#define KAVOS_FUZZ_CHECK(condition) \
  ((condition) ? void() : ::kavos::fuzz::Fail(__FILE__, __LINE__, #condition))

// Prints bytes with every non-printable byte escaped, for the message of a failed check.
inline void PrintBytes(const char* label, std::string_view bytes) {
  std::fprintf(stderr, "%s (%zu bytes): \"", label, bytes.size());
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", c);
    }
  }
  std::fputs("\"\n", stderr);
}

// A folder of this process's own, made once and removed at exit. It is put in memory
// (/dev/shm) when there is one, because every store flushes to disk and a real disk would slow
// the runs down a hundredfold; KAVOS_FUZZ_TMPDIR chooses another place.
class ScratchFolder {
 public:
  static const std::filesystem::path& Path() {
    static ScratchFolder folder;
    return folder.path_;
  }

  // Removes everything in the folder, so every input starts from an empty one.
  static void Empty() {
    for (const auto& entry : std::filesystem::directory_iterator(Path())) {
      std::filesystem::remove_all(entry.path());
    }
  }

 private:
  ScratchFolder() {
    std::filesystem::path base;
    if (const char* chosen = std::getenv("KAVOS_FUZZ_TMPDIR")) {
      base = chosen;
    } else if (::access("/dev/shm", W_OK) == 0) {
      base = "/dev/shm";
    } else {
      base = std::filesystem::temp_directory_path();
    }
    std::string pattern = (base / "kavos-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  std::filesystem::path path_;
};

}  // namespace kavos::fuzz

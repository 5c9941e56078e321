// The emulator's log: one line per event on a stream (stderr in the program,
// a string stream or nothing in tests). Warnings and notes always appear;
// exchanges only when the log is verbose.
#pragma once

#include <mutex>
#include <ostream>
#include <string_view>

namespace kavos::emulator {

class Log {
 public:
  // `out` may be null: then nothing is written.
  Log(std::ostream* out, bool verbose) : out_(out), verbose_(verbose) {}

  // Something the user should know about: a file left out, a failed accept.
  void Warning(std::string_view line) { Write("warning: ", line); }
  // Start and stop of the server.
  void Note(std::string_view line) { Write("", line); }
  // One command and its response, or a connection opened or closed.
  void Exchange(std::string_view line) {
    if (verbose_) Write("", line);
  }

 private:
  void Write(std::string_view prefix, std::string_view line) {
    if (out_ == nullptr) return;
    std::lock_guard<std::mutex> lock(mutex_);
    *out_ << "kavos_emulator: " << prefix << line << std::endl;
  }

  std::ostream* out_;
  bool verbose_;
  std::mutex mutex_;
};

}  // namespace kavos::emulator

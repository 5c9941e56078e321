// A program run by a test as a child process: its standard output and standard error are
// collected, and a run that outlives its deadline is killed, so a hanging program fails the
// test instead of stopping the suite. Its standard input is the null device (never a
// terminal), or, on request, it runs on a terminal of its own: standard input and output are
// a pseudo-terminal, which the test reads and types into (POSIX systems only). On Windows
// every child has a console of its own, without a window, which the test can press Ctrl-C in.
//
// The system's side is in ChildProcessPosix.cpp and ChildProcessWindows.cpp.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kavos::test {

// The size of a child's terminal (ChildProcess::Input::kTerminal), as the child reads it.
struct TerminalSize {
  int columns = 80;
  int rows = 24;
};

class ChildProcess {
 public:
  enum class Input { kNull, kTerminal };

  // Starts `program`; throws std::runtime_error when it cannot.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               Input input = Input::kNull, TerminalSize size = {});
  // Kills the child if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Collects output until `done` holds for it (checked after every read), the child closes
  // both streams, or `deadline` passes; true when `done` held.
  template <typename Done>
  bool ReadUntil(Done done, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done(out_, err_)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(left)) return done(out_, err_);
    }
    return true;
  }

  // The system's number for the child's process.
  unsigned long Id() const;

  // POSIX systems: sends `signal` to the child.
  void Signal(int signal) const;

  // Types `text` on the child's terminal (Input::kTerminal).
  void Type(const std::string& text) const;

  // Reads to the end of both streams and returns the exit code; -1 when killed at the deadline
  // or ended by a signal.
  int Wait(std::chrono::milliseconds deadline = std::chrono::seconds(60));

  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }

 private:
  struct System;  // the child's process and the ends of its streams, as the system has them

  // Waits up to `timeout` for output and appends it; false when both streams have ended or
  // time ran out.
  bool ReadSome(std::chrono::milliseconds timeout);

  std::unique_ptr<System> system_;
  std::string out_;
  std::string err_;
};

}  // namespace kavos::test

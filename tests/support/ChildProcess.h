// A program run by a test as a child process: its standard output and standard error are
// collected, and a run that outlives its deadline is killed, so a hanging program fails the
// test instead of stopping the suite. Its standard input is /dev/null (never a terminal), or,
// on request, it runs on a terminal of its own: standard input and output are a
// pseudo-terminal, which the test reads and types into. POSIX only.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kavos::test {

class ChildProcess {
 public:
  enum class Input { kNull, kTerminal };

  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               Input input = Input::kNull) {
    int out[2], err[2];
    if (input == Input::kTerminal) {
      if (openpty(&out[0], &out[1], nullptr, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
      }
      terminal_ = out[0];
    } else if (pipe(out) != 0) {
      throw std::runtime_error("pipe failed");
    }
    if (pipe(err) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input == Input::kTerminal) {
      posix_spawn_file_actions_adddup2(&actions, out[1], STDIN_FILENO);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addclose(&actions, err[1]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
  }
  ~ChildProcess() {
    if (!exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(outFd_);
    close(errFd_);
  }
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
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return done(out_, err_);
    }
    return true;
  }

  void Signal(int signal) const { kill(pid_, signal); }

  // Types `text` on the child's terminal.
  void Type(const std::string& text) const {
    if (terminal_ < 0 ||
        write(terminal_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("cannot type on the child's terminal");
    }
  }

  // Reads to the end of both streams and returns the exit code; -1 when killed at the deadline
  // or ended by a signal.
  int Wait(std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    ReadUntil([](const std::string&, const std::string&) { return false; }, deadline);
    int status = 0;
    // The streams close a moment before the child has ended.
    while (waitpid(pid_, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      ADD_FAILURE() << "the child outlived its deadline and is killed";
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      exited_ = true;
      return -1;
    }
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }

 private:
  // Waits up to `timeoutMs` for output; false when both streams have ended or time ran out.
  bool ReadSome(int timeoutMs) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    const int nfds = (outOpen_ || errOpen_) ? 2 : 0;
    if (nfds == 0) return false;
    if (!outOpen_) fds[0].fd = -1;
    if (!errOpen_) fds[1].fd = -1;
    if (poll(fds, 2, timeoutMs) <= 0) return false;
    Drain(fds[0], outFd_, out_, outOpen_);
    Drain(fds[1], errFd_, err_, errOpen_);
    return outOpen_ || errOpen_;
  }

  static void Drain(const pollfd& polled, int fd, std::string& into, bool& open) {
    if (polled.fd < 0 || polled.revents == 0) return;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {  // a terminal whose last user has ended reads as an error (EIO)
      open = false;
    } else {
      into.append(buffer, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  int terminal_ = -1;  // the terminal's controlling side, when the child runs on one
  bool outOpen_ = true;
  bool errOpen_ = true;
  bool exited_ = false;
  std::string out_;
  std::string err_;
};

}  // namespace kavos::test

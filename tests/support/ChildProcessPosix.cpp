// The child through posix_spawn, its streams through pipes or a pseudo-terminal and poll.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

// The child gets this process's own environment through posix_spawn below.
extern char** environ;

namespace kavos::test {

// The descriptors are the parent's ends. With a terminal, terminal and outFd are the same
// descriptor, so the destructor closes it once, through outFd.
struct ChildProcess::System {
  pid_t pid = -1;
  int outFd = -1;
  int errFd = -1;
  int terminal = -1;  // the terminal's controlling side, when the child runs on one
  bool outOpen = true;
  bool errOpen = true;
  // Set by Wait once the child is reaped; from then on its pid may belong to another process, so
  // the destructor must not signal it.
  bool exited = false;
};

namespace {

// Makes one read of at most 4096 bytes, which cannot block after poll has reported the stream;
// 5000 waiting bytes take two ReadSome calls.
void Drain(const pollfd& polled, int fd, std::string& into, bool& open) {
  // Any event counts, not POLLIN alone: a closed pipe can report just POLLHUP, and the read then
  // returns 0 and ends the stream.
  if (polled.fd < 0 || polled.revents == 0) return;
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) {  // a terminal whose last user has ended reads as an error (EIO)
    open = false;
  } else {
    into.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           Input input, TerminalSize size)
    : system_(std::make_unique<System>()) {
  // Index 0 stays with the parent, index 1 goes to the child.
  int out[2], err[2];
  if (input == Input::kTerminal) {
    if (openpty(&out[0], &out[1], nullptr, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    system_->terminal = out[0];
    // Set before the spawn, so the child finds this size from its first look.
    const winsize window{static_cast<unsigned short>(size.rows),
                         static_cast<unsigned short>(size.columns), 0, 0};
    if (ioctl(out[0], TIOCSWINSZ, &window) != 0) throw std::runtime_error("TIOCSWINSZ failed");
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
  // Actions run in the order added: the ends are copied onto the standard streams before the
  // originals close.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addclose(&actions, err[1]);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int spawned =
      posix_spawn(&system_->pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a writing end, the pipe would never report its end, even after the child
  // exits.
  close(out[1]);
  close(err[1]);
  system_->outFd = out[0];
  system_->errFd = err[0];
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
}

ChildProcess::~ChildProcess() {
  if (!system_->exited) {
    kill(system_->pid, SIGKILL);
    waitpid(system_->pid, nullptr, 0);
  }
  close(system_->outFd);
  close(system_->errFd);
}

unsigned long ChildProcess::Id() const { return static_cast<unsigned long>(system_->pid); }

void ChildProcess::Signal(int signal) const { kill(system_->pid, signal); }

// Bytes written to the controlling side arrive as the child's standard input; with pipes, terminal
// stays -1 and this throws.
void ChildProcess::Type(const std::string& text) const {
  if (system_->terminal < 0 ||
      write(system_->terminal, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("cannot type on the child's terminal");
  }
}

int ChildProcess::Wait(std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  // The condition never holds, so output is collected first: a child blocked on a full pipe could
  // not exit.
  ReadUntil([](const std::string&, const std::string&) { return false; }, deadline);
  int status = 0;
  // The streams close a moment before the child has ended.
  while (waitpid(system_->pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // If the loop has already reaped the child, this gives -1, not 0, and the branch is skipped.
  if (waitpid(system_->pid, &status, WNOHANG) == 0) {
    ADD_FAILURE() << "the child outlived its deadline and is killed";
    kill(system_->pid, SIGKILL);
    waitpid(system_->pid, &status, 0);
    system_->exited = true;
    return -1;
  }
  system_->exited = true;
  // An exit with 3 returns 3; death by a signal returns -1, as a missed deadline does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::ReadSome(std::chrono::milliseconds timeout) {
  System& s = *system_;
  if (!s.outOpen && !s.errOpen) return false;
  // poll ignores a negative descriptor, so an ended stream cannot wake it again.
  pollfd fds[2] = {{s.outOpen ? s.outFd : -1, POLLIN, 0}, {s.errOpen ? s.errFd : -1, POLLIN, 0}};
  // A time-out also returns false, so false does not mean that the streams have ended.
  if (poll(fds, 2, static_cast<int>(timeout.count())) <= 0) return false;
  Drain(fds[0], s.outFd, out_, s.outOpen);
  Drain(fds[1], s.errFd, err_, s.errOpen);
  return s.outOpen || s.errOpen;
}

}  // namespace kavos::test

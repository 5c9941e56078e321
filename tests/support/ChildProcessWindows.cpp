// The child through CreateProcessW, its streams through anonymous pipes. Windows cannot wait on
// an anonymous pipe with a time limit, so ReadSome looks into both pipes (PeekNamedPipe) in
// short pauses until one has output, both have ended, or the time is up.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "common/CodePageWindows.h"

namespace kavos::test {

struct ChildProcess::System {
  PROCESS_INFORMATION process{};
  HANDLE out = INVALID_HANDLE_VALUE;  // the reading ends
  HANDLE err = INVALID_HANDLE_VALUE;
  bool outOpen = true;
  bool errOpen = true;
  bool exited = false;
};

namespace {

constexpr auto kLookEvery = std::chrono::milliseconds(2);

std::wstring Wide(const std::string& utf8) {
  return WideFromCodePage(utf8, CP_UTF8).value_or(std::wstring());
}

// One argument as the C runtime splits a command line: in quotes, a quote escaped with a
// backslash, and the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// A relative path names a program beside the test executable.
std::filesystem::path ProgramPath(const std::string& program) {
  const std::filesystem::path path(Wide(program));
  if (path.is_absolute()) return path;
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length == MAX_PATH) throw std::runtime_error("cannot find the test program");
  return std::filesystem::path(std::wstring(self, length)).parent_path() / path;
}

// A pipe whose writing end the child inherits.
void Pipe(HANDLE& reading, HANDLE& writing) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  if (!CreatePipe(&reading, &writing, &inherited, 0)) throw std::runtime_error("pipe failed");
  SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
}

// Appends what the pipe holds; false once it has ended (the child closed it) or fails.
bool Drain(HANDLE pipe, std::string& into) {
  DWORD available = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
  while (available > 0) {
    char buffer[4096];
    DWORD n = 0;
    if (!ReadFile(pipe, buffer, available < sizeof buffer ? available : sizeof buffer, &n,
                  nullptr)) {
      return false;
    }
    into.append(buffer, n);
    available -= n;
  }
  return true;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           Input input, TerminalSize /*size*/)
    : system_(std::make_unique<System>()) {
  if (input == Input::kTerminal) throw std::logic_error("no pseudo-terminal on Windows");
  const std::filesystem::path path = ProgramPath(program);
  std::wstring commandLine = Quoted(path.wstring());
  for (const std::string& argument : arguments) commandLine += L" " + Quoted(Wide(argument));

  HANDLE outWriting = INVALID_HANDLE_VALUE, errWriting = INVALID_HANDLE_VALUE;
  Pipe(system_->out, outWriting);
  Pipe(system_->err, errWriting);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE null = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null;
  startup.hStdOutput = outWriting;
  startup.hStdError = errWriting;
  // A console of its own, without a window: Ctrl-C reaches the child there alone.
  const BOOL started =
      CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                     nullptr, nullptr, &startup, &system_->process);
  CloseHandle(outWriting);
  CloseHandle(errWriting);
  if (null != INVALID_HANDLE_VALUE) CloseHandle(null);
  if (!started) {
    CloseHandle(system_->out);
    CloseHandle(system_->err);
    throw std::runtime_error("cannot start " + program + ": error " +
                             std::to_string(GetLastError()));
  }
}

ChildProcess::~ChildProcess() {
  if (!system_->exited) {
    TerminateProcess(system_->process.hProcess, 1);
    WaitForSingleObject(system_->process.hProcess, INFINITE);
  }
  CloseHandle(system_->process.hThread);
  CloseHandle(system_->process.hProcess);
  CloseHandle(system_->out);
  CloseHandle(system_->err);
}

unsigned long ChildProcess::Id() const { return system_->process.dwProcessId; }

void ChildProcess::Signal(int) const { throw std::logic_error("no POSIX signals on Windows"); }

void ChildProcess::Type(const std::string&) const {
  throw std::logic_error("no pseudo-terminal on Windows");
}

int ChildProcess::Wait(std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  ReadUntil([](const std::string&, const std::string&) { return false; }, deadline);
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  const HANDLE process = system_->process.hProcess;
  system_->exited = true;
  // The streams close a moment before the child has ended.
  if (WaitForSingleObject(process, static_cast<DWORD>(std::max<long long>(left.count(), 0))) !=
      WAIT_OBJECT_0) {
    ADD_FAILURE() << "the child outlived its deadline and is killed";
    TerminateProcess(process, 1);
    WaitForSingleObject(process, INFINITE);
    return -1;
  }
  DWORD exitCode = 0;
  return GetExitCodeProcess(process, &exitCode) ? static_cast<int>(exitCode) : -1;
}

bool ChildProcess::ReadSome(std::chrono::milliseconds timeout) {
  System& s = *system_;
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::size_t before = out_.size() + err_.size();
    if (s.outOpen) s.outOpen = Drain(s.out, out_);
    if (s.errOpen) s.errOpen = Drain(s.err, err_);
    if (!s.outOpen && !s.errOpen) return false;
    if (out_.size() + err_.size() > before) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kLookEvery);
  }
}

}  // namespace kavos::test

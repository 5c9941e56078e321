// Errors that the client raises. Every failure is an exception; the window's
// handlers catch them and show either their own message or the error report.
// Messages are UTF-8.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kavos {

// A text that IntegerFromText (or a field read through it) does not accept.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text);
};

// The classic runtime's numbering of local file failures; the message text of
// an InOutError is chosen by it. Any other number is shown as "I/O error N".
enum IoCode : int {
  kFileNotFound = 2,
  kInvalidFileName = 3,
  kTooManyOpenFiles = 4,
  kFileAccessDenied = 5,
  kReadBeyondEndOfFile = 100,
  kDiskFull = 101,
};

// A local file operation that failed, with its IoCode (or another number).
class InOutError : public std::runtime_error {
 public:
  explicit InOutError(int code);
  int code() const { return code_; }

  // Maps a POSIX errno value to the classic code and its message.
  static InOutError FromErrno(int err);
  // Maps a Windows error code (GetLastError) the same way: the classic codes are Windows'
  // own numbers, a full disk becomes kDiskFull, and any other code is kept, as the classic
  // runtime kept it ("I/O error 32" for a file another program holds open).
  static InOutError FromWindowsError(unsigned long code);

 private:
  int code_;
};

// A write to the settings file that failed: "Unable to write to <path>".
class IniWriteError : public std::runtime_error {
 public:
  explicit IniWriteError(std::string_view path);
};

// What failed in the TCP client, where it can tell: a person acts differently on each.
enum class TcpFailure {
  kOther,             // a socket error the kinds below do not name: the message says it
  kAlreadyConnected,  // a connect while a connection is open
  kHostNotFound,      // the host name does not resolve
  kRefused,           // nothing listens at the address and port
  kConnectTimedOut,   // no answer to the connect in its time
  kReadTimedOut,      // nothing came for the read time-out
  kClosedByPeer,      // the device closed the connection: its end of the stream came
  kResetByPeer,       // the device reset or aborted the connection: the message says how
  kNotConnected,      // no connection is open
};

// Any failure of the TCP client: connect, write, read, time-out.
class TcpError : public std::runtime_error {
 public:
  explicit TcpError(const std::string& message, TcpFailure kind = TcpFailure::kOther)
      : std::runtime_error(message), kind_(kind) {}
  TcpFailure kind() const { return kind_; }

 private:
  TcpFailure kind_;
};

}  // namespace kavos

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

// A local file operation that failed. `code` follows the classic runtime's
// numbering (2 file not found, 3 invalid filename, 5 access denied, 101 disk
// full, ...), because that is what the message text is chosen by.
class InOutError : public std::runtime_error {
 public:
  explicit InOutError(int code);
  int code() const { return code_; }

  // Maps a POSIX errno value to the classic code and its message.
  static InOutError FromErrno(int err);

 private:
  int code_;
};

// A write to the settings file that failed: "Unable to write to <path>".
class IniWriteError : public std::runtime_error {
 public:
  explicit IniWriteError(std::string_view path);
};

// Any failure of the TCP client: connect, write, read, time-out.
class TcpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kavos

#include "common/Errors.h"

#include <cerrno>

namespace kavos {
namespace {

std::string InOutMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    default: return "I/O error " + std::to_string(code);
  }
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid integer value") {}

InOutError::InOutError(int code) : std::runtime_error(InOutMessage(code)), code_(code) {}

InOutError InOutError::FromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return InOutError(2);
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ: return InOutError(3);
    case EMFILE:
    case ENFILE: return InOutError(4);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return InOutError(5);
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return InOutError(101);
    default: return InOutError(err);
  }
}

IniWriteError::IniWriteError(std::string_view path)
    : std::runtime_error("Unable to write to " + std::string(path)) {}

}  // namespace kavos

/*
 * Builds the messages and codes of the exceptions. The mappings from errno and from Windows errors
 * both end in the InOutError constructor, which picks the message by the number alone, so a
 * mapping only has to choose that number. They return the error, and the caller throws it.
 */
#include "common/Errors.h"

#include <cerrno>

namespace kavos {
namespace {

std::string InOutMessage(int code) {
  switch (code) {
    case kFileNotFound: return "File not found";
    case kInvalidFileName: return "Invalid filename";
    case kTooManyOpenFiles: return "Too many open files";
    case kFileAccessDenied: return "File access denied";
    case kReadBeyondEndOfFile: return "Read beyond end of file";
    case kDiskFull: return "Disk full";
    default: return "I/O error " + std::to_string(code);
  }
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid integer value") {}

// The base class is built before code_ is set, so the message must come from the parameter.
InOutError::InOutError(int code) : std::runtime_error(InOutMessage(code)), code_(code) {}

InOutError InOutError::FromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return InOutError(kFileNotFound);
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ: return InOutError(kInvalidFileName);
    case EMFILE:
    case ENFILE: return InOutError(kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return InOutError(kFileAccessDenied);
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT  // not in the Windows C runtime
    // A used-up quota counts as a full disk: this label shares the return below.
    case EDQUOT:
#endif
      return InOutError(kDiskFull);
    default: return InOutError(err);
  }
}

InOutError InOutError::FromWindowsError(unsigned long code) {
  // The classic codes 2 to 5 are Windows' own error codes; Windows names these ones too.
  constexpr unsigned long kHandleDiskFull = 39;  // ERROR_HANDLE_DISK_FULL
  constexpr unsigned long kDiskFullError = 112;  // ERROR_DISK_FULL
  if (code == kHandleDiskFull || code == kDiskFullError) return InOutError(kDiskFull);
  // Codes 2 to 5 need no mapping: 5 already equals kFileAccessDenied and so reads "File access
  // denied".
  return InOutError(static_cast<int>(code));
}

IniWriteError::IniWriteError(std::string_view path)
    : std::runtime_error("Unable to write to " + std::string(path)) {}

}  // namespace kavos

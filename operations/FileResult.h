// How one file of a download or a delete ended, as the engine tells its host: a program that
// names each file's fate (the console program, a script through it) need not piece it
// together from the status line, which names only the last file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "operations/Reason.h"

namespace kavos {

enum class FileEnd {
  kStored,    // downloaded, stored and about to be registered
  kEmpty,     // came with no bytes: neither stored nor registered
  kDeleted,   // deleted on the device
  kSkipped,   // the device passed over it with another code than go-ahead or refusal
  kRefused,   // the device refused it with its error code and a text of its own
  kFailed,    // the connection, the device's answers or the disk failed during it
  kSetAside,  // an unattended download passed over it for a reason of its own and went on:
              // not stored nor registered (its cause and reason say why)
};

struct FileResult {
  FileEnd end;
  std::string name;  // the device's bytes
  // kRefused, and kSetAside for a refusal: the device's own text, in its bytes; kFailed and
  // kSetAside otherwise: why, in words (UTF-8, English) such as the system's message.
  std::string cause{};
  Reason reason = Reason::kUnknown;  // kRefused, kFailed and kSetAside: the cause's kind
  std::uint16_t code = 0;            // kSkipped: the code the device answered with
  std::filesystem::path path{};      // kStored: where the file lies
  std::uint64_t bytes = 0;           // kStored: its size
};

}  // namespace kavos

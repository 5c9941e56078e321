// The client's settings file: a classic INI file read and written key by key.
//
//   [Section]        names compare case-insensitively (ASCII), ignoring blanks around them
//   ; comment
//   Key=Value        the value is trimmed; one pair of enclosing double quotes is removed
//
// Lines end in CR LF or LF. Nothing is cached: every call goes to the file on disk, so edits
// made by the user between calls are seen and kept. Values are bytes, never converted.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavos {

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path);

  // The value of `key` in `section`, or `defaultValue` when the file, the section or the key
  // does not exist, or the file cannot be read. Reading never creates the file. The first
  // matching section, and the first matching key in it, win. At most 2,047 bytes of a value
  // are returned (a longer value is cut to its first 2,047 bytes).
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;

  // Gives `key` the value `value`, changing only that key's line (or adding one line, or a new
  // section at the end of the file) and keeping every other byte of the file. The file is
  // replaced in one step, so a failure leaves it as it was. Any value of up to 2,047 bytes that
  // this stores reads back unchanged (values with blanks at either end, or enclosed in double
  // quotes, are written inside one more pair of quotes).
  // Throws IniWriteError(path) on failure, and also, before touching the file, for a value
  // holding CR, LF or NUL, or for a name that cannot be written as one (line breaks, NUL, a
  // key holding '=' or starting with ';' or '[').
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::filesystem::path path_;
};

}  // namespace kavos

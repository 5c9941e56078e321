// The client's settings file: a classic INI file read and written key by key, the way the
// platform's private-profile routines treat a file edited by hand.
//
//   [Section] ; note   a line starting with '[' that holds a ']'; the name runs to the line's
//                      last ']' and what follows it is ignored
//   ; comment
//   Key=Value          the value is trimmed, then one pair of enclosing quotes is removed,
//                      double or single alike
//   Key                a line without '=' is a key without a value: it reads as missing, and
//                      as the first line of its name it hides a later Key=Value
//
// Names compare case-insensitively (ASCII), ignoring blanks around them. Lines end in CR LF, LF
// or a lone CR. Nothing is cached: every call goes to the file on disk, so edits made by the
// user between calls are seen and kept. Values are bytes, never converted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavos {

// True when two section or key names are one name: ASCII letters compare without their case.
bool IniNamesEqual(std::string_view a, std::string_view b);

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path);

  // The value of `key` in `section`, or `defaultValue` when the file, the section or the key
  // does not exist, or the file cannot be read. Reading never creates the file. The first
  // matching section, and the first line of the key's name in it, win; when that line is a
  // bare name, the key has no value and `defaultValue` is returned. At most 2,047 bytes of a
  // value are returned (a longer value is cut to its first 2,047 bytes).
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;

  // The names of the keys in the first matching `section`, bare names included, as the file
  // spells them and in its order; nullopt when the file cannot be read or has no such section.
  std::optional<std::vector<std::string>> KeyNames(std::string_view section) const;

  // Gives `key` the value `value`, changing only that key's line (or adding one line, or a new
  // section at the end of the file) and keeping every other byte of the file. The first line
  // of the key's name, a bare name included, is rewritten as "name=value": the name spelled as
  // that line spells it, no blanks before it or around '=', and the line's own line end.
  // A key that is added is spelled as `key` (without blanks at its ends), below the section's
  // last line that is not blank (a key, a bare name or a comment), above the blank lines that
  // end the section; added lines end in a lone CR where the line above them does, else in
  // CR LF. The file is replaced in one step, so a failure leaves it as it was. Any value of up
  // to 2,047 bytes that this stores reads back unchanged (values with blanks at either end, or
  // enclosed in a pair of like quotes, double or single, are written inside one more pair of
  // quotes). Throws IniWriteError(path) on failure, and also, before touching the file, for a
  // value holding CR, LF or NUL, or for a name that cannot be written as one (line breaks,
  // NUL, a key holding '=' or starting with ';' or '[').
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::filesystem::path path_;
};

}  // namespace kavos

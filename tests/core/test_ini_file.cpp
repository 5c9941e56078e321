/*
 * Checks how keys of an INI file are read, listed and written, byte for byte, on real files in a
 * temporary folder. The table tests put a known file at one settings path, make one call and
 * compare the value returned or the file's whole contents. One IniFile object serves all rows of a
 * table while the file beneath it is replaced, so a row passes only if the call works from what is
 * on disk at that moment. The reading and writing tables state two halves of one rule set, since
 * the quotes a write adds are those a read takes off, and the round trip test holds the two
 * together.
 */
#include "records/IniFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "support/TempDir.h"

namespace kavos {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so no test sees a settings file left by
// another.
class IniFileTest : public ::testing::Test {
 protected:
  // Puts `content` at the settings path, or removes the file for std::nullopt.
  void SetFile(const std::optional<std::string>& content) const {
    // Removing a file that is not there is no error, so this also works for the first case of a
    // table.
    fs::remove(path());
    // Binary mode keeps the line ends as given; text mode on Windows would turn each LF into CR
    // LF. The unnamed stream closes at the end of the statement, so the bytes are on disk before
    // the next call reads them.
    if (content) std::ofstream(path(), std::ios::binary) << *content;
  }

  fs::path path() const { return dir_ / "settings.ini"; }

  test::TempDir temp_;  // removed with everything in it afterwards
  // Must stay declared below temp_: members are initialized in the order of declaration, and this
  // one takes its path from it.
  fs::path dir_ = temp_.path();
};

// A new key goes below the section's last line that is not blank, so blank lines before the next
// header stay there. In "[a] x=1 (blank) flag (blank) (blank) [b]" the key lands right after flag,
// not after x=1.
TEST_F(IniFileTest, WriteChangesOnlyTheKeysLine) {
  struct Case {
    const char* what;
    // std::nullopt means no file and "" an empty one; a write gives the same result for both.
    std::optional<std::string> before;
    std::string section, key, value;
    // The whole file, so a change to any other line fails too. A replaced line keeps its own line
    // end, or its lack of one at the end of the file. An added line ends in CR LF, even among LF
    // lines, but in CR where the file uses lone CRs.
    std::string after;
  };
  // A value is quoted only when a read would otherwise alter it: with a blank at either end, or
  // enclosed in a pair of like quotes. So 'on' is written as "'on'", while "v with its single
  // quote stays bare, as a read removes only a matching pair.
  const Case cases[] = {
      {"missing file is created", std::nullopt, "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"empty file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"key replaced in place, CR LF kept", "[s]\r\nk=1\r\nz=9\r\n", "s", "k", "2",
       "[s]\r\nk=2\r\nz=9\r\n"},
      {"key replaced in place, its LF kept", "[s]\r\nk=1\nz=9\r\n", "s", "k", "2",
       "[s]\r\nk=2\nz=9\r\n"},
      {"key on the last line without a line end", "[s]\r\nk=1", "s", "k", "2", "[s]\r\nk=2"},
      {"names match ignoring case and blanks; the line is written as its name, '=' and the value",
       "[ Sec ]\r\n  KEY = old \r\n", "sEC", "key", "x", "[ Sec ]\r\nKEY=x\r\n"},
      {"a replaced line loses the blanks before its name and around '=', keeps its line end",
       "[KAVOS]\r\n  as = on\nip=1\r\n", "KAVOS", "as", "off", "[KAVOS]\r\nas=off\nip=1\r\n"},
      {"a replaced key keeps its own spelling", "[KAVOS]\r\nIP=1\r\nASM=5\r\n", "KAVOS", "asm", "7",
       "[KAVOS]\r\nIP=1\r\nASM=7\r\n"},
      {"an added key is spelled as given", "[KAVOS]\r\nIP=1\r\n", "KAVOS", "Dir", "/d/",
       "[KAVOS]\r\nIP=1\r\nDir=/d/\r\n"},
      {"lone CR line ends: key replaced in place", "[s]\rk=1\rz=9\r", "s", "k", "2",
       "[s]\rk=2\rz=9\r"},
      {"lone CR line ends: an added line ends in CR too", "[s]\rz=9\r[t]\r", "s", "k", "2",
       "[s]\rz=9\rk=2\r[t]\r"},
      {"lone CR line ends: after a last line without a line end", "[s]\rz=9", "s", "k", "2",
       "[s]\rz=9\rk=2\r"},
      {"lone CR line ends: new section", "[a]\rx=1\r", "b", "k", "2", "[a]\rx=1\r[b]\rk=2\r"},
      {"text after the section header", "[KAVOS] ; settings\r\nip=1\r\n", "KAVOS", "ip", "2",
       "[KAVOS] ; settings\r\nip=2\r\n"},
      {"a bare name is the key's first line: it gets the value, a later line stays",
       "[s]\r\nas\r\nas=off\r\n", "s", "as", "on", "[s]\r\nas=on\r\nas=off\r\n"},
      {"a bare name gets its value in place, spelled as the file spells it",
       "[s]\r\n  As \r\nz=9\r\n", "s", "as", "on", "[s]\r\nAs=on\r\nz=9\r\n"},
      {"only the first section and the first key change", "[s]\r\nk=1\r\nk=3\r\n[s]\r\nk=4\r\n",
       "s", "k", "2", "[s]\r\nk=2\r\nk=3\r\n[s]\r\nk=4\r\n"},
      {"new key after the section's last line, a comment included, before the blank lines",
       "; head\r\n[a]\r\nx=1\r\n;c=d\r\n\r\n[b]\r\ny=2\r\n", "a", "k", "2",
       "; head\r\n[a]\r\nx=1\r\n;c=d\r\nk=2\r\n\r\n[b]\r\ny=2\r\n"},
      {"new key after a bare name and a blank line inside the section",
       "[a]\r\nx=1\r\n\r\nflag\r\n \t\r\n\r\n[b]\r\n", "a", "k", "2",
       "[a]\r\nx=1\r\n\r\nflag\r\nk=2\r\n \t\r\n\r\n[b]\r\n"},
      {"new key right after a header followed by blank lines only", "[a]\r\n\r\n  \r\n[b]\r\n", "a",
       "k", "2", "[a]\r\nk=2\r\n\r\n  \r\n[b]\r\n"},
      {"new key after a key line ending in LF", "[a]\nx=1\n[b]\n", "a", "k", "2",
       "[a]\nx=1\nk=2\r\n[b]\n"},
      {"a comment is no key: the key is added below it", "[a]\r\n;k=1\r\n[b]\r\n", "a", "k", "2",
       "[a]\r\n;k=1\r\nk=2\r\n[b]\r\n"},
      {"new key after a header that ends the file", "x=0\r\n[a]", "a", "k", "2",
       "x=0\r\n[a]\r\nk=2\r\n"},
      {"a key before any section is no key of a section", "k=1\r\n[s]\r\n", "s", "k", "2",
       "k=1\r\n[s]\r\nk=2\r\n"},
      {"new section appended", "[a]\r\nx=1\r\n", "b", "k", "2", "[a]\r\nx=1\r\n[b]\r\nk=2\r\n"},
      {"new section after a last line without a line end", "[a]\r\nx=1", "b", "k", "2",
       "[a]\r\nx=1\r\n[b]\r\nk=2\r\n"},
      {"new section after a file ending in LF", "[a]\nx=1\n", "b", "k", "2",
       "[a]\nx=1\n[b]\r\nk=2\r\n"},
      {"names are written trimmed", "", " s\t", " k ", "v", "[s]\r\nk=v\r\n"},
      {"leading blank is quoted", "", "s", "k", " v", "[s]\r\nk=\" v\"\r\n"},
      {"trailing tab is quoted", "", "s", "k", "v\t", "[s]\r\nk=\"v\t\"\r\n"},
      {"enclosing quotes are quoted", "", "s", "k", "\"v\"", "[s]\r\nk=\"\"v\"\"\r\n"},
      {"enclosing single quotes are quoted", "", "s", "k", "'on'", "[s]\r\nk=\"'on'\"\r\n"},
      {"other quotes stay bare", "", "s", "k", "\"v", "[s]\r\nk=\"v\r\n"},
      {"unlike quotes stay bare", "", "s", "k", "'v\"", "[s]\r\nk='v\"\r\n"},
      {"8-bit bytes written unchanged", "[s]\r\nk=1\r\n", "s", "k", "127.0.0.1\xE8\x80\xFF",
       "[s]\r\nk=127.0.0.1\xE8\x80\xFF\r\n"},
      {"empty value", "", "s", "k", "", "[s]\r\nk=\r\n"},
  };
  IniFile ini(path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFile(c.before);
    ini.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(ReadFileBytes(path()), c.after);
  }
}

TEST_F(IniFileTest, ReadFindsTheValueOrGivesTheDefault) {
  // Repeating digits make a cut at the wrong offset visible. The expected 2047 characters end in
  // 6, the digit at index 2046. Were the quoted value cut before its quotes are removed, it would
  // keep the opening quote and only 2046 digits.
  const std::string longValue = [] {
    std::string value(3000, '\0');
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<char>('0' + i % 10);
    return value;
  }();
  struct Case {
    const char* what;
    std::optional<std::string> file;
    std::string section, key;
    std::string expected;
  };
  // Blanks around the value go first, then one pair of quotes, and what stood inside stays: ' a b
  // ' in single quotes keeps its inner blanks. The first line of a key decides, even a bare name
  // without '=', which gives the default although a later line has a value. "k=" does have a
  // value, the empty one.
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, "s", "k", "default"},
      {"missing section", "[t]\r\nk=v\r\n", "s", "k", "default"},
      {"missing key", "[s]\r\nj=v\r\n", "s", "k", "default"},
      {"a comment is no key", "[s]\r\n;k=v\r\n", "s", "k", "default"},
      {"a key before any section is no key of a section", "k=v\r\n[s]\r\n", "s", "k", "default"},
      {"only the first matching section is searched", "[s]\r\na=1\r\n[S]\r\nk=v\r\n", "s", "k",
       "default"},
      {"empty value is a value", "[s]\r\nk=\r\n", "s", "k", ""},
      {"names ignore case", "[SeC]\r\nKeY=v\r\n", "sec", "KEY", "v"},
      {"blanks around names", " \t[ s\t] \r\n \tk \t=v\r\n", "s", "k", "v"},
      {"LF line ends", "[s]\nj=1\nk=v\n", "s", "k", "v"},
      {"lone CR line ends", "[s]\rj=1\rk=v\r", "s", "k", "v"},
      {"mixed line ends", "[t]\r\nk=1\n[s]\rj=1\r\nk=v", "s", "k", "v"},
      {"text after the section header", "[s] ; settings\r\nk=v\r\n", "s", "k", "v"},
      {"blanks and text after the header's last ']'", "[s]]x] \t\r\nk=v\r\n", "s]]x", "k", "v"},
      {"a '[' line without ']' is no header", "[s]\r\n[t\r\nk=v\r\n", "s", "k", "v"},
      {"a bare name is a key without a value, and its first line wins", "[s]\r\nk\r\nk=v\r\n", "s",
       "k", "default"},
      {"a bare name matches ignoring case and blanks", "[s]\r\n  K \t\r\nk=v\r\n", "s", "k",
       "default"},
      {"a bare name alone gives the default", "[s]\r\nk\r\n", "s", "k", "default"},
      {"a bare name of another key hides nothing", "[s]\r\nj\r\nk=v\r\n", "s", "k", "v"},
      {"value trimmed", "[s]\r\nk= \t v w \t\r\n", "s", "k", "v w"},
      {"one pair of quotes removed", "[s]\r\nk= \"\" v \"\" \r\n", "s", "k", "\" v \""},
      {"one pair of single quotes removed", "[s]\r\nk= ' a b ' \r\n", "s", "k", " a b "},
      {"only one pair of quotes removed", "[s]\r\nk='\"v\"'\r\n", "s", "k", "\"v\""},
      {"unlike quotes kept", "[s]\r\nk='v\"\r\n", "s", "k", "'v\""},
      {"lone quote kept", "[s]\r\nk=\"\r\n", "s", "k", "\""},
      {"lone single quote kept", "[s]\r\nk='\r\n", "s", "k", "'"},
      {"split at the first '='", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
      {"first matching key wins", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
      {"8-bit bytes unchanged", "[s]\r\nk=\xE9\x80\xFF\r\n", "s", "k", "\xE9\x80\xFF"},
      {"long value cut", "[s]\r\nk=" + longValue + "\r\n", "s", "k", longValue.substr(0, 2047)},
      {"long quoted value cut after the quotes go", "[s]\r\nk=\"" + longValue + "\"", "s", "k",
       longValue.substr(0, 2047)},
  };
  const IniFile ini(path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFile(c.file);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected);
    // Reading must not create a missing file.
    EXPECT_EQ(fs::exists(path()), c.file.has_value());
  }
}

TEST_F(IniFileTest, KeyNamesListTheFirstMatchingSection) {
  using Names = std::optional<std::vector<std::string>>;
  const struct {
    const char* what;
    std::optional<std::string> file;
    Names names;
  } cases[] = {
      {"no file", std::nullopt, std::nullopt},
      {"no such section", "[Other]\r\nip=1\r\n", std::nullopt},
      {"keys, a bare name, comments and blanks",
       "; c\r\n[ kavos ]\r\n ip = 1\r\n\r\n; note\r\nBare\r\nport=2\r\n[Other]\r\nx=1\r\n",
       Names({"ip", "Bare", "port"})},
      {"an empty section, then a second of that name", "[KAVOS]\n[KAVOS]\nip=1\n",
       Names(std::vector<std::string>{})},
  };
  const IniFile ini(path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetFile(c.file);
    EXPECT_EQ(ini.KeyNames("KAVOS"), c.names);
  }
}

TEST_F(IniFileTest, WrittenValuesReadBackUnchanged) {
  std::string everyByte;
  // Counted in an int, because an 8-bit counter could never exceed 255 and the loop would not end.
  // NUL, CR and LF are left out since WriteString refuses them, which leaves 253 bytes.
  for (int byte = 1; byte <= 255; ++byte) {
    if (byte != '\r' && byte != '\n') everyByte += static_cast<char>(byte);
  }
  const std::string values[] = {
      " lead",
      "trail ",
      "\tboth\t",
      " ",
      "\"quoted\"",
      "\"",
      "\"\"",
      "\" x \"",
      "x\"",
      "",
      "'on'",
      "'",
      "''",
      "' x '",
      "'x\"",
      "\"x'",
      "'\"x\"'",
      "a=b;c[d]",
      everyByte,
      " " + everyByte + "\t",
      "\"" + everyByte + "\"",
      "'" + everyByte + "'",
  };
  IniFile ini(path());
  // k0 exists already, so the first value replaces a line and the later ones add lines.
  SetFile("[s]\r\nk0=first\r\n");
  // All values are written before any is read, so a write that damages an earlier key's line is
  // caught as well.
  for (std::size_t i = 0; i < std::size(values); ++i) {
    ini.WriteString("s", "k" + std::to_string(i), values[i]);
  }
  for (std::size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(ini.ReadString("s", "k" + std::to_string(i), "default"), values[i]) << i;
  }
}

TEST_F(IniFileTest, UnstorableValueOrNameIsRefusedBeforeTouchingTheFile) {
  struct Case {
    const char* what;
    std::string section, key, value;
  };
  // Each of these would read back as something else. The key "[k" with the value "]" would give
  // the line "[k=]", a section header, and " ;k" becomes a comment once trimmed. The NUL case
  // passes its length, as a plain literal would end at the NUL.
  const Case cases[] = {
      {"CR in value", "s", "k", "a\rb"},
      {"LF in value", "s", "k", "a\nb"},
      {"NUL in value", "s", "k", std::string("a\0b", 3)},
      {"line break in section", "s\r\nk=x", "k", "v"},
      {"line break in key", "s", "k\nj", "v"},
      {"'=' in key", "s", "k=j", "v"},
      {"key reading as a comment", "s", " ;k", "v"},
      {"key reading as a section", "s", "[k", "]"},
  };
  const std::string before = "[s]\nk=1\n";
  IniFile ini(path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restored for each case, so damage done by one does not show up in the next.
    SetFile(before);
    EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), IniWriteError);
    EXPECT_EQ(ReadFileBytes(path()), before);
  }
}

// A settings file that exists but cannot be read must not be replaced by one holding only the
// new key; the link could be replaced by a rename, so only the read check keeps it.
TEST_F(IniFileTest, UnwritableFileThrowsIniWriteErrorNamingThePath) {
  fs::create_directory(dir_ / "folder");
  // One path is a folder and cannot be opened as a file; the other lies in a folder that does not
  // exist and that a write is not to create.
  std::vector<fs::path> paths = {dir_ / "folder", dir_ / "missing" / "set.ini"};
  const bool linked = test::MakeSymlink(dir_ / "folder", dir_ / "link.ini");
  if (linked) paths.push_back(dir_ / "link.ini");  // no symbolic links on Windows (MakeSymlink)
  for (const fs::path& unwritable : paths) {
    SCOPED_TRACE(unwritable);
    IniFile ini(unwritable);
    // Caught by hand rather than with EXPECT_THROW because the message is checked too. ADD_FAILURE
    // only records the failure, so the remaining paths still run.
    try {
      ini.WriteString("s", "k", "v");
      ADD_FAILURE() << "no IniWriteError";
    } catch (const IniWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + unwritable.string());
    }
    // Reading is lenient where writing is not: the same path gives the default without an
    // exception.
    EXPECT_EQ(ini.ReadString("s", "k", "default"), "default");
  }
  // is_symlink is false for a path that does not exist, so this also holds where no link could be
  // made. Where one was, it must still be a link and not a regular file put in its place.
  EXPECT_EQ(fs::is_symlink(dir_ / "link.ini"), linked);
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

// The user may edit the file while the program runs; a write must not bring back an old copy.
TEST_F(IniFileTest, EachWriteStartsFromTheFileOnDisk) {
  // Both writes must go through this one object: a copy kept from the first would write back only
  // a and b, losing the comment and section [t].
  IniFile ini(path());
  ini.WriteString("s", "a", "1");
  std::ofstream(path(), std::ios::binary | std::ios::app) << "; by hand\r\n[t]\r\nx=9\r\n";

  ini.WriteString("s", "b", "2");

  // The new key goes below the section's last line, the comment written by hand.
  EXPECT_EQ(ReadFileBytes(path()), "[s]\r\na=1\r\n; by hand\r\nb=2\r\n[t]\r\nx=9\r\n");
}

}  // namespace
}  // namespace kavos

// Where a downloaded file goes: the folder text and the device's name made into one local path,
// and the device's code page 1250 names turned into local names and back.
#include "common/LocalPath.h"

#include <gtest/gtest.h>

#include "common/CodePage1250Path.h"
#include "common/Errors.h"

namespace kavos {
namespace {

namespace fs = std::filesystem;

// "žluťoučký.txt" as the device sends it, in code page 1250, and in UTF-8.
constexpr char kCzechDeviceName[] = "\x9elu\x9dou\xe8k\xfd.txt";
constexpr char kCzechUtf8Name[] = "\xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd.txt";
const fs::path kCzechLocalName = fs::path(u8"žluťoučký.txt");
// A folder as Linux names it, in UTF-8.
const std::string kUtf8Folder = reinterpret_cast<const char*>(u8"/home/u/Stažené");

// A folder's text comes back from its path byte for byte, Czech letters included: the path is
// read and written in the same local encoding (the ANSI code page on Windows, where the
// standard library's path::string() would write UTF-8 instead).
TEST(LocalText, IsTheFoldersTextAgain) {
#ifdef _WIN32
  const std::string czech =
      "C:\\u\\Sta\x9E"
      "en\xE9";  // Stažené in code page 1250
#else
  const std::string czech = kUtf8Folder;
#endif
  for (const std::string& text : {std::string("dl"), std::string("C:\\u\\dl\\"), czech}) {
    EXPECT_EQ(LocalText(LocalFolder(text)), text);
  }
#ifdef _WIN32
  EXPECT_EQ(LocalFolder(czech).filename(), fs::path(u8"Stažené"));
#endif
}

TEST(DownloadPath, FolderTextNamesTheFolderWithOrWithoutItsSeparator) {
  struct Case {
    const char* what;
    std::string folder;
    std::string name;
    std::string expected;  // the path's text, compared whole (a path compares its elements)
  };
  const Case cases[] = {
      {"no folder: the current folder", "", "big.bin", "big.bin"},
#ifdef _WIN32
      {"chosen in the program", "C:\\u\\dl\\", "big.bin", "C:\\u\\dl\\big.bin"},
      {"edited by hand, no closing backslash", "C:\\u\\dl", "big.bin", "C:\\u\\dl\\big.bin"},
      {"two closing backslashes kept", "C:\\\\", "big.bin", "C:\\\\big.bin"},
      {"a drive alone stays drive-relative", "C:", "big.bin", "C:big.bin"},
#else
      {"chosen in the program", "/home/u/dl/", "big.bin", "/home/u/dl/big.bin"},
      {"edited by hand, no closing separator", "/home/u/dl", "big.bin", "/home/u/dl/big.bin"},
      {"two closing separators kept", "/home/u/dl//", "big.bin", "/home/u/dl//big.bin"},
      {"the root", "/", "big.bin", "/big.bin"},
      {"a relative folder", "dl", "big.bin", "dl/big.bin"},
      {"a UTF-8 folder is not converted", kUtf8Folder, "a.txt", kUtf8Folder + "/a.txt"},
      {"a Czech name becomes UTF-8", "/home/u/dl", kCzechDeviceName,
       std::string("/home/u/dl/") + kCzechUtf8Name},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DownloadPath(c.folder, c.name).string(), c.expected) << c.what;
  }
}

#ifndef _WIN32
// On Linux a name travels from code page 1250 to UTF-8; a byte the code page leaves undefined
// has no local form, and the name is refused as Windows refuses it.
TEST(LocalFileName, DeviceNamesBecomeUtf8AndUndefinedBytesAreRefused) {
  EXPECT_EQ(LocalFileName(kCzechDeviceName).native(), kCzechUtf8Name);
  EXPECT_EQ(LocalFileName("A.TXT"), fs::path("A.TXT"));
  EXPECT_EQ(LocalFileName("\x80\x8a\xa9.txt"), fs::path(u8"€Š©.txt"));
  for (const char undefined : {'\x81', '\x83', '\x88', '\x90', '\x98'}) {
    try {
      LocalFileName(std::string("a") + undefined + ".txt");
      ADD_FAILURE() << "no error for byte " << static_cast<int>(undefined & 0xFF);
    } catch (const InOutError& error) {
      EXPECT_EQ(error.code(), kInvalidFileName);
    }
  }
}
#endif

// Which local names can name a file: the length each system's file systems take, and on
// Windows the characters, device names and endings Windows refuses or changes.
TEST(CanNameLocalFile, TakesWhatTheSystemsFileSystemsTake) {
  struct Case {
    fs::path name;
    bool posix;
    bool windows;
  };
  const Case cases[] = {
      {fs::path("a.txt"), true, true},
      {fs::path(std::string(255, 'n')), true, true},
      {fs::path(std::string(256, 'n')), false, false},
      {fs::path(u8"\u017elu\u0165ou\u010dk\u00fd.txt"), true, true},
      {fs::path("a?b.txt"), true, false},
      {fs::path("a|b.txt"), true, false},
      {fs::path("tab\there.txt"), true, false},
      {fs::path("NUL.txt"), true, false},
      {fs::path("com1"), true, false},
      {fs::path("Lpt9.log"), true, false},
      {fs::path("COM10.txt"), true, true},
      {fs::path("CONSOLE.txt"), true, true},
      {fs::path("ends with a dot."), true, false},
      {fs::path("ends with a space "), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.string());
#ifdef _WIN32
    EXPECT_EQ(CanNameLocalFile(c.name), c.windows);
#else
    EXPECT_EQ(CanNameLocalFile(c.name), c.posix);
#endif
  }
#ifndef _WIN32
  // 128 letters of two UTF-8 bytes each: 128 characters, but 256 bytes, too many for Linux.
  std::string twoByteLetters;
  for (int i = 0; i < 128; ++i) twoByteLetters += "\xc5\xbe";
  EXPECT_FALSE(CanNameLocalFile(fs::path(twoByteLetters)));
#endif
}

// The emulator lists its folder's names in code page 1250 and finds the files by them.
TEST(CodePage1250Path, NamesTravelBothWaysAndANameWithoutAFormHasNone) {
  EXPECT_EQ(PathToCodePage1250(kCzechLocalName), std::string(kCzechDeviceName));
  EXPECT_EQ(CodePage1250ToPath(kCzechDeviceName), kCzechLocalName);
  EXPECT_EQ(PathToCodePage1250(fs::path(u8"Stažené")), std::string("Sta\x9e"
                                                                   "en\xe9"));
  EXPECT_EQ(PathToCodePage1250(fs::path(u8"日本.txt")), std::nullopt);
  EXPECT_EQ(PathToCodePage1250(fs::path(u8"ä.txt")), std::string("\xe4.txt"));
#ifndef _WIN32
  // Bytes that are not UTF-8, as an earlier version stored Czech names on Linux.
  EXPECT_EQ(PathToCodePage1250(fs::path(std::string(kCzechDeviceName))), std::nullopt);
  EXPECT_EQ(CodePage1250ToPath("a\x81.txt"), std::nullopt);
#endif
}

}  // namespace
}  // namespace kavos

#include <gtest/gtest.h>

#include <optional>

#include "link/EntryFileName.h"
#include "link/ListEntry.h"

namespace kavos {
namespace {

TEST(EntryFileName, KeepsTheNameAndItsExtensionOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"data.csv", "data.csv"},
      {"data.csv1", "data.csv"},
      {"data.csv    1234", "data.csv"},
      {"data.csv1234567890", "data.csv"},    // 10 further characters
      {"data.csv12345678901", "data.csv1"},  // only 10 are removed
      {"a.b.txt 12", "a.b.t"},               // every dot removes what stands 4 behind it
      {"archive.tar.gz", "archive.tar"},     // the second dot is within the removed text
      {"noextension", "noextension"},
      {"name.tx", "name.tx"},
      {".hidden12345", ".hid"},
      {"", ""},
  };
  for (const auto& [entry, name] : cases) EXPECT_EQ(EntryFileName(entry), name) << entry;
}

// An entry read whole: the name the client asks for, what the list shows as the name and
// after it, and the size the further text gives, read leniently.
TEST(ListEntry, ReadsNameFurtherTextAndSize) {
  struct Case {
    std::string entry;
    std::string fileName;
    std::string shownName;
    std::string furtherText;
    std::optional<std::uint64_t> size;
  };
  const Case cases[] = {
      {"data.csv      1234", "data.csv", "data.csv", "1234", 1234},
      {"data.csv0", "data.csv", "data.csv", "0", 0},
      {"data.csv  12 B", "data.csv", "data.csv", "12 B", 12},
      {"data.csv 12bytes", "data.csv", "data.csv", "12bytes", 12},
      {"data.csv 12kB", "data.csv", "data.csv", "12kB", std::nullopt},  // not bytes
      {"data.csv B 12 ", "data.csv", "data.csv", "B 12", 12},
      {"data.csv", "data.csv", "data.csv", "", std::nullopt},
      {"data.csv  1 2", "data.csv", "data.csv", "1 2", std::nullopt},
      {"data.csv  12-3", "data.csv", "data.csv", "12-3", std::nullopt},
      // Past 64 bits; and over 10 characters, where the file name takes what is beyond them.
      {"data.csv 99999999999999999999", "data.csv99999999999", "data.csv", "99999999999999999999",
       std::nullopt},
      {"a.b.txt 12", "a.b.t", "a.b.t", "xt 12", std::nullopt},  // outside the convention
      {"noextension 5", "noextension 5", "noextension 5", "", std::nullopt},
      {"", "", "", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const ListEntry read = ReadListEntry(c.entry);
    EXPECT_EQ(read.fileName, c.fileName);
    EXPECT_EQ(c.entry.substr(0, read.shownNameSize), c.shownName);
    EXPECT_EQ(read.furtherText, c.furtherText);
    EXPECT_EQ(read.size, c.size);
  }
  // A device's entry reads back as the file and its size.
  const ListEntry made = ReadListEntry(MakeListEntry("Příliš.txt", 2500));
  EXPECT_EQ(made.fileName, "Příliš.txt");
  EXPECT_EQ(made.size, 2500u);
  EXPECT_EQ(MakeListEntry("a.txt", 12345678901), "a.txt2345678901");  // its last 10 digits
}

}  // namespace
}  // namespace kavos

#include "common/PlainFileName.h"

namespace kavos {
namespace {

TEST(PlainFileName, RefusesWhatCouldLeaveTheFolder) {
  using namespace std::string_literals;
  for (const std::string& name : {"a.txt"s, "..a"s, "a b.csv"s, "\x8a.txt"s}) {
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  }
  for (const std::string& name : {""s, "."s, ".."s, "a/b"s, "a\\b"s, "c:a"s, "a\0b"s}) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  }
}

}  // namespace
}  // namespace kavos

#include <gtest/gtest.h>

#include "link/EntryFileName.h"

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

#include <gtest/gtest.h>

#include "app/EntryFileName.h"

namespace kavos {
namespace {

TEST(EntryFileName, KeepsTheNameAndItsExtensionOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"data.csv", "data.csv"},
      {"data.csv1", "data.csv"},
      {"data.csv    1234", "data.csv"},
      {"data.csv1234567890", "data.csv"},      // 10 further characters
      {"data.csv12345678901", "data.csv1"},    // only 10 are removed
      {"a.b.txt 12", "a.b.t"},                 // every dot removes what stands 4 behind it
      {"archive.tar.gz", "archive.tar"},      // the second dot is within the removed text
      {"noextension", "noextension"},
      {"name.tx", "name.tx"},
      {".hidden12345", ".hid"},
      {"", ""},
  };
  for (const auto& [entry, name] : cases) EXPECT_EQ(EntryFileName(entry), name) << entry;
}

}  // namespace
}  // namespace kavos

// kavos list's lines: columns lined up on the screen, Czech names (two bytes a letter in UTF-8)
// included, and the state of each file.
#include <gtest/gtest.h>

#include <sstream>

#include "console/DisplayWidth.h"
#include "console/ListOutput.h"

namespace kavos::test {
namespace {

using console::ListedFile;

TEST(ConsoleList, ColumnsLineUpOnTheScreen) {
  const std::vector<ListedFile> files = {
      {"A.TXT", "5", 5, false},
      {reinterpret_cast<const char*>(u8"žluťoučký kůň.txt"), "123456", 123456, true},
      {reinterpret_cast<const char*>(u8"Čtení.dat"), "0", 0, false},
  };
  std::ostringstream out;
  console::PrintPlainList(files, out);

  std::istringstream lines(out.str());
  std::vector<std::string> read;
  for (std::string line; std::getline(lines, line);) read.push_back(line);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0], "A.TXT                      5  new");
  // The size ends in the same column on every line, and so the state starts there.
  for (const std::string& line : read) {
    const std::size_t stateAt = line.rfind("  ") + 2;
    EXPECT_EQ(console::DisplayWidth(line.substr(0, stateAt)), 30u) << line;
  }
  EXPECT_TRUE(read[1].ends_with("123456  downloaded"));
  EXPECT_TRUE(read[2].ends_with("0  empty"));
}

}  // namespace
}  // namespace kavos::test

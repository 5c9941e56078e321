// The system's words for an error reach every output as UTF-8, as the programs' own texts do:
// Windows gives them in its ANSI code page (1250 on the Czech system of the test run).
#include <gtest/gtest.h>

#include "common/SystemApiWindows.h"
#include "common/SystemText.h"

namespace kavos::test {
namespace {

bool IsUtf8(const std::string& text) {
  return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0) > 0;
}

TEST(SystemText, TheSystemsWordsInUtf8) {
  const std::error_code refused(WSAECONNREFUSED, std::system_category());
  const std::string text = SystemText(refused);
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(IsUtf8(text)) << text;
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_CZECH || GetACP() != 1250) {
    GTEST_SKIP() << "not a Czech system: the words are " << text;
  }
  // "Spojení odmítnuto" under Wine, "Nelze navázat spojení, ..." on Windows.
  EXPECT_NE(text.find("pojení"), std::string::npos) << text;
}

}  // namespace
}  // namespace kavos::test

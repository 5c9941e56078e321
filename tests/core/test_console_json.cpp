// kavos's --json layout, which scripts reading it line by line may rely on, and text that
// JSON cannot hold as it is.
#include <gtest/gtest.h>

#include <sstream>

#include "console/Json.h"

namespace kavos::test {
namespace {

using console::Json;

std::string Written(const Json& value) {
  std::ostringstream out;
  console::WriteJson(value, out);
  return out.str();
}

TEST(ConsoleJson, TheOutermostValueAndEveryArrayTakeALineAnItem) {
  const Json finding = Json::object(
      {{"step", "list"}, {"received", Json::object({{"code", 9998}, {"length", nullptr}})}});
  const Json report = Json::object({{"device", "127.0.0.1:8080"},
                                    {"findings", Json::array({finding, finding})},
                                    {"times", Json::object({{"medianMs", 0.25}})},
                                    {"notChecked", Json::array()}});
  EXPECT_EQ(Written(report),
            "{\n"
            "  \"device\": \"127.0.0.1:8080\",\n"
            "  \"findings\": [\n"
            "    {\"step\": \"list\", \"received\": {\"code\": 9998, \"length\": null}},\n"
            "    {\"step\": \"list\", \"received\": {\"code\": 9998, \"length\": null}}\n"
            "  ],\n"
            "  \"times\": {\"medianMs\": 0.25},\n"
            "  \"notChecked\": []\n"
            "}\n");
  EXPECT_EQ(Written(Json::array()), "[]\n");
}

// A name shown as UTF-8 passes as it is; quotes, backslashes and control characters are
// escaped; bytes that are not UTF-8 (a folder's, on Linux) become U+FFFD instead of ending the
// output.
TEST(ConsoleJson, StringsAreEscapedAndBytesThatAreNotUtf8Replaced) {
  const std::string czech = reinterpret_cast<const char*>(u8"Čtení.dat");
  EXPECT_EQ(Written(Json::array({czech, "a\"b\\c\x01", "/tmp/\xff/b"})),
            "[\n  \"" + czech + "\",\n  \"a\\\"b\\\\c\\u0001\",\n  \"/tmp/\xEF\xBF\xBD/b\"\n]\n");
}

}  // namespace
}  // namespace kavos::test

/*
 * Pins the conversion from both sides. One table pairs accepted texts with their values, and
 * another lists texts that must throw ConversionError, so a parser that turns looser or stricter
 * on these forms fails here. The remaining tests hold the error's exact wording and the result of
 * narrowing a negative value.
 */
#include <gtest/gtest.h>

#include "common/Errors.h"
#include "link/IntegerFromText.h"

namespace kavos {
namespace {

using namespace std::string_literals;

struct Accepted {
  std::string text;
  int32_t value;
};

TEST(IntegerFromText, AcceptsEveryFormItDefines) {
  // Hex digits fill all 32 bits and the sign applies afterwards: $FFFFFFFF is -1, so -$FFFFFFFF is
  // 1. A NUL after a digit ends the text.
  const Accepted cases[] = {
      {"0", 0},
      {"0012", 12},
      {"  12", 12},
      {"+012", 12},
      {"-001", -1},
      {"9999", 9999},
      {"$00C", 12},
      {"x00C", 12},
      {"X00c", 12},
      {"0x0C", 12},
      {"0X0c", 12},
      {"-$10", -16},
      {"12\0\0"s, 12},
      {"7\0junk"s, 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"-$FFFFFFFF", 1},
      {"000000000000042", 42},
  };
  for (const Accepted& c : cases) {
    EXPECT_EQ(IntegerFromText(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(IntegerFromText, RejectsWhatItDoesNotDefine) {
  // The NUL literal is split because "\012" would be a single octal escape, a newline.
  const std::string rejected[] = {
      "",
      "    ",
      "12  ",
      "1.20",
      "\0"
      "12"s,
      "+",
      "-",
      "$",
      "0x",
      "x",
      "- 1",
      "+-1",
      "\t12",
      "12a",
      "$G",
      "2147483648",
      "-2147483649",
      "$100000000",
      "0x",
      "1 2",
      "٣",
  };
  for (const std::string& text : rejected) {
    EXPECT_THROW(IntegerFromText(text), ConversionError) << '"' << text << '"';
  }
}

TEST(IntegerFromText, ErrorNamesTheText) {
  try {
    IntegerFromText("80a0");
    FAIL();
  } catch (const ConversionError& error) {
    EXPECT_STREQ(error.what(), "'80a0' is not a valid integer value");
  }
}

// Header fields keep their low 16 bits.
TEST(IntegerFromText, NegativeHeaderFieldWrapsToSixteenBits) {
  // Modulo 65536, -999 becomes 65536 - 999 = 64537.
  EXPECT_EQ(static_cast<uint16_t>(IntegerFromText("-001")), 65535);
  EXPECT_EQ(static_cast<uint16_t>(IntegerFromText("-999")), 64537);
}

}  // namespace
}  // namespace kavos

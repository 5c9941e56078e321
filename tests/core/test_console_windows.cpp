// What the console program makes of Windows' console: each control event as the interrupt it
// stands for (a test can send a child only Ctrl-C under Wine, so the rest is checked here),
// and its text as the console is given it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "console/ConsoleEventsWindows.h"
#include "console/ConsoleTextWindows.h"
#include "console/Interrupt.h"

namespace kavos::console {
namespace {

TEST(ConsoleEvents, EachEventStandsForTheSignalOfTheSameStopElsewhere) {
  struct Case {
    DWORD event;
    const char* name;
    int exitCode;
    bool endsOnReturn;
  };
  const Case cases[] = {
      {CTRL_C_EVENT, "Ctrl-C", 130, false},
      {CTRL_BREAK_EVENT, "Ctrl-Break", 130, false},
      {CTRL_CLOSE_EVENT, "closing the console", 143, true},
      {CTRL_LOGOFF_EVENT, "logoff", 143, true},
      {CTRL_SHUTDOWN_EVENT, "shutdown", 143, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ConsoleEventMeaning> meaning = MeaningOf(c.event);
    ASSERT_TRUE(meaning.has_value());
    EXPECT_STREQ(meaning->name, c.name);
    EXPECT_EQ(InterruptedExitCode(meaning->signal), c.exitCode);
    EXPECT_EQ(meaning->endsOnReturn, c.endsOnReturn);
  }
  EXPECT_FALSE(MeaningOf(7).has_value()) << "an event the program does not know is not taken";
}

// UTF-8 as it stands; text in the ANSI code page (1250 on the Czech system of the test run)
// as Windows reads it there. The last case needs that code page.
TEST(ConsoleText, ReadsUtf8AndFallsBackToTheAnsiCodePage) {
  struct Case {
    const char* what;
    std::string bytes;
    std::wstring text;
  };
  const Case cases[] = {
      {"nothing", "", L""},
      {"ASCII", "A.TXT 5 new\n", L"A.TXT 5 new\n"},
      {"UTF-8", "KAVOS emulator, 2 souborů; Žluťoučký kůň",
       L"KAVOS emulator, 2 souborů; Žluťoučký kůň"},
      {"the ANSI code page", "p\xF8\xEDklad.txt", L"příklad.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.what == std::string("the ANSI code page") && GetACP() != 1250) {
      GTEST_SKIP() << "the ANSI code page here is " << GetACP() << ", not 1250";
    }
    EXPECT_EQ(ConsoleText(c.bytes), c.text);
  }
}

// A write that ends inside a UTF-8 character leaves that character for the next one.
TEST(ConsoleText, HoldsBackAnIncompleteCharacterAtTheEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t whole;
  };
  const Case cases[] = {
      {"ASCII", "abc", 3},
      {"a whole two-byte character", "a\xC5\x99", 3},
      {"the lead of a two-byte character", "a\xC5", 1},
      {"two of a three-byte character", "a\xE2\x82", 1},
      {"a whole three-byte character", "a\xE2\x82\xAC", 4},
      {"three of a four-byte character", "\xF0\x9F\x98", 0},
      {"a whole four-byte character", "\xF0\x9F\x98\x80", 4},
      {"a byte that starts no character", "a\xFF", 2},
      {"continuation bytes alone", "\x80\x80\x80\x80\x80", 5},
      {"nothing", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WholeCharacters(c.bytes), c.whole);
  }
}

}  // namespace
}  // namespace kavos::console

// The command-line reader that the window client, kavos and the emulator share: what it makes of
// each argument, shown one item a line in a short form, for a table of command lines.
#include <gtest/gtest.h>

#include "common/Arguments.h"

namespace kavos::test {
namespace {

// "kind typed", then "-> name" where the name differs from what was typed, then "= value" for
// an option that takes one.
std::string Shown(const Argument& argument) {
  // Indexed by the numeric value of Argument::Kind, so these labels must stand in the order of its
  // enumerators.
  static const char* const kKinds[] = {"help", "version", "flag",    "valued",  "word",
                                       "end",  "unknown", "missing", "unwanted"};
  std::string shown = std::string(kKinds[static_cast<int>(argument.kind)]) + " " + argument.typed;
  // "--port 8080" shows no arrow, since typed and name are equal; "--dir=a=b" shows "-> --dir".
  if (!argument.name.empty() && argument.name != argument.typed) shown += " -> " + argument.name;
  // An empty value still prints its "=", which tells "--dir=" from an option whose value is
  // missing.
  if (argument.kind == Argument::Kind::kValued) shown += " = " + argument.value;
  return shown;
}

// Joins the items into one string, so a single comparison checks their number, order and content;
// no arguments give an empty string.
std::string Read(const std::vector<std::string>& arguments, const OptionNames& names) {
  std::string shown;
  for (const Argument& argument : ReadArguments(arguments, names)) {
    shown += (shown.empty() ? "" : ", ") + Shown(argument);
  }
  return shown;
}

TEST(Arguments, ReadsEachArgumentAsTheProgramsShareIt) {
  // "--version" is not among these names, yet the first case expects it to be recognised: the
  // reader knows it by itself.
  const OptionNames names{
      .help = {"--help", "-h"}, .flags = {"--json", "-q"}, .valued = {"--port", "--dir"}};
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string read;
  } cases[] = {
      {"help, version and flags by each of their names",
       {"-h", "--help", "--version", "--json", "-q"},
       "help -h, help --help, version --version, flag --json, flag -q"},
      {"a value follows its option, or its first '='",
       {"--port", "8080", "--dir=a=b", "--dir="},
       "valued --port = 8080, valued --dir=a=b -> --dir = a=b, valued --dir= -> --dir = "},
      {"the next argument is the value whatever it holds",
       {"--dir", "--", "--port", "-q"},
       "valued --dir = --, valued --port = -q"},
      {"words", {"get", "-", "", "A.TXT"}, "word get, word -, word , word A.TXT"},
      {"'--' ends the options, once",
       {"-q", "--", "-q", "--", "--port=1"},
       "flag -q, end --, word -q, word --, word --port=1"},
      {"an unknown option ends the reading", {"--color", "x", "--json"}, "unknown --color"},
      {"an unknown option with a value", {"--color=x"}, "unknown --color=x -> --color"},
      {"only '--' options are split at '='", {"-q=1"}, "unknown -q=1"},
      {"a valued option as the last argument", {"--json", "--port"}, "flag --json, missing --port"},
      {"a flag given a value", {"--help=", "x"}, "unwanted --help= -> --help"},
      {"nothing", {}, ""},
  };
  for (const auto& c : cases) {
    // Comparing the whole text also catches surplus items: after the unknown "--color" neither "x"
    // nor "--json" may appear, nor may "x" after the unwanted "--help=".
    EXPECT_EQ(Read(c.arguments, names), c.read) << c.name;
  }
  // With no names given, "--help" is still known while "-h" is not, so the short form has to be
  // listed in OptionNames.
  EXPECT_EQ(Read({"--help", "-h"}, OptionNames{}), "help --help, unknown -h")
      << "-h only where a program names it";
}

TEST(Arguments, UsageErrorNamesTheProgramAndPointsToItsHelp) {
  EXPECT_EQ(UsageErrorText("kavos", "no command given"),
            "kavos: no command given\nTry 'kavos --help'.\n");
  // The optional third argument puts the command before "--help", so the hint leads to that
  // command's own help.
  EXPECT_EQ(UsageErrorText("kavos", "--all belongs to get", "list"),
            "kavos: --all belongs to get\nTry 'kavos list --help'.\n");
}

}  // namespace
}  // namespace kavos::test

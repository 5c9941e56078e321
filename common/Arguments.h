// The one way the window client, kavos and the emulator read their command lines: an argument
// that starts with "-" names an option, "--help" and "--version" are known to every program, an
// option with a value takes the next argument or the text after "=" ("--port 8080",
// "--port=8080"), and "--" ends the options, so that a name starting with "-" can follow it.
// What an option means, and the words in which a program refuses an argument, stay the
// program's own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavos {

// The options one program knows, by their names as typed ("--port", "-v").
struct OptionNames {
  std::vector<std::string_view> help = {"--help"};  // names that ask for the help text
  std::vector<std::string_view> flags;              // options that take no value
  std::vector<std::string_view> valued;             // options that take one value
};

// One argument as read: an option (with its value, if it takes one), a word, the end of the
// options, or an argument the program must refuse.
struct Argument {
  enum class Kind {
    kHelp,        // one of OptionNames::help
    kVersion,     // "--version"
    kFlag,        // one of OptionNames::flags
    kValued,      // one of OptionNames::valued, with its value
    kWord,        // not an option: "-", "", anything not starting with "-", anything after "--"
    kOptionsEnd,  // the first "--"
    // Refused (this kind and every one below it):
    kUnknownOption,  // starts with "-" and names no option the program knows
    kMissingValue,   // an option that takes a value, given as the last argument
    kUnwantedValue,  // "--name=value" for an option that takes no value
  };

  Kind kind;
  std::string typed;  // the argument as typed; of "--port 8080", the first
  std::string name;   // an option's name, without "=value"; empty for a word and for "--"
  std::string value;  // a valued option's value
};

// Reads `arguments` (those after the program's name) in order. Only an argument that starts
// with "--" is split at its first "=" into a name and a value. A valued option written without
// "=" takes the next argument as its value, whatever that holds ("--dir --" names the folder
// "--"). After "--" every argument is a word, another "--" too. Reading ends after the first
// refused argument, which is then the last one returned: the arguments after it are left unread.
std::vector<Argument> ReadArguments(const std::vector<std::string>& arguments,
                                    const OptionNames& names);

// A usage error as kavos and the emulator print it: "<program>: <problem>", then a line that
// points to "<program> --help", or to "<program> <command> --help" when a command was given.
std::string UsageErrorText(std::string_view program, std::string_view problem,
                           std::string_view command = {});

}  // namespace kavos

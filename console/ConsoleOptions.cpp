/*
 * Turns the words of a command line into checked ConsoleOptions, or into an EarlyExit with a text
 * and an exit code when no command is to run. ReadArguments sorts the words by the names
 * OptionNamesOf gives it, the Parser stores them one by one, and the first bad one ends the
 * reading. What depends on several arguments together is checked after the last of them, so these
 * checks do not depend on the order in which options and command were typed.
 */
#include "console/ConsoleOptions.h"

#include <charconv>
#include <map>
#include <string_view>

#include "common/Arguments.h"
#include "console/ConsoleHelp.h"

namespace kavos::console {
namespace {

// Serves both directions, from the typed word to the command and back for messages. A Command
// without an entry could not be typed, and at() would throw for it. The word "help" is absent
// because TakeWord deals with it before looking a word up.
const std::map<Command, std::string_view> kCommandNames = {
    {Command::kList, "list"},       {Command::kGet, "get"},       {Command::kDelete, "delete"},
    {Command::kTest, "test"},       {Command::kWatch, "watch"},   {Command::kCheck, "check"},
    {Command::kHistory, "history"}, {Command::kForget, "forget"},
};

// Matches the whole word, case included: "List" and "del" give nullopt.
std::optional<Command> CommandNamed(std::string_view word) {
  for (const auto& [command, name] : kCommandNames) {
    if (name == word) return command;
  }
  return std::nullopt;
}

// A name added here also needs its line in TakeFlag or its branch in TakeValue; a flag without one
// would be accepted and do nothing.
OptionNames OptionNamesOf(Program program) {
  OptionNames names = {
      .help = {"--help", "-h"},
      .flags = {"--json", "--new", "--all", "--yes", "-y", "--quiet", "-q", "--verbose", "-v",
                "--trace-data"},
      .valued = {"--host", "--port", "--dir", "--settings", "--register", "--every", "--trace",
                 "--since"},
  };
  if (program == Program::kWindowless) names.valued.push_back("--log");
  return names;
}

// The number must fill the whole text: "80x" stops before the x and is refused, as are an empty
// text, a leading space or plus sign, and a value too large for int. A minus sign is read, so "-5"
// fails only at the range check.
std::optional<int> WholeNumber(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// Takes the arguments as the shared reader reads them, in order; the first problem ends it.
class Parser {
 public:
  // Holds a reference to the arguments, which must outlive the parser. The members gather what was
  // read, so one Parser serves for one Run.
  Parser(const std::vector<std::string>& arguments, Program program)
      : arguments_(arguments), program_(program) {}

  // The order of the answers matters: version, help, a missing command, then the command's own
  // rules. So "get --help" shows the help although get lacks its file names, while "--port 0
  // --help" is still a usage error, as the loop ends at the bad port.
  std::variant<ConsoleOptions, EarlyExit> Run() {
    for (const Argument& argument : ReadArguments(arguments_, OptionNamesOf(program_))) {
      if (auto problem = Take(argument)) return Usage(*problem);
    }
    const std::string program(ProgramName(program_));
    if (version_) {
      return EarlyExit{program + " " + KAVOS_VERSION + "\n", kExitDone, options_.logFile};
    }
    if (help_) {
      return EarlyExit{command_ ? CommandHelp(options_.command, program_) : GeneralHelp(program_),
                       kExitDone, options_.logFile};
    }
    if (!command_) return Usage("no command given");
    if (auto problem = CheckCommand()) return Usage(*problem);
    return options_;
  }

 private:
  // A usage error; once a command is known, its own help is the one to read.
  EarlyExit Usage(const std::string& problem) const {
    // options_.command means nothing until command_ is set, hence the test. The exit carries the
    // log file only if --log was read before the problem.
    const std::string_view command = command_ ? kCommandNames.at(options_.command) : "";
    return {UsageErrorText(ProgramName(program_), problem, command), kExitUsage, options_.logFile};
  }

 private:
  std::optional<std::string> Take(const Argument& argument) {
    switch (argument.kind) {
      case Argument::Kind::kHelp: help_ = true; break;
      case Argument::Kind::kVersion: version_ = true; break;
      case Argument::Kind::kOptionsEnd: break;
      case Argument::Kind::kWord: return TakeWord(argument.typed);
      case Argument::Kind::kFlag: TakeFlag(argument.name); break;
      case Argument::Kind::kValued: return TakeValue(argument.name, argument.value);
      case Argument::Kind::kUnknownOption: return "unknown option " + argument.name;
      case Argument::Kind::kMissingValue: return "option " + argument.name + " needs a value";
      case Argument::Kind::kUnwantedValue: return "option " + argument.name + " takes no value";
    }
    return std::nullopt;
  }

  // The first word is the command; "help" before it asks for the help of the command that
  // follows, if any, as --help does.
  std::optional<std::string> TakeWord(const std::string& word) {
    if (command_) {
      if (helpWord_) return "help takes one command, not '" + word + "'";
      options_.names.push_back(word);
      return std::nullopt;
    }
    // Only the first "help" counts: in "help help" the second one is looked up as a command and
    // refused. After a command it is a name like any other, so "delete help" means a file called
    // help.
    if (word == "help" && !help_) {
      help_ = helpWord_ = true;
      return std::nullopt;
    }
    const auto command = CommandNamed(word);
    if (!command) return "'" + word + "' is not a command";
    options_.command = *command;
    command_ = true;
    return std::nullopt;
  }

  void TakeFlag(const std::string& name) {
    if (name == "--json") options_.json = true;
    if (name == "--new") options_.newOnly = true;
    if (name == "--all") options_.all = true;
    if (name == "-y" || name == "--yes") options_.yes = true;
    if (name == "-q" || name == "--quiet") quiet_ = true;
    if (name == "-v" || name == "--verbose") verbose_ = true;
    if (name == "--trace-data") options_.traceData = true;
    // Worked out anew at each flag, so the order of -q and -v makes no difference. The two are
    // also kept as separate members because CheckCommand refuses them together, which the single
    // verbosity value could not show.
    options_.verbosity = verbose_ ? Verbosity::kVerbose
                         : quiet_ ? Verbosity::kQuiet
                                  : Verbosity::kNormal;
  }

  // Returns the problem, or nullopt once the value is stored. An option given twice keeps its last
  // value.
  std::optional<std::string> TakeValue(const std::string& name, const std::string& value) {
    if (value.empty()) return "option " + name + " needs a value";
    if (name == "--host") {
      options_.host = value;
    } else if (name == "--port") {
      options_.port = WholeNumber(value, 1, 65535);
      if (!options_.port) return "--port takes a number from 1 to 65535, not '" + value + "'";
    } else if (name == "--dir") {
      options_.dir = value;
    } else if (name == "--settings") {
      options_.settingsFile = value;
    } else if (name == "--register") {
      options_.registerFile = value;
    } else if (name == "--log") {
      options_.logFile = value;
    } else if (name == "--trace") {
      options_.traceFile = value;
    } else if (name == "--since") {
      options_.since = ParseIsoTime(value);
      if (!options_.since) {
        return "--since takes a date (2024-05-01) or a date and time (2024-05-01T14:00), not '" +
               value + "'";
      }
    } else {
      // The branch for --every, reached by any name not tested above, so a new valued option needs
      // its own branch before it. The lowest value of 1 leaves 0 free to mean "not given" in
      // CheckCommand.
      const auto minutes = WholeNumber(value, 1, kLongestInterval);
      if (!minutes) {
        return "--every takes minutes from 1 to " + std::to_string(kLongestInterval) + ", not '" +
               value + "'";
      }
      options_.everyMinutes = *minutes;
    }
    return std::nullopt;
  }

  // What the chosen command needs and refuses.
  std::optional<std::string> CheckCommand() const {
    const ConsoleOptions& o = options_;
    const bool anyNames = !o.names.empty();
    if (quiet_ && verbose_) return "--quiet and --verbose cannot be used together";
    if (o.traceData && !o.traceFile) return "--trace-data belongs to --trace FILE";
    if (o.json && o.command != Command::kList && o.command != Command::kGet &&
        o.command != Command::kDelete && o.command != Command::kCheck &&
        o.command != Command::kHistory) {
      return "--json belongs to list, get, delete, check and history";
    }
    if (o.since && o.command != Command::kHistory) return "--since belongs to history";
    if ((o.newOnly || o.all) && o.command != Command::kGet) return "--new and --all belong to get";
    if (o.yes && o.command != Command::kDelete) return "--yes belongs to delete";
    if (o.everyMinutes != 0 && o.command != Command::kWatch) return "--every belongs to watch";
    // Options that belong to other commands have been refused by now; what remains is whether file
    // names fit. A command without a case here would accept any names.
    switch (o.command) {
      case Command::kList:
      case Command::kTest:
      case Command::kCheck:
      case Command::kHistory:
        if (anyNames) return "'" + o.names.front() + "' is not an option of this command";
        break;
      case Command::kGet:
        // Counts the ways of choosing files, with all names together as one: "get a b" gives 1 and
        // passes, "get --new a" gives 2, and a bare "get" gives 0.
        if (int(o.newOnly) + int(o.all) + int(anyNames) != 1) {
          return "get takes exactly one of --new, --all or file names";
        }
        break;
      case Command::kDelete:
        if (!anyNames) return "delete needs the names of the files to delete";
        break;
      case Command::kForget:
        if (!anyNames) return "forget needs the names of the files to forget";
        break;
      case Command::kWatch:
        if (anyNames) return "watch takes no file names";
        if (o.everyMinutes == 0) return "watch needs --every MINUTES";
        break;
    }
    return std::nullopt;
  }

  const std::vector<std::string>& arguments_;
  const Program program_;
  ConsoleOptions options_;
  bool command_ = false;
  bool help_ = false;
  bool helpWord_ = false;  // help was asked for with the word "help"
  bool version_ = false;
  bool quiet_ = false;
  bool verbose_ = false;
};

}  // namespace

// CommandHelp makes the second name by inserting a w into its texts, so a change of either name
// has to be made there too.
std::string_view ProgramName(Program program) {
  return program == Program::kConsole ? "kavos" : "kavosw";
}

std::string_view CommandName(Command command) { return kCommandNames.at(command); }

std::variant<ConsoleOptions, EarlyExit> ParseCommandLine(const std::vector<std::string>& arguments,
                                                         Program program) {
  return Parser(arguments, program).Run();
}

}  // namespace kavos::console

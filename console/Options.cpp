#include "console/Options.h"

#include <charconv>
#include <map>
#include <string_view>

namespace kavos::console {
namespace {

constexpr std::string_view kProgram = "kavos";

const char* const kGeneralHelp = R"(Usage: kavos [options] COMMAND [command options] [NAME...]

Reads, downloads and deletes the files of a KAVOS disk from a terminal, a script
or a timer, with the settings and the register of the window client.

Commands:
  list                 print the device's files: name, size, downloaded or new
  get --new            download every listed file the register lacks
  get --all | NAME...  download all listed files, or the named ones
  delete NAME...       delete files on the device (asks first; --yes does not)
  test                 the connection test: print the device's answer
  watch --every MIN    get --new now and then every MIN minutes, until stopped

Options:
  --host ADDRESS       the device's address (default: ip in the settings)
  --port N             the device's port (default: port in the settings)
  --dir FOLDER         where downloaded files go (default: Dir in the settings)
  --settings FILE      the settings file to read (default: the window's inici.ini);
                       it is never written
  --register FILE      the register of downloaded names (default: the window's
                       downloaded.txt)
  -q, --quiet          print no progress and no line per file; errors only
  -v, --verbose        print one line per exchange with the device on stderr
  -h, --help           show this text, or a command's text after the command
  --version            show the version

Exit codes: 0 all done; 1 an operation failed (files stored before the failure
stay stored and registered); 2 bad usage or no download folder; 3 could not
connect; 130 or 143 stopped by SIGINT (Ctrl-C, Ctrl-Break) or SIGTERM (on
Windows: the console closed).
)";

const std::map<Command, const char*> kCommandHelp = {
    {Command::kList, R"(Usage: kavos list [--json]

Reads the device's list and prints one file a line: its name, its size as the
device gives it, and "downloaded" when the register holds its name, else "new".

  --json    one JSON array of objects {"name", "size", "downloaded"} instead;
            a size the entry does not give as digits is null
)"},
    {Command::kGet, R"(Usage: kavos get --new
   or: kavos get --all
   or: kavos get NAME...

Reads the device's list, then downloads the chosen files into the download
folder over one connection, stores each complete file under the device's name
(replacing a file of that name) and adds the name to the register. Stops at
the first failure; what was stored before it stays stored and registered.

  --new     the files whose names the register lacks
  --all     every file on the list
  NAME...   the files of these names; every name must be on the list

On a terminal a progress line shows each file; otherwise one line per stored
file gives its path.
)"},
    {Command::kDelete, R"(Usage: kavos delete [--yes] NAME...

Deletes the named files on the device. Every name must be on the device's list.
Asks on the terminal first; without a terminal it refuses unless --yes is
given. The register keeps the names.

  --yes, -y   delete without asking
)"},
    {Command::kTest, R"(Usage: kavos test

Connects to the device, sends the connection test and prints the device's
answer.
)"},
    {Command::kWatch, R"(Usage: kavos watch --every MINUTES

Runs "kavos get --new" now and then every MINUTES minutes (1 to 1440), until
SIGINT or SIGTERM (Ctrl-C; on Windows also Ctrl-Break). A failed run is
reported and the next one goes ahead, so the device may be away for a while.
Meant for a service.
)"},
};

const std::map<std::string_view, Command> kCommands = {
    {"list", Command::kList}, {"get", Command::kGet},     {"delete", Command::kDelete},
    {"test", Command::kTest}, {"watch", Command::kWatch},
};

EarlyExit Usage(const std::string& problem) {
  return {std::string(kProgram) + ": " + problem + "\nTry 'kavos --help'.\n", kExitUsage};
}

std::optional<int> WholeNumber(std::string_view text, int lowest, int highest) {
  int value = 0;
  // from_chars takes no leading space or plus sign and does not depend on the locale. It stops at
  // the first character that is no digit, so "80x" parses as 80 with `end` at the x and is refused
  // by the second test; empty text and numbers too large for an int come back as errors.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// Reads the arguments one by one; an option's value is the next argument or follows "=".
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  std::variant<Options, EarlyExit> Run() {
    for (index_ = 0; index_ < arguments_.size(); ++index_) {
      const std::string& argument = arguments_[index_];
      if (optionsEnded_ || argument == "-" || argument.empty() || argument[0] != '-') {
        if (auto problem = TakeWord(argument)) return Usage(*problem);
        continue;
      }
      if (argument == "--") {
        optionsEnded_ = true;
        continue;
      }
      if (auto problem = TakeOption(argument)) return Usage(*problem);
    }
    if (version_) return EarlyExit{std::string(kProgram) + " " + KAVOS_VERSION + "\n", kExitDone};
    if (help_) {
      return EarlyExit{command_ ? kCommandHelp.at(options_.command) : kGeneralHelp, kExitDone};
    }
    if (!command_) return Usage("no command given");
    if (auto problem = CheckCommand()) return Usage(*problem);
    return options_;
  }

 private:
  std::optional<std::string> TakeWord(const std::string& word) {
    if (command_) {
      options_.names.push_back(word);
      return std::nullopt;
    }
    const auto found = kCommands.find(word);
    if (found == kCommands.end()) return "'" + word + "' is not a command";
    options_.command = found->second;
    command_ = true;
    return std::nullopt;
  }

  std::optional<std::string> TakeOption(const std::string& argument) {
    std::string name = argument;
    std::optional<std::string> attached;  // the value after "=" in --name=value
    if (const auto equals = argument.find('=');
        argument.starts_with("--") && equals != argument.npos) {
      name = argument.substr(0, equals);
      attached = argument.substr(equals + 1);
    }
    if (name == "-h" || name == "--help") return Flag(help_, name, attached);
    if (name == "--version") return Flag(version_, name, attached);
    if (name == "--json") return Flag(options_.json, name, attached);
    if (name == "--new") return Flag(options_.newOnly, name, attached);
    if (name == "--all") return Flag(options_.all, name, attached);
    if (name == "-y" || name == "--yes") return Flag(options_.yes, name, attached);
    if (name == "-q" || name == "--quiet") {
      options_.verbosity = Verbosity::kQuiet;
      return NoValue(name, attached);
    }
    if (name == "-v" || name == "--verbose") {
      options_.verbosity = Verbosity::kVerbose;
      return NoValue(name, attached);
    }
    std::string value;
    if (attached) {
      value = *attached;
    } else if (index_ + 1 < arguments_.size()) {
      value = arguments_[++index_];
    } else if (IsValueOption(name)) {
      return "option " + name + " needs a value";
    } else {
      return "unknown option " + name;
    }
    return TakeValue(name, value);
  }

  static bool IsValueOption(const std::string& name) {
    return name == "--host" || name == "--port" || name == "--dir" || name == "--settings" ||
           name == "--register" || name == "--every";
  }

  std::optional<std::string> TakeValue(const std::string& name, const std::string& value) {
    if (!IsValueOption(name)) return "unknown option " + name;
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
    } else {
      const auto minutes = WholeNumber(value, 1, kLongestInterval);
      if (!minutes) return "--every takes minutes from 1 to 1440, not '" + value + "'";
      options_.everyMinutes = *minutes;
    }
    return std::nullopt;
  }

  static std::optional<std::string> NoValue(const std::string& name,
                                            const std::optional<std::string>& attached) {
    if (attached) return "option " + name + " takes no value";
    return std::nullopt;
  }

  static std::optional<std::string> Flag(bool& flag, const std::string& name,
                                         const std::optional<std::string>& attached) {
    flag = true;
    return NoValue(name, attached);
  }

  // What the chosen command needs and refuses.
  std::optional<std::string> CheckCommand() const {
    const Options& o = options_;
    const bool anyNames = !o.names.empty();
    if (o.json && o.command != Command::kList) return "--json belongs to list";
    if ((o.newOnly || o.all) && o.command != Command::kGet) return "--new and --all belong to get";
    if (o.yes && o.command != Command::kDelete) return "--yes belongs to delete";
    if (o.everyMinutes != 0 && o.command != Command::kWatch) return "--every belongs to watch";
    switch (o.command) {
      case Command::kList:
      case Command::kTest:
        if (anyNames) return "'" + o.names.front() + "' is not an option of this command";
        break;
      case Command::kGet:
        if (int(o.newOnly) + int(o.all) + int(anyNames) != 1) {
          return "get takes exactly one of --new, --all or file names";
        }
        break;
      case Command::kDelete:
        if (!anyNames) return "delete needs the names of the files to delete";
        break;
      case Command::kWatch:
        if (anyNames) return "watch takes no file names";
        if (o.everyMinutes == 0) return "watch needs --every MINUTES";
        break;
    }
    return std::nullopt;
  }

  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
  Options options_;
  bool command_ = false;
  bool optionsEnded_ = false;
  bool help_ = false;
  bool version_ = false;
};

}  // namespace

std::variant<Options, EarlyExit> ParseCommandLine(const std::vector<std::string>& arguments) {
  return Parser(arguments).Run();
}

}  // namespace kavos::console

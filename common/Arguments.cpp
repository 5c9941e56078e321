/*
 * Turns a command line into a list of Arguments in one forward pass, and words the usage error a
 * program prints. ReadArguments hands its inputs to a short-lived Reader, whose Run sorts each
 * argument into a word, the end mark or an option. Option splits off an attached value and looks
 * the name up, and Valued may consume one argument more. They share the index next_, so the order
 * of reads decides which argument becomes a value.
 */
#include "common/Arguments.h"

#include <algorithm>
#include <optional>

namespace kavos {
namespace {

constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kOptionsEnd = "--";

bool Contains(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsOption(const std::string& argument) {
  // The size test comes first, so front() is never called on an empty string.
  return argument.size() > 1 && argument.front() == '-';
}

// Reads the arguments one by one; `next_` is the index of the first one not yet read.
class Reader {
 public:
  Reader(const std::vector<std::string>& arguments, const OptionNames& names)
      : arguments_(arguments), names_(names) {}

  std::vector<Argument> Run() {
    std::vector<Argument> read;
    bool optionsEnded = false;
    while (next_ < arguments_.size()) {
      // next_ moves on before Option runs, so Valued finds it already at the argument after the
      // option.
      const std::string& typed = arguments_[next_++];
      if (optionsEnded || !IsOption(typed)) {
        read.push_back({Argument::Kind::kWord, typed, {}, {}});
      } else if (typed == kOptionsEnd) {
        optionsEnded = true;
        read.push_back({Argument::Kind::kOptionsEnd, typed, {}, {}});
      } else {
        read.push_back(Option(typed));
        if (Refused(read.back())) break;
      }
    }
    return read;
  }

 private:
  static bool Refused(const Argument& argument) {
    // Rests on the order of the enumerators: a new accepted kind must stand above kUnknownOption,
    // or Run would stop at it.
    return argument.kind >= Argument::Kind::kUnknownOption;
  }

  Argument Option(const std::string& typed) {
    std::string name = typed;
    std::optional<std::string> attached;  // the value after "=" in --name=value
    // "--a=b=c" gives the name "--a" and the value "b=c"; "--a=" gives an empty value that still
    // counts as attached.
    if (const auto equals = typed.find('='); typed.starts_with("--") && equals != typed.npos) {
      name = typed.substr(0, equals);
      attached = typed.substr(equals + 1);
    }
    if (Contains(names_.valued, name)) return Valued(typed, name, attached);
    const std::optional<Argument::Kind> kind = KindWithoutValue(name);
    if (!kind) return {Argument::Kind::kUnknownOption, typed, name, {}};
    if (attached) return {Argument::Kind::kUnwantedValue, typed, name, *attached};
    return {*kind, typed, name, {}};
  }

  Argument Valued(const std::string& typed, const std::string& name,
                  const std::optional<std::string>& attached) {
    if (attached) return {Argument::Kind::kValued, typed, name, *attached};
    // For {"--port", "8080"} next_ is 1 here, so the value is "8080" and next_ becomes 2; for
    // {"--port"} alone 1 is already the size, and the value is missing.
    if (next_ == arguments_.size()) return {Argument::Kind::kMissingValue, typed, name, {}};
    return {Argument::Kind::kValued, typed, name, arguments_[next_++]};
  }

  std::optional<Argument::Kind> KindWithoutValue(const std::string& name) const {
    if (Contains(names_.help, name)) return Argument::Kind::kHelp;
    if (name == kVersionOption) return Argument::Kind::kVersion;
    if (Contains(names_.flags, name)) return Argument::Kind::kFlag;
    return std::nullopt;
  }

  const std::vector<std::string>& arguments_;
  const OptionNames& names_;
  std::size_t next_ = 0;
};

}  // namespace

std::vector<Argument> ReadArguments(const std::vector<std::string>& arguments,
                                    const OptionNames& names) {
  return Reader(arguments, names).Run();
}

std::string UsageErrorText(std::string_view program, std::string_view problem,
                           std::string_view command) {
  const std::string name(program);
  const std::string helpFor = command.empty() ? name : name + " " + std::string(command);
  return name + ": " + std::string(problem) + "\nTry '" + helpFor + " --help'.\n";
}

}  // namespace kavos

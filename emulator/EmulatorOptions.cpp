/*
 * Turns the emulator's command line into the options it serves with, and holds its help and
 * version texts. The parser takes the arguments in order from the shared reader: flags set their
 * fields directly, options with a value go through a table of setters, and the folder has one way
 * in, whether it came with its option or after "--". On the way it notes which options shape a
 * device's responses. What may go together is checked after the last argument, so the order of the
 * options does not matter for that. A problem leaves as an OptionsError.
 */
#include "emulator/EmulatorOptions.h"

#include <charconv>
#include <map>
#include <set>

#include "asio/ip/address.hpp"
#include "common/Arguments.h"
#include "emulator/FolderSession.h"
#include "link/ListEntry.h"
#include "link/Protocol.h"

namespace kavos::emulator {
namespace {

// Reads a whole argument as a number within [low, high].
template <class Number>
Number NumberArgument(const std::string& option, const std::string& text, Number low, Number high) {
  Number value{};
  const char* end = text.data() + text.size();
  // from_chars skips no leading space and takes no plus sign, so " 80" and "+80" are refused. For
  // "80x" it stops at the x, short of the end. The error has to be tested too: 70000 does not fit
  // a uint16_t and leaves the value at 0, which would pass as a port.
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
    throw OptionsError(option + ": '" + text + "' is not a number from " + std::to_string(low) +
                       " to " + std::to_string(high));
  }
  return value;
}

// The options that leave what a device sends alone: where to listen, and the folder (refused
// beside --replay with a message of its own).
const std::set<std::string, std::less<>> kReplayGoesWith = {"--address", "--port", "--replay",
                                                            "--folder"};

// Packets are counted from 1, so 0 is refused rather than taken as "no fault".
int PacketNumber(const std::string& option, const std::string& text) {
  return NumberArgument<int>(option, text, 1, kLastPacketNumber);
}

// "9,996": digits in groups of three, as the help writes its larger numbers.
std::string Grouped(int number) {
  std::string digits = std::to_string(number);
  // Goes from the right, so a comma put in does not shift the places still to come: "1234567"
  // becomes "1234,567" at 7, then "1,234,567" at 4, and at 1 the loop ends. Up to three digits
  // stay as they are. The number must not be negative, as the minus sign would count as a digit.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// The address is parsed only to check it and is stored as typed. Host names are not looked up, so
// "localhost" is refused.
void SetAddress(EmulatorOptions& o, const std::string& option, const std::string& value) {
  asio::error_code error;
  asio::ip::make_address(value, error);
  if (error) throw OptionsError(option + ": '" + value + "' is not an IP address");
  o.address = value;
}

// Kept out of the table below because the parser has to notice a second folder, which a setter
// that sees only the options could not.
constexpr std::string_view kFolderOption = "--folder";

using Setter = void (*)(EmulatorOptions&, const std::string& option, const std::string& value);

// The options that take a value, each with what it sets; --folder, which may be given once,
// is the parser's own.
const std::map<std::string, Setter, std::less<>> kSetters = {
    {"--address", SetAddress},
    {"--port", [](auto& o, auto& option,
                  auto& v) { o.port = NumberArgument<uint16_t>(option, v, 0, 65535); }},
    {"--packet-size",
     [](auto& o, auto& option, auto& v) {
       // A packet carries at least one byte, as a file could not be sent in empty ones, and at
       // most what the receive buffer holds.
       o.packetSize = NumberArgument<std::size_t>(option, v, 1, kReceiveBufferSize);
     }},
    {"--name-gap",
     [](auto& o, auto& option, auto& v) {
       // Unlike --delay, this does not take 0: a name is known to be complete only by a pause
       // after its last byte.
       o.nameGap = std::chrono::milliseconds(NumberArgument<int>(option, v, 1, 10000));
     }},
    {"--delay",
     [](auto& o, auto& option, auto& v) {
       // 0 means no wait; the upper end, 600000 ms, is ten minutes.
       o.faults.delay = std::chrono::milliseconds(NumberArgument<int>(option, v, 0, 600000));
     }},
    {"--duplicate-packet",
     [](auto& o, auto& option, auto& v) { o.faults.duplicatePacket = PacketNumber(option, v); }},
    {"--silent-packet",
     [](auto& o, auto& option, auto& v) { o.faults.silentPacket = PacketNumber(option, v); }},
    {"--malformed-packet",
     [](auto& o, auto& option, auto& v) { o.faults.malformedPacket = PacketNumber(option, v); }},
    {"--oversized-packet",
     [](auto& o, auto& option, auto& v) { o.faults.oversizedPacket = PacketNumber(option, v); }},
    {"--close-after",
     [](auto& o, auto& option, auto& v) {
       // The upper end is 1073741824, which still fits a 32-bit int.
       o.faults.closeAfter = NumberArgument<int>(option, v, 1, 1 << 30);
     }},
    {"--endless-list",
     [](auto& o, auto& option, auto& v) {
       // The help gives these bounds as plain text, so a change here needs the same change there.
       o.faults.endlessList = NumberArgument<std::size_t>(option, v, 5, 9999);
     }},
    {"--refuse-download", [](auto& o, auto&, auto& v) { o.faults.refuseDownload = v; }},
    {"--refuse-delete", [](auto& o, auto&, auto& v) { o.faults.refuseDelete = v; }},
    {"--refuse-list", [](auto& o, auto&, auto& v) { o.faults.refuseList = v; }},
    {"--replay", [](auto& o, auto&, auto& v) { o.replay = v; }},
    {"--seed", [](auto& o, auto& option,
                  auto& v) { o.faults.seed = NumberArgument<uint32_t>(option, v, 0, UINT32_MAX); }},
    {"--fault-rate",
     [](auto& o, auto& option, auto& v) {
       o.faults.faultRate = NumberArgument<double>(option, v, 0.0, 1.0);
     }},
};

// The names with a value come from the setter table, so an option added there is known to the
// reader at once. A new flag has to be added here and in TakeFlag, and the help text is written by
// hand in either case.
OptionNames Names() {
  OptionNames names{
      .help = {"--help", "-h"}, .flags = {"--verbose", "-v", "--split-writes"}, .valued = {}};
  names.valued.push_back(kFolderOption);
  for (const auto& [name, setter] : kSetters) names.valued.push_back(name);
  return names;
}

// Takes the arguments as the shared reader reads them, in order; the first problem throws.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  // May be called once for each parser, since the results gather in its fields. The surplus words
  // are looked at before the folder is set, and the check of what is served comes last because it
  // needs everything the arguments gave.
  CommandLine Run() {
    for (const Argument& argument : ReadArguments(arguments_, Names())) Take(argument);
    if (afterOptions_.size() > 1) {
      throw OptionsError("unexpected argument '" + afterOptions_[1] + "'");
    }
    // Takes the same way as --folder, so "--folder A -- B" is refused as a second folder.
    if (afterOptions_.size() == 1) SetFolder(afterOptions_.front());
    CheckWhatIsServed();
    return line_;
  }

 private:
  void Take(const Argument& argument) {
    switch (argument.kind) {
      case Argument::Kind::kHelp: line_.help = true; break;
      case Argument::Kind::kVersion: line_.version = true; break;
      case Argument::Kind::kFlag: TakeFlag(argument.name); break;
      case Argument::Kind::kValued: TakeValue(argument.name, argument.value); break;
      case Argument::Kind::kOptionsEnd: optionsEnded_ = true; break;
      case Argument::Kind::kWord:
        // Before "--" the emulator takes options alone.
        if (!optionsEnded_) throw OptionsError("unknown option '" + argument.typed + "'");
        // Collected rather than used at once, so that Run can tell a single folder from surplus
        // words and name the first of those.
        afterOptions_.push_back(argument.typed);
        break;
      case Argument::Kind::kUnknownOption:
      // A flag that was given a value ends in the same message as an unknown option; the text as
      // typed shows what was wrong.
      case Argument::Kind::kUnwantedValue:
        throw OptionsError("unknown option '" + argument.typed + "'");
      case Argument::Kind::kMissingValue: throw OptionsError(argument.name + " needs a value");
    }
  }

  // Whatever is not --split-writes turns on the log, which covers both "--verbose" and "-v". A new
  // flag needs a branch of its own here.
  void TakeFlag(const std::string& name) {
    if (name == "--split-writes") {
      line_.options.splitWrites = true;
      // Noted because it changes how responses are sent, which a replay does not allow; the log
      // goes with either.
      shaping_.push_back(name);
    } else {
      line_.options.verbose = true;
    }
  }

  void TakeValue(const std::string& name, const std::string& value) {
    if (name == kFolderOption) {
      SetFolder(value);
    } else {
      // at() throws for a name that is not in the table. Names() gives the reader just the table's
      // names and --folder, which is handled above.
      kSetters.at(name)(line_.options, name, value);
    }
    // An option new to the table counts as shaping, and so is refused beside --replay, unless it
    // is added to kReplayGoesWith.
    if (!kReplayGoesWith.contains(name)) shaping_.push_back(name);
  }

  void SetFolder(const std::string& folder) {
    // A flag of its own tells whether a folder was given, so an empty one counts as well. The same
    // folder given twice is refused too.
    if (folderGiven_) throw OptionsError("more than one folder: '" + folder + "'");
    line_.options.folder = folder;
    folderGiven_ = true;
  }

  // A folder or a trace to serve, and with a trace none of the options that shape what a
  // folder's device sends; with --help or --version nothing needs to be served.
  void CheckWhatIsServed() const {
    // An empty name counts as no trace.
    if (!line_.options.replay.empty()) {
      if (folderGiven_) throw OptionsError("--replay serves the trace: no folder goes with it");
      if (!shaping_.empty()) {
        // Names the first such option as typed: with "--seed 1 --delay 5 --replay T" the message
        // is about --seed.
        throw OptionsError("--replay answers as the trace did: " + shaping_.front() +
                           " does not go with it");
      }
    } else if (!line_.help && !line_.version && !folderGiven_) {
      throw OptionsError("--folder DIR or --replay FILE is required");
    }
  }

  // Held by reference, so the list must outlive the parser.
  const std::vector<std::string>& arguments_;
  CommandLine line_;
  bool folderGiven_ = false;
  bool optionsEnded_ = false;
  std::vector<std::string> afterOptions_;  // the words after "--": the folder alone
  // Names may stand here more than once; just whether there are any, and the first, matter.
  std::vector<std::string> shaping_;       // options that shape a folder's responses, as given
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  return Parser(arguments).Run();
}

std::string HelpText(std::string_view program) {
  const std::string name(program);
  const std::string packetSizes = "1 to " + std::to_string(kReceiveBufferSize) + " (default " +
                                  std::to_string(kDefaultPacketSize) + ")";
  const std::string refusal = std::to_string(kCodeError);
  // The text is a chain of raw strings, broken where a constant goes in so that the help follows
  // the code. A raw piece ends only at a closing parenthesis followed by a quote; a piece that
  // opens with two facing parentheses therefore starts with the ")" of the text itself. Lines
  // around a constant grow with its value, so their wrapping has to be checked when one changes.
  return "Usage: " + name + " --folder DIR [options]\n" +  //
         "  or:  " + name + " [options] -- DIR\n" +        //
         "  or:  " + name + " --replay FILE [--address A] [--port N] [-v]\n" + R"(
Emulates the KAVOS disk over TCP: the files directly in DIR are the disk's
files. Serves one connection at a time, and goes on serving after a client
leaves. Stop it with Ctrl+C.

  --folder DIR          the folder to serve (required)
  --address A           the address to listen on (default )" +
         std::string(kDefaultListenAddress) + R"(, this
                        machine only). Any other address, such as 0.0.0.0,
                        serves the folder to the network: anyone who reaches
                        it can read and delete its files.
  --port N              the port (default )" +
         std::to_string(kDefaultDevicePort) + R"(); 0 takes any free port. The
                        port in use is printed at start as a line "port N".
  --packet-size N       bytes per data packet, )" +
         packetSizes + R"(
  --name-gap MS         a file name is complete after MS milliseconds without
                        further bytes (default )" +
         std::to_string(kDefaultNameGap.count()) + R"()
  --split-writes        write each response's header and its payload apart,
                        with Nagle's algorithm on, as some devices do: the
                        payload waits for the header's acknowledgement (a
                        client that delays it loses 40 ms or more a response)
  --replay FILE         answer clients as a wire trace recorded (kavos --trace,
                        or the window's): each connection plays the next one
                        recorded; a client that writes something other than
                        what was recorded is told where, in the log, and cut off
  --verbose, -v         log every command and its response on stderr
  --help, -h            show this text
  --version             show the version
  --                    end of the options: the folder follows

Listed are the regular files named "name.ext" (one dot, a )" +
         std::to_string(kExtensionSize) + R"(-character
extension); every other file is left out with a warning. A list entry is the
name followed by the size in bytes in )" +
         std::to_string(kFurtherTextSize) + R"( characters. Names go on the wire as
the folder's bytes; the emulator's own texts are in code page 1250. Files of
any size are served, even over the client's limit of 1,000,000 bytes, up to
)" + Grouped(kLastPacketNumber) +
         R"( packets (the highest packet number); a larger file is refused.

Commands are read as the client writes them, without a terminator: a command
is complete when the bytes received equal a command word. A file name (after
the go-ahead to "SS_NS" or "DL_NS") is complete after the name gap without
further bytes. A connection silent for )" +
         std::to_string(kIdleLimit.count()) + R"( s is closed.

Faults (each fixed packet fault happens once in every download: the first
sending of that packet carries it, any later one is clean):
  --delay MS              wait MS milliseconds before every response
  --duplicate-packet N    send packet N, then again in answer to its "SS1"
  --silent-packet N       send nothing for packet N; "SS0" gets it
  --malformed-packet N    send only a header with a non-numeric length field
                          instead of packet N
  --oversized-packet N    send packet N with the length field )" +
         std::to_string(kOversizedLength) + " and " + std::to_string(kOversizedLength) + R"(
                          bytes of payload (over the client's buffer)
  --close-after N         close each connection after its N-th response
  --endless-list SIZE     after the folder's entries, answer every "NS_NEXT"
                          with another entry of SIZE bytes (5 to 9999): a list
                          without end
  --refuse-download TEXT  answer "SS_NS" with )" +
         refusal + R"( and TEXT
  --refuse-delete TEXT    answer "DL_NS" with )" +
         refusal + R"( and TEXT
  --refuse-list TEXT      answer "NS_ALL" with )" +
         refusal + R"( and TEXT
  --fault-rate R          with chance R (0 to 1) per response, add a random
                          fault that fits the response: to data packets a
                          duplicate, silence, malformed or oversized header,
                          or a close; to "NS_ALL", "SS_NS", "DL_NS" a refusal
                          or a close; to any other response a close
  --seed S                seed of the random faults (default: a random seed,
                          shown in the log), to repeat a run
)";
}

std::string VersionText(std::string_view program) {
  // KAVOS_VERSION must be a string literal, because it is joined to its neighbours at compile
  // time.
  return std::string(program) + " " KAVOS_VERSION "\n";
}

}  // namespace kavos::emulator

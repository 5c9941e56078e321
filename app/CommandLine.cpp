/*
 * Turns the argument list into either an exit code or the options the window starts with.
 * ReadArguments sorts the arguments by the option names given to it, and one loop over the result
 * notes what was asked for or refuses at once. Help and version are answered only after the loop
 * and the check of the trace options, so a refusal comes before both. Output goes only to the two
 * streams passed in.
 */
#include "app/CommandLine.h"

#include "common/Arguments.h"
#include "records/LogonStart.h"

namespace kavos {
namespace {

// The two literals are joined by the compiler, so KAVOS_VERSION has to be defined as a quoted
// string.
constexpr std::string_view kVersionLine = "Client_WiFi_KAVOS " KAVOS_VERSION;
constexpr std::string_view kTraceArgument = "--trace";
constexpr std::string_view kTraceDataArgument = "--trace-data";

void PrintHelp(std::string_view program, std::ostream& out) {
  out << "Usage: " << program << " [--minimized] [--trace FILE [--trace-data]]\n"
      << "   or: " << program << " --help | --version\n"
      << R"(
Client_WiFi_KAVOS: the desktop client for the KAVOS disk, a file-holding
device reached over TCP. Its window reads the list of files on the device,
downloads the marked files into a folder of your choice, deletes marked files
on the device, tests the connection, and can download new files every N
minutes. The device's address and port are typed into the window.

The settings (inici.ini) and the register of downloaded names
(downloaded.txt) are kept beside the executable when its folder can be
written. Otherwise they are kept in $XDG_CONFIG_HOME/kavos-client/
(~/.config/kavos-client/ when XDG_CONFIG_HOME is not set); until a setting is
saved there, the settings are read from an inici.ini beside the executable,
if there is one.

With tray=on in the settings' [KAVOS] section, closing or minimizing the
window hides it in the notification area, where automatic downloading goes on;
the icon's menu quits. notify=off there turns off the notifications of new
files and of failed automatic runs. A second start for the same settings and
register brings the running window forward instead of opening another.

  --minimized  start hidden in the notification area (minimized where the
               desktop has none), as the start at logon does
  --trace FILE write every exchange with the device to FILE as it happens,
               one line each, for support or for the emulator's --replay; file
               contents are cut to their first bytes
  --trace-data keep file contents whole in the trace
  --help       show this text and end
  --version    show the version and end

Exit status: 0 when the window was closed, 1 when no window could be opened
(no display), 2 for an argument that is not understood.
)";
}

}  // namespace

std::variant<int, StartOptions> HandleCommandLine(std::string_view program,
                                                  const std::vector<std::string>& arguments,
                                                  std::ostream& out, std::ostream& err) {
  bool help = false;
  bool version = false;
  StartOptions start;
  OptionNames names;
  // The loop leans on these short lists: a flag other than --trace-data is taken as --minimized,
  // and a valued option is taken as --trace without a look at its name. Another option added here
  // needs its own branch there.
  names.flags = {kStartMinimizedArgument, kTraceDataArgument};
  names.valued = {kTraceArgument};
  auto refuse = [&](std::string_view problem) {
    err << program << ": " << problem << " (try " << program << " --help)\n";
    return kExitBadArguments;
  };
  // The first refused argument returns from inside the loop, while --help and --version only set a
  // flag, so "--help --bad" is still refused.
  for (const Argument& argument : ReadArguments(arguments, names)) {
    if (argument.kind == Argument::Kind::kHelp) {
      help = true;
    } else if (argument.kind == Argument::Kind::kVersion) {
      version = true;
    } else if (argument.kind == Argument::Kind::kFlag) {
      (argument.name == kTraceDataArgument ? start.traceData : start.minimized) = true;
    } else if (argument.kind == Argument::Kind::kValued && !argument.value.empty()) {
      // A second --trace replaces the file of the first.
      start.traceFile = argument.value;
    } else if (argument.kind == Argument::Kind::kValued ||
               argument.kind == Argument::Kind::kMissingValue) {
      // Reached both by --trace with nothing after it and by --trace with an empty value.
      return refuse(std::string(kTraceArgument) + " needs a file");
    } else {  // the window takes no other argument, and no "--" either
      return refuse("unknown argument '" + argument.typed + "'");
    }
  }
  // Checked after the loop so that --trace-data may stand before or after --trace; "--trace-data
  // --help" is refused here too.
  if (start.traceData && !start.traceFile) {
    return refuse(std::string(kTraceDataArgument) + " belongs to " + std::string(kTraceArgument));
  }
  // With both --help and --version given, only the help is printed.
  if (help) {
    PrintHelp(program, out);
    return 0;
  }
  if (version) {
    out << kVersionLine << "\n";
    return 0;
  }
  return start;
}

}  // namespace kavos

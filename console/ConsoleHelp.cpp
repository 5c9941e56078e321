/*
 * Builds the help texts of kavos and kavosw, the general one and one for each command, from fixed
 * blocks of text with some of the program's limits and defaults set into them. GeneralHelp joins
 * the blocks in reading order and picks the introduction by program; CommandHelp looks a command
 * up in a table written for kavos and, for kavosw, changes the name in its usage lines. The table
 * is filled once, at program start, while the general text is put together at each call. The
 * options described are parsed in console/ConsoleOptions.cpp, and the two must be kept in step by
 * hand.
 */
#include "console/ConsoleHelp.h"

#include <map>

#include "link/Protocol.h"
#include "operations/EngineState.h"
#include "probe/Probe.h"

namespace kavos::console {
namespace {

// The line break right after the opening parenthesis is part of the text: it leaves a blank line
// under the usage line, which ends in a line break of its own. The text ends with just one line
// break, since CommandsAndOptionsHelp starts with another to set off its heading. As a plain
// pointer it can be joined only to a std::string, which GeneralHelp's usage is.
const char* const kConsoleIntro = R"(
Reads, downloads and deletes the files of a KAVOS disk from a terminal, a script
or a timer, with the settings and the register of the window client.
)";

// Takes the place of kConsoleIntro for kavosw rather than following it, so whatever readers of
// both need must stand in both. It keeps the same line breaks at its two ends, as GeneralHelp
// joins either one in the same place.
const char* const kWindowlessIntro = R"(
kavos without a console window, for the Task Scheduler: the same commands,
settings, register and exit codes, and what kavos would print goes to a log
file instead. Each run there starts with a line that gives its time and its
command line and ends with one that gives its exit code.
)";

// The default address and port are set in from constants, so a changed default shows here without
// an edit. The names and descriptions of the options are typed in, and need an edit whenever
// OptionNamesOf in console/ConsoleOptions.cpp changes.
std::string CommandsAndOptionsHelp() {
  // A raw string ends only where a closing parenthesis is followed by a quote, so the parenthesis
  // that begins the piece after the address, and the one after the port, is text: it closes the
  // bracket opened before the value. With port 80 the line ends "else 80)". The whole ends on the
  // last option's line, with no blank line, so that LogOptionHelp can carry the list on.
  return R"(
Commands:
  list                 print the device's files: name, size, downloaded or new
  get --new            download every listed file the register lacks
  get --all | NAME...  download all listed files, or the named ones
  delete NAME...       delete files on the device (asks first; --yes does not)
  test                 the connection test: print the device's answer
  watch --every MIN    get --new now and then every MIN minutes, until stopped
  check                probe the device against what the client expects;
                       changes nothing on it or on this computer
  history              print the download history: each file stored or set
                       aside, each automatic run that failed, and when
  forget NAME...       take names out of the register, so get --new fetches
                       those files again
  help [COMMAND]       show this text, or a command's text

Options:
  --host ADDRESS       the device's address (default: ip in the settings, else
                       the device's own default, )" +
         std::string(kDefaultDeviceAddress) + R"()
  --port N             the device's port (default: port in the settings, else )" +
         std::to_string(kDefaultDevicePort) + R"()
  --dir FOLDER         where downloaded files go (default: Dir in the settings)
  --settings FILE      the settings file to read (default: the window's inici.ini);
                       it is never written
  --register FILE      the register of downloaded names (default: the window's
                       downloaded.txt)
  -q, --quiet          print no progress and no line per file; errors only
  -v, --verbose        print on stderr the files read and where the address came
                       from, then one line per exchange with the device
  --trace FILE         write every exchange with the device to FILE as it
                       happens, one line each (for support, or to replay with
                       kavos_emulator --replay); file contents are cut short
  --trace-data         keep file contents whole in the trace
  -h, --help           show this text, or a command's text after the command
  --version            show the version
)";
}

// Kept apart from CommandsAndOptionsHelp because only kavosw accepts --log. The text starts
// without a blank line and uses the columns of the other options, since GeneralHelp appends it
// straight to their list.
std::string LogOptionHelp() {
  // The division drops a remainder: a bound of 2560 bytes would be shown as 2 KiB, so only a
  // multiple of 1024 is told exactly. kOldLogsKept serves as the number of the last file kept:
  // with 3 the text would end "keeping FILE.1 to FILE.3".
  return "  --log FILE           where the output goes (default: kavosw.log beside the\n"
         "                       window's inici.ini and downloaded.txt); past " +
         std::to_string(kLogSizeBound / 1024) + " KiB\n" +
         "                       it is moved aside as FILE.1, keeping FILE.1 to FILE." +
         std::to_string(kOldLogsKept) + "\n";
}

// Shared by both programs and typed in by hand, so a changed exit code has to be changed here too.
// The codes for a stop follow the shells' custom of 128 plus the signal's number: SIGINT is 2,
// which gives 130, and SIGTERM is 15, which gives 143. The leading line break sets the block off
// from the options, whichever program's list comes before it.
const char* const kExitCodesHelp = R"(
Exit codes: 0 all done (a declined delete too); 1 an operation failed (files
stored before the failure stay stored and registered), get --new or watch set
a file aside, or check found a deviation or a fault; 2 bad usage, or a setup that cannot work, found before
anything is sent (no download folder, or one that does not exist); 3 could not
connect; 4 done in part: the device skipped a file that was asked for (each one
is named), nothing failed; 130 or 143 stopped by SIGINT (Ctrl-C, Ctrl-Break) or
SIGTERM (on Windows: the console closed).
)";

// get's and delete's --json, one text for both.
const std::string kFileResultsHelp = R"(
With --json, standard output holds one JSON array with an object per file asked
for, in the order they were dealt with: {"name", "result"} and, by result,
  "stored"         "path", "bytes"
  "empty"          came with no bytes: neither stored nor registered
  "deleted"
  "skipped"        "code": the device's answer
  "refused"        "message": the device's own text
  "failed"         "message": why
  "set aside"      "message": why (get --new, watch: the files after it came)
  "not attempted"  the program ended before it came to this file
)";

// CommandHelp reads this with at(), which throws std::out_of_range for a command without an entry,
// so a new Command needs its text here as well as its name in kCommandNames. Usage lines must
// start exactly with "Usage: kavos " or "   or: kavos ", because CommandHelp searches for these to
// name kavosw. kFileResultsHelp must stay defined above: objects of one source file are
// initialized in the order of their definitions, and the get and delete texts copy it while the
// table is built.
const std::map<Command, std::string> kCommandHelp = {
    {Command::kList, R"(Usage: kavos list [--json]

Reads the device's list and prints one file a line: its name, its size as the
device gives it, and "downloaded" when the register holds its name, "empty"
when the device gives its size as 0 (such a file is never stored), else "new".
Creates no file.

  --json    one JSON array of objects {"name", "size", "downloaded", "empty"}
            instead; a size the entry does not give in bytes is null
)"},
    {Command::kGet, std::string(R"(Usage: kavos get [--json] --new
   or: kavos get [--json] --all
   or: kavos get [--json] NAME...

Reads the device's list, then downloads the chosen files into the download
folder over one connection, stores each complete file under the device's name
(replacing a file of that name) and adds the name to the register. Stops at
the first failure; what was stored before it stays stored and registered.

With --new, which runs unattended, a file that fails for a reason of its own is
set aside instead and the files after it still come: a name this disk cannot
hold and a size over )" + std::to_string(kFileBufferSize) +
                                R"( bytes (neither is asked for), a file that
proved larger while it came (not asked for again while the program runs), a
refusal by the device (asked for again at the next run). Each is named ("set
aside NAME: why"), never registered, and the program ends with exit code 1.
A failure of the connection, the folder or the disk still ends the run.

  --new     the files whose names the register lacks, but those the list gives
            as empty
  --all     every file on the list
  NAME...   the files of these names; every name must be on the list
  --json    one JSON array instead, an object per file (see below)

A file that comes with no bytes is skipped: never stored, never registered.
On a terminal a progress line shows each file; otherwise one line per stored
file gives its path. A file the device skips (it answers with neither its
go-ahead nor a refusal) is named ("the device skipped NAME: not downloaded")
and ends the program with exit code 4 when nothing failed.
)") + kFileResultsHelp},
    {Command::kDelete, std::string(R"(Usage: kavos delete [--yes] [--json] NAME...

Deletes the named files on the device. Every name must be on the device's list.
Asks on the terminal first (any answer but yes deletes nothing, exit code 0);
without a terminal it refuses unless --yes is given. The register keeps the
names. Each deleted file is named ("deleted NAME"); a file the device skips (it
answers with neither its go-ahead nor a refusal) is named too ("the device
skipped NAME: not deleted") and ends the program with exit code 4 when nothing
failed.

  --yes, -y   delete without asking
  --json      one JSON array instead, an object per file (see below)
)") + kFileResultsHelp},
    {Command::kTest, R"(Usage: kavos test

Connects to the device, sends the connection test and prints the device's
answer.
)"},
    {Command::kCheck, std::string(R"(Usage: kavos check [--json]

Probes the device and reports where it departs from what the client expects,
changing nothing on the device and leaving nothing on this computer. Each over
a connection of its own, it sends: the connection test ("TEST"); the list
("NS_ALL", then "NS_NEXT" after each entry); a download of the smallest listed
file of at least two packets ("SS_NS", the name, "SS1" after each packet, and
once "SS0", which asks for the first packet again), stored in a temporary
folder that is removed at once; "DL_NS" alone, after whose go-ahead it closes
the connection without naming a file, so nothing is deleted; and "TEST" )") +
                          std::to_string(probe::kSeriesLength) + R"(
times on a connection that acknowledges as most clients do, then )" +
                          std::to_string(probe::kSeriesLength) + R"( times on
one that acknowledges at once.

It prints one line per finding: its verdict (ok; deviation: an answer the
client copes with, or that the protocol allows, but not a working device's;
fault: no answer in time, one the client cannot read, a closed connection),
what was checked, what was sent, what came back (the header as received, its
code and length), what the client expects, and why. The findings end with the
response times (median, 95th percentile), whether responses arrive split
(header and payload apart) and what that costs a client that delays its
acknowledgements, and each list entry that departs from the convention (a
name with a 3-character extension and at most 10 characters after it, code
page 1250 text, each name once, no empty file). Then what could not be
checked, the device's test text, and the count of deviations and faults.

  --json    one JSON object instead: {"device", "verdict", "findings": [{"step",
            "verdict", "sent", "received": {"header", "code", "length"},
            "expected", "reason"}], "responseTimes": {"count", "medianMs",
            "percentile95Ms"}, "split": {"responses", "headersAlone",
            "costMs"}, "testText", "notChecked"}; what is missing is null

Exit codes: 0 every finding ok; 1 a deviation or a fault; 3 the device could
not be reached (said on standard error, nothing on standard output).
)"},
    {Command::kHistory, R"(Usage: kavos history [--since DATE] [--json]

Prints the download history kept beside the register (history.csv beside
downloaded.txt), oldest first, one event a line: its local time with its
offset, what happened (stored, set aside, failed, recovered), who did it (the
window, an automatic run of the window, kavos), then the file's name, its size
and the folder it went to, or the cause. The window and kavos both write it;
past 1 MiB the older part is kept in history.old.csv, which is read first.
Changes nothing and talks to no device.

  --since DATE  only the events from DATE on: a date (2024-05-01, from its
                local midnight) or a date and time (2024-05-01T14:00, local
                time unless an offset such as +02:00 follows)
  --json        one JSON array of objects {"time", "event", "by", "device",
                "name", "bytes", "folder", "cause"} instead; what an event
                lacks is null
)"},
    {Command::kForget, R"(Usage: kavos forget NAME...

Takes the named files out of the register, under its lock, so that the next
"kavos get --new" (and the window's "Nestažené" and automatic runs) fetches
them again. A name matches as typed (converted to the device's code page 1250)
or byte for byte. Each name taken out is printed ("forgot NAME"); a name the
register does not hold is named on standard error and makes the exit code 1.
Talks to no device; the downloaded files stay where they are.
)"},
    {Command::kWatch, std::string(R"(Usage: kavos watch --every MINUTES

Runs "kavos get --new" now and then every MINUTES minutes (1 to )") +
                          std::to_string(kLongestInterval) + R"(), until
SIGINT or SIGTERM (Ctrl-C; on Windows also Ctrl-Break). A failed run is
reported and the next one goes ahead, so the device may be away for a while.
Each line starts with the local time; after each run a line says when the next
one starts. Meant for a service.
)"},
};

}  // namespace

// Depends on the blocks' own line breaks for its layout: the introduction, the commands and the
// exit codes each begin with a blank line, and LogOptionHelp, which does not, has to come directly
// after the options.
std::string GeneralHelp(Program program) {
  const std::string usage = "Usage: " + std::string(ProgramName(program)) +
                            " [options] COMMAND [command options] [NAME...]\n";
  // Any program but kConsole gets the text of kavosw, the same rule by which ProgramName and
  // CommandHelp choose the name.
  if (program == Program::kConsole)
    return usage + kConsoleIntro + CommandsAndOptionsHelp() + kExitCodesHelp;
  return usage + kWindowlessIntro + CommandsAndOptionsHelp() + LogOptionHelp() + kExitCodesHelp;
}

// Changes a copy, so the table stays as written for kavos. Only usage lines are renamed: a command
// quoted in the running text, such as "kavos get --new" under watch, keeps its name, as neither
// search string matches it.
std::string CommandHelp(Command command, Program program) {
  std::string text = kCommandHelp.at(command);
  if (program == Program::kConsole) return text;
  // Both strings end with the space after the name. It marks where the letter goes, and it keeps a
  // line already renamed from matching again, since "Usage: kavosw " has a w where the search
  // wants the space.
  for (const std::string_view lead : {"Usage: kavos ", "   or: kavos "}) {
    for (std::size_t at = text.find(lead); at != std::string::npos; at = text.find(lead, at)) {
      // Moves from the start of the match to its last character, the space: "Usage: kavos " has 13
      // characters, so a match at 0 gives 12, and the w inserted there makes "Usage: kavosw list".
      // The next search goes on from that place, which is how the second "   or: " line of get is
      // reached too.
      at += lead.size() - 1;
      text.insert(at, "w");
    }
  }
  return text;
}

}  // namespace kavos::console

/*
 * Runs the two commands that work on the local records alone and turns their outcome into an exit
 * code. PrintHistory reads the whole history, drops the events before the given time and writes
 * the rest as one JSON array or as text lines. ForgetNames hands the register two spellings of
 * each name and then compares what it took out with the names as typed. In both, an exception from
 * the records becomes a message on the error stream and the failure exit code.
 */
#include "console/RecordsCommands.h"

#include <unordered_set>

#include "console/Json.h"
#include "link/DeviceText.h"
#include "records/DownloadHistory.h"
#include "records/DownloadedRegister.h"

namespace kavos::console {
namespace {

// Null where the event has no such field.
Json TextOrNull(const std::string& text) { return text.empty() ? Json() : Json(text); }

Json HistoryObject(const HistoryLine& line) {
  return Json::object({{"time", line.timeText},
                       {"event", EventWord(line.event)},
                       {"by", ByWord(line.by)},
                       {"device", TextOrNull(line.device)},
                       {"name", TextOrNull(line.file)},
                       {"bytes", ValueOrNull(line.bytes)},
                       {"folder", TextOrNull(line.folder)},
                       {"cause", TextOrNull(line.cause)}});
}

// "2024-05-01T14:05:03+02:00  stored  kavos  A.TXT  5 bytes  /home/eva/dl", what the event
// lacks left out.
std::string EventLine(const HistoryLine& line) {
  std::string text = line.timeText + "  " + std::string(EventWord(line.event)) + "  " +
                     std::string(ByWord(line.by));
  auto add = [&text](const std::string& part) {
    if (!part.empty()) text += "  " + part;
  };
  add(line.file);
  // Tests whether a size is there, not its value, so an event with 0 bytes still shows "0 bytes".
  if (line.bytes) add(std::to_string(*line.bytes) + " bytes");
  add(line.folder);
  add(line.cause);
  return text;
}

}  // namespace

int PrintHistory(const ConsoleOptions& options, const Setup& setup, Terminal& terminal) {
  const DownloadHistory history(setup.registerFile);
  std::vector<HistoryLine> lines;
  try {
    lines = history.Read();
  } catch (const std::exception& error) {
    terminal.err << "kavos: cannot read the history " << history.File().string() << ": "
                 << error.what() << "\n";
    return kExitFailed;
  }
  if (options.since) {
    // An event exactly at the given time stays; only earlier ones go.
    std::erase_if(lines, [&](const HistoryLine& line) { return line.time < *options.since; });
  }
  if (options.json) {
    // Made an array up front, so that a history without events is still written as an array.
    Json objects = Json::array();
    for (const HistoryLine& line : lines) objects.push_back(HistoryObject(line));
    WriteJson(objects, terminal.out);
    return kExitDone;
  }
  for (const HistoryLine& line : lines) terminal.out << EventLine(line) << "\n";
  // Told to a person only: a script that reads the output gets no line at all for an empty
  // history.
  if (lines.empty() && terminal.outIsTerminal && options.verbosity != Verbosity::kQuiet) {
    terminal.out << "nothing in the history " << history.File().string() << "\n";
  }
  return kExitDone;
}

int ForgetNames(const ConsoleOptions& options, const Setup& setup, Terminal& terminal) {
  std::vector<std::string> candidates;
  // The register may hold a name in either spelling, so both are asked for in one call.
  for (const std::string& name : options.names) {
    candidates.push_back(name);
    candidates.push_back(DeviceText(name));
  }
  DownloadedRegister downloaded(setup.registerFile);
  std::unordered_set<std::string> forgotten;
  try {
    for (std::string& name : downloaded.Forget(candidates)) forgotten.insert(std::move(name));
  } catch (const std::exception& error) {
    terminal.err << "kavos: cannot change the register " << setup.registerFile.string() << ": "
                 << error.what() << "\n";
    return kExitFailed;
  }
  int exitCode = kExitDone;
  for (const std::string& name : options.names) {
    // Either spelling counts as found. The set is only looked up, so a name typed twice is
    // reported as forgotten twice.
    if (forgotten.contains(name) || forgotten.contains(DeviceText(name))) {
      if (options.verbosity != Verbosity::kQuiet) terminal.out << "forgot " << name << "\n";
      continue;
    }
    terminal.err << "kavos: " << name << " is not in the register " << setup.registerFile.string()
                 << "\n";
    // The loop goes on, so one missing name sets the exit code but the others are still reported.
    exitCode = kExitFailed;
  }
  return exitCode;
}

}  // namespace kavos::console

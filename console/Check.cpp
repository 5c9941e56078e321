/*
 * Runs the probe against the device once and turns its report into lines or one JSON object, and
 * into an exit code. RunCheck fills the settings, runs the probe and then looks at an interrupt
 * first, an unreachable device second; only a report that passes both is printed and graded. The
 * text and JSON printers take their verdict words from the same function, so the two forms agree.
 * The report is only read here, and no state is kept between calls.
 */
#include "console/Check.h"

#include <cmath>
#include <vector>

#include "console/Interrupt.h"
#include "console/Json.h"
#include "console/Messages.h"
#include "probe/Probe.h"

namespace kavos::console {
namespace {

using probe::Finding;
using probe::Received;
using probe::Report;
using probe::Verdict;

constexpr std::size_t kVerdictColumns = 9;  // "deviation"

const char* VerdictWord(Verdict verdict) {
  switch (verdict) {
    case Verdict::kOk: return "ok";
    case Verdict::kDeviation: return "deviation";
    case Verdict::kFault: return "fault";
  }
  // Only a value outside the three enumerators gets here; without this return the function would
  // then end without a result.
  return "fault";
}

// A field without a value becomes a word, so that a printed 0 is a real zero from the header.
std::string FieldText(const std::optional<uint16_t>& field) {
  return field ? std::to_string(*field) : "unreadable";
}

std::string ReceivedText(const Received& received) {
  // Without a header there is no code or length to quote.
  if (received.header.empty()) return "nothing";
  return "\"" + received.header + "\" (code " + FieldText(received.code) + ", length " +
         FieldText(received.length) + ")";
}

std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "all ok", or "1 deviation, 2 faults".
std::string Summary(const Report& report) {
  std::size_t deviations = 0, faults = 0;
  for (const Finding& finding : report.findings) {
    if (finding.verdict == Verdict::kDeviation) ++deviations;
    if (finding.verdict == Verdict::kFault) ++faults;
  }
  if (deviations + faults == 0) return "all ok";
  std::string summary;
  if (deviations > 0) summary = Plural(deviations, "deviation", "deviations");
  // The separator depends on what is there already: 1 deviation and 2 faults give "1 deviation, 2
  // faults", while faults alone start the text without a comma.
  if (faults > 0) summary += (summary.empty() ? "" : ", ") + Plural(faults, "fault", "faults");
  return summary;
}

// To the microsecond, three decimals of a millisecond: finer means nothing over a network.
Json MillisecondsJson(probe::Milliseconds value) { return std::round(value.count() * 1000) / 1000; }

Json FindingJson(const Finding& finding) {
  // Stays null when the finding has no reply, so the "received" key is present either way.
  Json received;
  if (finding.received) {
    received = Json::object({{"header", finding.received->header},
                             {"code", ValueOrNull(finding.received->code)},
                             {"length", ValueOrNull(finding.received->length)}});
  }
  return Json::object({{"step", finding.step},
                       {"verdict", VerdictWord(finding.verdict)},
                       {"sent", finding.sent.empty() ? Json() : Json(finding.sent)},
                       {"received", received},
                       {"expected", finding.expected},
                       {"reason", finding.reason}});
}

}  // namespace

std::string FindingLine(const Finding& finding) {
  std::string line = VerdictWord(finding.verdict);
  // Pads the verdict so that the steps line up: "ok" gets seven spaces. resize would also cut a
  // longer word, so a new verdict word of more than nine letters needs a larger kVerdictColumns.
  line.resize(kVerdictColumns, ' ');
  line += " " + finding.step + ": ";
  if (!finding.sent.empty()) line += "sent \"" + finding.sent + "\"; ";
  if (finding.received) line += "received " + ReceivedText(*finding.received) + "; ";
  return line + "expected " + finding.expected + "; " + finding.reason;
}

void PrintCheck(const Report& report, const std::string& device, std::ostream& out) {
  out << "device " << device << "\n";
  for (const Finding& finding : report.findings) out << FindingLine(finding) << "\n";
  for (const std::string& what : report.notChecked) out << "not checked: " << what << "\n";
  if (report.testText) out << "test text: " << *report.testText << "\n";
  out << Summary(report) << "\n";
}

void PrintCheckJson(const Report& report, const std::string& device, std::ostream& out) {
  Json findings = Json::array();
  for (const Finding& finding : report.findings) findings.push_back(FindingJson(finding));
  // Both stay null unless the report holds the measurement; the split's cost can be missing on its
  // own.
  Json times, split;
  if (report.times) {
    times = Json::object({{"count", report.times->count},
                          {"medianMs", MillisecondsJson(report.times->median)},
                          {"percentile95Ms", MillisecondsJson(report.times->percentile95)}});
  }
  if (report.split) {
    split = Json::object(
        {{"responses", report.split->responses},
         {"headersAlone", report.split->headersAlone},
         {"costMs", report.split->cost ? MillisecondsJson(*report.split->cost) : Json()}});
  }
  WriteJson(Json::object({{"device", device},
                          {"verdict", VerdictWord(report.Worst())},
                          {"findings", findings},
                          {"responseTimes", times},
                          {"split", split},
                          {"testText", ValueOrNull(report.testText)},
                          {"notChecked", report.notChecked}}),
            out);
}

int CheckExitCode(const Report& report) {
  // The worst verdict decides, so a single deviation among good findings is enough to fail.
  return report.Worst() == Verdict::kOk ? kExitDone : kExitFailed;
}

int RunCheck(const ConsoleOptions& options, const Setup& setup, Terminal& terminal,
             WireTrace* trace) {
  probe::ProbeSettings settings;
  settings.trace = trace;
  settings.host = setup.host;
  settings.port = setup.port;
  // How the probe learns of a signal while interrupts are deferred below.
  settings.stopRequested = [] { return InterruptSignal() != 0; };
  probe::Report report;
  {
    // Lives for the probe alone: the block ends before the signal is tested, so one that came late
    // in the probe is still seen.
    DeferInterrupts deferred;
    report = probe::RunProbe(settings);
  }
  // Tested before the report is used, since a stopped probe may have left it incomplete.
  if (InterruptSignal() != 0) {
    terminal.err << "kavos: stopped by " << InterruptName() << "\n";
    return InterruptedExitCode(InterruptSignal());
  }
  const Target target{setup.host, setup.port, settings.readTimeout};
  if (report.unreachable) {
    terminal.err << "kavos: could not connect to " << DeviceAddress(target) << ": "
                 << CauseInWords(report.unreachable->reason, report.unreachable->cause, target)
                 << "\n";
    // Leaves before any output, so with --json too standard output stays empty.
    return kExitNoConnection;
  }
  if (options.json) {
    PrintCheckJson(report, DeviceAddress(target), terminal.out);
  } else {
    PrintCheck(report, DeviceAddress(target), terminal.out);
  }
  return CheckExitCode(report);
}

}  // namespace kavos::console

#include "console/Check.h"

#include <cstdio>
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
  return "fault";
}

std::string FieldText(const std::optional<uint16_t>& field) {
  return field ? std::to_string(*field) : "unreadable";
}

std::string ReceivedText(const Received& received) {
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
  if (faults > 0) summary += (summary.empty() ? "" : ", ") + Plural(faults, "fault", "faults");
  return summary;
}

std::string JsonNumber(const std::optional<uint16_t>& value) {
  return value ? std::to_string(*value) : "null";
}

std::string JsonMilliseconds(probe::Milliseconds value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value.count());
  return text;
}

std::string JsonOrNull(const std::string& text) { return text.empty() ? "null" : JsonString(text); }

std::string JsonFinding(const Finding& finding) {
  std::string received = "null";
  if (finding.received) {
    received = "{\"header\": " + JsonString(finding.received->header) +
               ", \"code\": " + JsonNumber(finding.received->code) +
               ", \"length\": " + JsonNumber(finding.received->length) + "}";
  }
  return "{\"step\": " + JsonString(finding.step) +
         ", \"verdict\": " + JsonString(VerdictWord(finding.verdict)) +
         ", \"sent\": " + JsonOrNull(finding.sent) + ", \"received\": " + received +
         ", \"expected\": " + JsonString(finding.expected) +
         ", \"reason\": " + JsonString(finding.reason) + "}";
}

// Items, one a line, indented under their key.
std::string JsonArray(const std::vector<std::string>& items) {
  if (items.empty()) return "[]";
  std::string array = "[";
  for (std::size_t i = 0; i < items.size(); ++i)
    array += (i == 0 ? "\n    " : ",\n    ") + items[i];
  return array + "\n  ]";
}

}  // namespace

std::string FindingLine(const Finding& finding) {
  std::string line = VerdictWord(finding.verdict);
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
  std::vector<std::string> findings, notChecked;
  for (const Finding& finding : report.findings) findings.push_back(JsonFinding(finding));
  for (const std::string& what : report.notChecked) notChecked.push_back(JsonString(what));
  std::string times = "null", split = "null";
  if (report.times) {
    times = "{\"count\": " + std::to_string(report.times->count) +
            ", \"medianMs\": " + JsonMilliseconds(report.times->median) +
            ", \"percentile95Ms\": " + JsonMilliseconds(report.times->percentile95) + "}";
  }
  if (report.split) {
    split = "{\"responses\": " + std::to_string(report.split->responses) +
            ", \"headersAlone\": " + std::to_string(report.split->headersAlone) + ", \"costMs\": " +
            (report.split->cost ? JsonMilliseconds(*report.split->cost) : "null") + "}";
  }
  out << "{\n  \"device\": " << JsonString(device)
      << ",\n  \"verdict\": " << JsonString(VerdictWord(report.Worst()))
      << ",\n  \"findings\": " << JsonArray(findings) << ",\n  \"responseTimes\": " << times
      << ",\n  \"split\": " << split
      << ",\n  \"testText\": " << (report.testText ? JsonString(*report.testText) : "null")
      << ",\n  \"notChecked\": " << JsonArray(notChecked) << "\n}\n";
}

int CheckExitCode(const Report& report) {
  return report.Worst() == Verdict::kOk ? kExitDone : kExitFailed;
}

int RunCheck(const Options& options, const Setup& setup, Terminal& terminal, WireTrace* trace) {
  probe::ProbeSettings settings;
  settings.trace = trace;
  settings.host = setup.host;
  settings.port = setup.port;
  settings.stopRequested = [] { return InterruptSignal() != 0; };
  probe::Report report;
  {
    DeferInterrupts deferred;
    report = probe::RunProbe(settings);
  }
  if (InterruptSignal() != 0) {
    terminal.err << "kavos: stopped by " << InterruptName() << "\n";
    return InterruptedExitCode(InterruptSignal());
  }
  const Target target{setup.host, setup.port, settings.readTimeout};
  if (report.unreachable) {
    terminal.err << "kavos: could not connect to " << DeviceAddress(target) << ": "
                 << CauseInWords(report.unreachable->reason, report.unreachable->cause, target)
                 << "\n";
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

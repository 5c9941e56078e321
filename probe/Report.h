// What a probe of one device found: one finding per thing checked, each with what was sent,
// what came back and what the client expects, and the facts behind the timing findings.
// Every text here is UTF-8 for a person to read: the device's bytes are made readable
// (link/DeviceText.h ReadableText) before they land in a report.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "operations/Reason.h"

namespace kavos::probe {

using Milliseconds = std::chrono::duration<double, std::milli>;

enum class Verdict {
  kOk,         // what the client expects
  kDeviation,  // an answer the client copes with, or may give, but not a working device's
  kFault,      // the exchange broke: no answer in time, one the client cannot read, a close
};

// A response's header as it came.
struct Received {
  std::string header;              // its bytes, readable; fewer than 8 when it broke off
  std::optional<uint16_t> code;    // each field as the client reads it, when it can
  std::optional<uint16_t> length;  // (its low 16 bits)
};

struct Finding {
  std::string step;                  // what was checked: "connection test", "packet 2", ...
  std::string sent;                  // the request written last; empty when none was
  std::optional<Received> received;  // none for a finding on no single response
  std::string expected;              // what the client expects
  Verdict verdict = Verdict::kOk;
  std::string reason;  // one line: why this verdict
};

// A finding on no single response: nothing sent, nothing received.
inline Finding Overall(std::string step, std::string expected, Verdict verdict,
                       std::string reason) {
  Finding finding;
  finding.step = std::move(step);
  finding.expected = std::move(expected);
  finding.verdict = verdict;
  finding.reason = std::move(reason);
  return finding;
}

// Over the responses that came whole while the client acknowledged at once.
struct ResponseTimes {
  std::size_t count = 0;
  Milliseconds median{};
  Milliseconds percentile95{};
};

// The connection test repeated on two connections: one acknowledging as most clients do
// (delayed), one acknowledging at once.
struct SplitMeasure {
  int responses = 0;     // with a payload, on the delayed connection
  int headersAlone = 0;  // of those, the headers that came with none of their payload
  // How much longer a response took on the delayed connection (medians); none when this
  // system does not acknowledge at once, so there is nothing to compare with.
  std::optional<Milliseconds> cost;
};

struct Unreachable {
  std::string cause;                 // the connection's own text
  Reason reason = Reason::kUnknown;  // its kind
};

struct Report {
  // Why the device could not be reached; nothing else was checked.
  std::optional<Unreachable> unreachable;
  bool stopped = false;  // the caller asked the probe to stop; the report is partial
  std::vector<Finding> findings;
  std::vector<std::string> notChecked;  // what could not be checked, and why
  std::optional<ResponseTimes> times;
  std::optional<SplitMeasure> split;
  std::optional<std::string> testText;  // the device's answer to the connection test

  // The worst verdict of the findings (ok when there are none).
  Verdict Worst() const;
};

}  // namespace kavos::probe

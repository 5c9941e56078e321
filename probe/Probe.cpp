/*
 * Plays the client's part against a device, one connection per step, and gathers what it learns in
 * a single Report. Run fixes the order of the steps: the entries that ReadList stores feed
 * Download and JudgeEntries, and the answer to the connection test decides whether MeasureSplit
 * has anything to measure. Requests go through Ask, which also collects the response times that
 * JudgeTimes sums up later. A step turns its outcome into findings or into a note of what was not
 * checked, and most failures leave the following steps to run. A stop request ends the run but
 * keeps the findings made so far.
 */
#include "probe/Probe.h"

#include <algorithm>
#include <random>
#include <system_error>
#include <utility>

#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "common/LocalPath.h"
#include "common/SystemText.h"
#include "link/DeviceText.h"
#include "link/Protocol.h"
#include "operations/EngineState.h"
#include "operations/Outcome.h"
#include "operations/PacketAssembler.h"
#include "probe/EntryRules.h"
#include "probe/ProbeConnection.h"
#include "probe/Timing.h"

namespace kavos::probe {
namespace {

using Acknowledgement = TcpClient::Acknowledgement;

constexpr const char* kExpectTestAnswer = "a text answer, shown whatever its code";
const std::string kExpectList =
    std::to_string(kCodeContinue) + " with one entry per request, then " + std::to_string(kCodeEnd);
const std::string kExpectGoAhead = std::to_string(kCodeContinue) + ", the go-ahead";
const std::string kExpectTransfer = "packets 1, 2, ... of at most " +
                                    std::to_string(kReceiveBufferSize) + " bytes, then " +
                                    std::to_string(kCodeEnd);
constexpr const char* kAskAgainStep = "packet asked again";

// A transfer that has not ended after this many responses (every packet number twice) never
// will: a device that sends one packet again and again is cut off there.
constexpr int kMostTransferResponses = 2 * kCodeContinue;

// Zero takes the plural: "0 entries", "1 entry", "2 entries".
std::string Counted(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Bytes(std::size_t count) { return Counted(count, "byte", "bytes"); }

// Why a response could not be read, in words.
std::string FailureWords(const Response& response, std::chrono::milliseconds readTimeout) {
  const std::string silence = "nothing for " + DurationText(readTimeout) + ", the read time-out";
  switch (response.failure) {
    case ReadFailure::kSilent:
      // Silence can set in at three points: after a whole header, when the payload is missing;
      // within the header; or before its first byte. The first two say how far the device got.
      if (response.header.size() == kHeaderSize) return "the header, then " + silence;
      if (response.headerBytesWaiting > 0) {
        return Bytes(response.headerBytesWaiting) + " of a header, then " + silence;
      }
      return silence;
    case ReadFailure::kClosed: return "the device closed the connection";
    case ReadFailure::kUnreadable:
      return "a header field the client cannot read as a number (" + response.failureText + ")";
    case ReadFailure::kTooLong:
      return "a payload of " + Bytes(response.length.value_or(0)) +
             ", more than the client's buffer of " + std::to_string(kReceiveBufferSize) +
             ": the client drops it";
    case ReadFailure::kBroken: return "the connection failed: " + response.failureText;
    case ReadFailure::kNone: break;
  }
  // Only a response without a failure comes here, and it has no words.
  return {};
}

Received ReceivedOf(const Response& response) {
  return {ReadableText(response.header), response.code, response.length};
}

std::string CodeText(const Response& response) {
  return response.code ? std::to_string(*response.code) : "?";
}

// Stores `bytes` as the file `deviceName` in a fresh folder inside `parent` (the system's
// temporary folder when empty) and removes the folder; the reason when either fails.
std::optional<std::string> StoreAndRemove(std::filesystem::path parent,
                                          const std::string& deviceName, std::string_view bytes) {
  std::error_code error;
  // With a parent given, this call is skipped and `error` stays clear, so the test below concerns
  // the system's folder alone.
  if (parent.empty()) parent = std::filesystem::temp_directory_path(error);
  if (error) return "no temporary folder: " + SystemText(error);
  std::random_device random;
  const std::filesystem::path folder =
      parent / ("kavos-check-" + std::to_string(random()) + std::to_string(random()));
  // The call also returns false, without an error, when the folder already exists. Going on in
  // that case would let remove_all below delete a folder that this function did not make.
  if (!std::filesystem::create_directory(folder, error)) {
    return "cannot make a temporary folder in " + parent.string() + ": " +
           (error ? SystemText(error) : "it exists");
  }
  std::optional<std::string> problem;
  // The exception is turned into text here so that the folder is still removed after a failed
  // write.
  try {
    ReplaceFileAtomically(folder / LocalFileName(deviceName), bytes);
  } catch (const std::exception& failure) {
    problem = failure.what();
  }
  std::filesystem::remove_all(folder, error);
  // The first problem wins: a failed removal is reported only when the write went well.
  if (error && !problem) problem = "cannot remove " + folder.string() + ": " + SystemText(error);
  return problem;
}

// One run of the probe. It holds the settings by reference, so they must outlive it, and Run moves
// the report out, so an object serves for one run.
class Prober {
 public:
  explicit Prober(const ProbeSettings& settings)
      : settings_(settings),
        connection_(settings.host, settings.port, settings.connectTimeout, settings.readTimeout,
                    settings.stopRequested) {
    connection_.SetTrace(settings.trace);
  }

  Report Run() {
    try {
      if (ConnectionTest()) {
        ReadList();
        Download();
        DeleteRequest();
        MeasureSplit();
        // Comes after MeasureSplit because the series with immediate acknowledgements adds its
        // times to times_ as well.
        JudgeTimes();
        if (report_.split) Add(SplitFinding(*report_.split));
        JudgeEntries();
      }
    } catch (const StopRequested&) {
      report_.stopped = true;
    }
    // A stop can leave a step halfway with its connection open, so the close stands outside the
    // try block.
    connection_.Close();
    return std::move(report_);
  }

 private:
  void Add(Finding finding) { report_.findings.push_back(std::move(finding)); }
  void NotChecked(std::string what) { report_.notChecked.push_back(std::move(what)); }

  // Opens a connection for `step`. A failure is the device unreachable when no connection has
  // been opened before, else a fault of the step.
  bool Open(const std::string& step, Acknowledgement acknowledgement = Acknowledgement::kAtOnce) {
    try {
      connection_.Open(acknowledgement);
      // Nothing sets this back to false. Once one connection has opened, a later failure to
      // connect becomes a fault of its step and report_.unreachable stays empty.
      reached_ = true;
      return true;
    } catch (const TcpError& error) {
      if (!reached_) {
        report_.unreachable = Unreachable{error.what(), ReasonOf(error)};
      } else {
        Add(Overall(step, "a connection", Verdict::kFault,
                    std::string("could not connect again: ") + error.what()));
      }
      return false;
    }
  }

  // Writes `request` and reads its response; a whole response on a connection that
  // acknowledges at once counts for the response times.
  Response Ask(std::string_view request, ResponseKind kind, bool timed = true) {
    Response response = connection_.Ask(request, kind);
    // A response that failed is left out, since its time would show how long the wait was and not
    // how fast the device answers.
    if (timed && response.Complete()) times_.push_back(response.took);
    return response;
  }

  // Leaves the verdict at its default. The callers change it only for a deviation or a fault, so
  // the good outcomes depend on that default.
  Finding About(std::string step, std::string_view sent, const Response& response,
                std::string expected) const {
    Finding finding;
    finding.step = std::move(step);
    finding.sent = ReadableText(sent);
    finding.received = ReceivedOf(response);
    finding.expected = std::move(expected);
    return finding;
  }

  // Replaces the whole reason, so a caller that wants to add words, as ReadList does with its
  // count of entries, must do so after this call.
  void Fail(Finding& finding, const Response& response) const {
    finding.verdict = Verdict::kFault;
    finding.reason = FailureWords(response, settings_.readTimeout);
  }

  // False means that no connection could be opened, which ends the run. A device that connects but
  // gives no whole answer yields a fault and true, so the later steps still run; report_.testText
  // then stays unset, and MeasureSplit looks at that.
  bool ConnectionTest() {
    if (!Open("connection test")) return false;
    const Response response = Ask(kTest, ResponseKind::kText);
    connection_.Close();
    Finding finding = About("connection test", kTest, response, kExpectTestAnswer);
    if (response.Complete()) {
      finding.reason = "answered with " + Bytes(response.payload.size()) + " of text";
      report_.testText = ReadableText(response.payload);
      testAnswerSize_ = response.payload.size();
    } else {
      Fail(finding, response);
    }
    Add(std::move(finding));
    return true;
  }

  void ReadList() {
    if (!Open("list")) return;
    std::string_view sent = kListFirst;
    Response response = Ask(sent, ResponseKind::kText);
    // The entry that breaks the limit is read but not stored. With mostEntries at 2, the third
    // response ends the loop with kCodeContinue still in it, and that is how the code below knows
    // that the list had more.
    while (response.Complete() && response.code == kCodeContinue &&
           entries_.size() < settings_.mostEntries) {
      entries_.push_back(response.payload);
      sent = kListNext;
      response = Ask(sent, ResponseKind::kText);
    }
    connection_.Close();
    Finding finding = About("list", sent, response, kExpectList);
    const std::string entries = Counted(entries_.size(), "entry", "entries");
    // Tested first because a response that did not come whole may have no code. The entries stored
    // before the failure are kept and still serve the download and the entry checks.
    if (!response.Complete()) {
      Fail(finding, response);
      finding.reason += ", after " + entries;
    } else if (response.code == kCodeEnd) {
      listEnded_ = true;
      finding.reason = entries + ", then the end";
    } else if (response.code == kCodeContinue) {
      finding.reason = entries + " and more";
      // Stopping at a smaller limit from the settings is the probe's own choice and leaves the
      // verdict alone; only a list that reaches the client's limit is a deviation.
      if (entries_.size() >= kMostListEntries) {
        finding.verdict = Verdict::kDeviation;
        finding.reason += ": the client fails a read there, as of a list that does not end";
      }
      NotChecked("the list beyond its first " + entries + ": the probe reads no further");
    } else if (response.code == kCodeError) {
      finding.verdict = Verdict::kDeviation;
      finding.reason = "the device refused the list: " + ReadableText(response.payload);
    } else {
      finding.verdict = Verdict::kDeviation;
      finding.reason = "code " + CodeText(response) + " after " + entries +
                       ": the client ends the list there without a word";
    }
    Add(std::move(finding));
  }

  // The answer to "SS_NS" or "DL_NS": true for the go-ahead.
  bool JudgeGoAhead(Finding& finding, const Response& response, const std::string& what,
                    const std::string& whenSkipped) const {
    // Fills in the reason on each path, so the callers only add to it. `whenSkipped` is used for
    // an unexpected code alone, where the client passes over the file silently.
    if (!response.Complete()) {
      Fail(finding, response);
    } else if (response.code == kCodeContinue) {
      finding.reason = "the go-ahead";
      return true;
    } else if (response.code == kCodeError) {
      finding.verdict = Verdict::kDeviation;
      finding.reason = "the device refused " + what + ": " + ReadableText(response.payload);
    } else {
      finding.verdict = Verdict::kDeviation;
      finding.reason = "code " + CodeText(response) +
                       ", neither the go-ahead nor a refusal: the client skips the file" +
                       whenSkipped;
    }
    return false;
  }

  void Download() {
    const std::optional<DownloadChoice> choice = ChooseDownload(entries_);
    if (!choice) {
      NotChecked(
          "a download, and a packet asked again (SS0): the list names no file whose "
          "entry follows the convention");
      return;
    }
    // The readable form is for the report; the request that goes to the device uses choice->name,
    // the device's own spelling.
    const std::string name = ReadableText(choice->name);
    if (!Open("download request")) return;
    const Response grant = Ask(kDownloadAnnounce, ResponseKind::kText);
    Finding finding = About("download request", kDownloadAnnounce, grant, kExpectGoAhead);
    const bool granted = JudgeGoAhead(finding, grant, "to send " + name, "");
    if (granted) finding.reason += " for " + name;
    Add(std::move(finding));
    if (granted) {
      // Runs on the connection that got the go-ahead, which is why the close comes after it and
      // not after the first answer.
      Transfer(*choice);
    } else {
      NotChecked("a packet asked again (SS0): the download did not start");
    }
    connection_.Close();
  }

  // What one transfer has come to.
  struct TransferState {
    std::string name;               // the file's, readable
    std::string request;            // what goes out next: the name, then "SS1" or "SS0"
    std::optional<Response> first;  // the first packet taken: "SS0" asks for it again
    bool askingAgain = false;       // the response to come answers that "SS0"
    int packets = 0;                // new packets taken
  };

  // The file's name, then its data responses, each judged by the client's packet rules; the
  // first packet taken is asked for again once with "SS0".
  void Transfer(const DownloadChoice& choice) {
    // The assembler is given both the buffer and the length, and the finished file is read back
    // from these two, so they must live as long as the transfer.
    std::vector<char> buffer(kFileBufferSize);
    uint32_t length = 0;
    PacketAssembler assembler(buffer, length);
    // In a smooth transfer of two packets the requests are the name, SS0, SS1, SS1 and the
    // responses are packet 1, packet 1 again, packet 2, the end.
    TransferState state{.name = ReadableText(choice.name),
                        .request = choice.name,
                        .first = std::nullopt,
                        .askingAgain = false,
                        .packets = 0};
    for (int responses = 0; responses < kMostTransferResponses; ++responses) {
      // Read before the response is handed to the assembler, because taking a packet moves the
      // expected number on. Taken compares the response with this earlier value.
      const uint16_t expected = assembler.ExpectedPacket();
      // Reading the flag also clears it, so just one response is judged as the answer to the
      // deliberate SS0.
      const bool answersAskAgain = std::exchange(state.askingAgain, false);
      const Response response = Ask(state.request, ResponseKind::kData);
      if (!response.Complete()) {
        // The assembler has to hear of each failed read, as it keeps the count that decides
        // whether the client may ask again.
        const bool budgetLeft = assembler.FailedRead() == PacketVerdict::kAskAgain;
        if (!FailedRead(state, response, expected, answersAskAgain, budgetLeft)) return;
        continue;
      }
      const PacketVerdict verdict = assembler.Take(*response.code, response.payload);
      // Judged before the branches below, so a wrong answer to SS0 is reported even when it also
      // ends the transfer; the report then holds a finding for each.
      if (answersAskAgain) JudgeAskAgain(*state.first, response, verdict);
      if (verdict == PacketVerdict::kFileEnd) {
        Ended(choice, state, response, std::string_view(buffer.data(), length));
        return;
      }
      if (verdict == PacketVerdict::kFailed) {
        Finding finding = About("download", state.request, response, kExpectTransfer);
        finding.verdict = Verdict::kFault;
        finding.reason = (response.code == kCodeError
                              ? std::to_string(kCodeError) + ": the device ended the transfer"
                              : assembler.FailureReason()) +
                         "; the client gives " + state.name + " up";
        Add(std::move(finding));
        return;
      }
      Taken(state, response, expected, answersAskAgain);
    }
    Finding finding = Overall("download", kExpectTransfer, Verdict::kFault,
                              "no end after " + std::to_string(kMostTransferResponses) +
                                  " responses; the probe gives " + state.name + " up");
    finding.sent = ReadableText(state.request);
    Add(std::move(finding));
  }

  // A data response that did not come whole: its fault, and whether the client reads on.
  bool FailedRead(TransferState& state, const Response& response, uint16_t expected,
                  bool answersAskAgain, bool budgetLeft) {
    // A closed or broken connection ends the transfer whatever the budget, since no request can go
    // out on it. After silence, an unreadable header or a payload that is too long, the client may
    // still ask again.
    const bool goesOn = budgetLeft && response.failure != ReadFailure::kClosed &&
                        response.failure != ReadFailure::kBroken;
    // `first` is set whenever answersAskAgain is true, because Taken sets the packet and the flag
    // together.
    Finding finding = answersAskAgain ? About(kAskAgainStep, state.request, response,
                                              AskAgainExpected(*state.first))
                                      : About("packet " + std::to_string(expected), state.request,
                                              response, PacketExpected(expected));
    Fail(finding, response);
    finding.reason += goesOn ? "; the client asks for it again (SS0)"
                             : "; the client gives " + state.name + " up";
    Add(std::move(finding));
    state.request = kPacketFailed;
    return goesOn;
  }

  // A packet the client took, new or again; after the first new one comes "SS0", else "SS1".
  void Taken(TransferState& state, const Response& response, uint16_t expected,
             bool answersAskAgain) {
    // After packet 1 the expected number is 2. Packet 1 again is then not fresh: as the answer to
    // SS0 it was judged by JudgeAskAgain, otherwise it is a deviation here.
    const bool fresh = response.code == expected;
    if (!fresh && !answersAskAgain) {
      Finding finding =
          About("packet " + CodeText(response), state.request, response, PacketExpected(expected));
      finding.verdict = Verdict::kDeviation;
      finding.reason = "packet " + CodeText(response) +
                       " again after its SS1: the client puts it in place of its first copy";
      Add(std::move(finding));
    }
    // Repeats are not counted, so the total that Ended reports is the number of different packets.
    if (fresh) ++state.packets;
    if (fresh && !state.first) {
      // Keeps the whole response, payload included, because JudgeAskAgain compares the second copy
      // byte for byte. As `first` is now set, this branch runs once in a transfer.
      state.first = response;
      state.askingAgain = true;
      state.request = kPacketFailed;
    } else {
      state.request = kPacketTaken;
    }
  }

  static std::string PacketExpected(uint16_t packet) {
    return "packet " + std::to_string(packet) + ", of at most " +
           std::to_string(kReceiveBufferSize) + " bytes";
  }

  static std::string AskAgainExpected(const Response& first) {
    return "packet " + CodeText(first) + " again, the same bytes";
  }

  // Compares code and payload with the first copy. The verdict matters only when the code differs:
  // if the assembler gave the transfer up it is a fault, otherwise a deviation.
  void JudgeAskAgain(const Response& first, const Response& response, PacketVerdict verdict) {
    Finding finding = About(kAskAgainStep, kPacketFailed, response, AskAgainExpected(first));
    const std::string asked = "packet " + CodeText(first);
    if (response.code == first.code && response.payload == first.payload) {
      finding.reason = asked + " again, the same " + Bytes(response.payload.size());
    } else if (response.code == first.code) {
      finding.verdict = Verdict::kDeviation;
      finding.reason = asked + " again, but " + Bytes(response.payload.size()) +
                       " other than its first " + Bytes(first.payload.size()) +
                       ": the client keeps the later copy";
    } else if (verdict == PacketVerdict::kFailed) {
      finding.verdict = Verdict::kFault;
      finding.reason = "code " + CodeText(response) + " instead of " + asked + " again";
    } else {
      // Packet 2 in answer to the SS0 for packet 1 ends here, and so does the end code after a
      // file of one packet.
      finding.verdict = Verdict::kDeviation;
      finding.reason = "code " + CodeText(response) + " instead of " + asked +
                       " again: the device went on as after SS1, so a packet whose read failed "
                       "would be missing from the file";
    }
    Add(std::move(finding));
  }

  void Ended(const DownloadChoice& choice, const TransferState& state, const Response& end,
             std::string_view file) {
    Finding finding = About("download", state.request, end, kExpectTransfer);
    const std::string facts = state.name + ": " + Bytes(file.size()) + " in " +
                              Counted(state.packets, "packet", "packets");
    // Storing is tried with the device's spelling of the name, since the test is whether this
    // system can hold such a file.
    const std::optional<std::string> unstored =
        StoreAndRemove(settings_.temporaryParent, choice.name, file);
    // A size that differs from the list comes before a storing problem, and the reason then gives
    // the size alone. An entry without a size skips the comparison.
    if (choice.listedSize && *choice.listedSize != file.size()) {
      finding.verdict = Verdict::kDeviation;
      finding.reason = facts + ", where the list gives " + Bytes(*choice.listedSize);
    } else if (unstored) {
      finding.verdict = Verdict::kDeviation;
      finding.reason = facts + ", but not stored on this system: " + *unstored;
    } else {
      finding.reason = facts + (choice.listedSize ? ", as listed" : "") +
                       "; stored in a temporary folder, then removed";
    }
    Add(std::move(finding));
    // The end came as the first response, so there was no packet to ask for again.
    if (state.packets == 0) {
      NotChecked("a packet asked again (SS0): the file came without a packet");
    }
  }

  // Tests only whether the device would agree to a deletion. The go-ahead must not be followed by
  // a file name on this connection, because that name is what would pick a file to delete.
  void DeleteRequest() {
    if (!Open("delete request")) return;
    const Response response = Ask(kDeleteAnnounce, ResponseKind::kText);
    connection_.Close();  // at once: no file name is ever written
    Finding finding = About("delete request", kDeleteAnnounce, response, kExpectGoAhead);
    if (JudgeGoAhead(finding, response, "to delete", ", which is not deleted")) {
      finding.reason += "; closed without a file name, so nothing was deleted";
    }
    Add(std::move(finding));
  }

  struct Series {
    std::vector<Response> responses;
    bool acknowledgedAtOnce = false;  // the system took the setting for its connection
  };

  // The connection test again and again on one connection; none when a test failed (a fault).
  std::optional<Series> RepeatTest(Acknowledgement acknowledgement) {
    const bool atOnce = acknowledgement == Acknowledgement::kAtOnce;
    const std::string step =
        atOnce ? "repeated test" : "repeated test, acknowledging as most clients do";
    if (!Open(step, acknowledgement)) return std::nullopt;
    Series series{.responses = {}, .acknowledgedAtOnce = connection_.AcknowledgingAtOnce()};
    for (int i = 1; i <= kSeriesLength; ++i) {
      // The last argument keeps the series with delayed acknowledgements out of times_, where its
      // longer waits would distort the device's response times.
      Response response = Ask(kTest, ResponseKind::kText, atOnce);
      if (!response.Complete()) {
        Finding finding = About(step, kTest, response, kExpectTestAnswer);
        Fail(finding, response);
        finding.reason += ", at test " + std::to_string(i) + " of " +
                          std::to_string(kSeriesLength) + " on one connection";
        Add(std::move(finding));
        connection_.Close();
        // One failed test discards the series, so a series that is returned holds exactly
        // kSeriesLength whole responses.
        return std::nullopt;
      }
      series.responses.push_back(std::move(response));
    }
    connection_.Close();
    return series;
  }

  static Milliseconds MedianTime(const std::vector<Response>& responses) {
    std::vector<Milliseconds> times;
    for (const Response& response : responses) times.push_back(response.took);
    return Summarize(std::move(times)).median;
  }

  // The connection test repeated with delayed acknowledgements, then with immediate ones.
  void MeasureSplit() {
    // testText is set only by a whole answer to the connection test, so this also covers a test
    // that failed after connecting.
    if (!report_.testText) {
      NotChecked("split responses: the connection test had no answer");
      return;
    }
    if (testAnswerSize_ == 0) {
      NotChecked("split responses: the test answer has no payload to come apart from its header");
      return;
    }
    // A series that fails has already added its own fault, so the early returns leave
    // report_.split empty without a further note.
    const auto delayed = RepeatTest(Acknowledgement::kSystemDefault);
    if (!delayed) return;
    const auto immediate = RepeatTest(Acknowledgement::kAtOnce);
    if (!immediate) return;
    SplitMeasure split;
    for (const Response& response : delayed->responses) {
      // Without a payload there is nothing to arrive apart from the header. Of ten responses, one
      // empty and six with the header alone, the measure is 6 of 9.
      if (response.length.value_or(0) == 0) continue;
      ++split.responses;
      if (response.headerAlone) ++split.headersAlone;
    }
    // If the system did not take the setting, both series ran alike and their difference would say
    // nothing about the cost, so it stays unset.
    if (immediate->acknowledgedAtOnce) {
      // Medians of 42 ms and 2 ms give a cost of 40 ms; 2 ms and 3 ms give 0, not a negative cost.
      split.cost = std::max(Milliseconds{},
                            MedianTime(delayed->responses) - MedianTime(immediate->responses));
    }
    report_.split = split;
  }

  void JudgeTimes() {
    if (times_.empty()) {
      NotChecked("response times: no response came whole");
      return;
    }
    // Works on a copy of the times, which come from the whole responses of all earlier steps apart
    // from the delayed series.
    report_.times = Summarize(times_);
    Add(ResponseTimesFinding(*report_.times, settings_.readTimeout));
  }

  void JudgeEntries() {
    // An empty list that came to its proper end is still judged and gives the finding that the
    // list is empty. One that broke off before its first entry says nothing about entries.
    if (entries_.empty() && !listEnded_) {
      NotChecked("the list's entries: the list gave none");
      return;
    }
    for (Finding& finding : EntryFindings(entries_)) Add(std::move(finding));
  }

  const ProbeSettings& settings_;
  ProbeConnection connection_;
  Report report_;
  bool reached_ = false;  // a connection has been opened
  std::size_t testAnswerSize_ = 0;
  std::vector<std::string> entries_;  // the list's payloads as they came
  bool listEnded_ = false;            // the list came to its end (9998)
  std::vector<Milliseconds> times_;
};

}  // namespace

// The settings are needed only until this returns, as the report is moved out before the temporary
// Prober goes.
Report RunProbe(const ProbeSettings& settings) { return Prober(settings).Run(); }

}  // namespace kavos::probe

// Drives the engine alone, with no window and no QApplication: the real TCP
// client against a scripted device on 127.0.0.1, a plain list, and a host that
// records what the operations report. The client keeps the programs' time-outs and waits by
// the devices' time (ScriptedTime.h), so a silent device costs no real wait.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "link/TcpClient.h"
#include "operations/Engine.h"
#include "operations/EngineStepsForTests.h"
#include "support/RegisterNames.h"
#include "support/ScriptedDevice.h"
#include "support/TempDir.h"

namespace kavos::test {

// A status as the tests compare it: all but its cause, whose words come from the system or
// the TCP client. The window's words for each kind are its own test's (test_status_texts).
struct ShownStatus {
  StatusKind kind;
  std::string bytes{};
  std::size_t entries = 0;
  ConnectionErrorPlace place{};
  bool operator==(const ShownStatus&) const = default;
};

inline ShownStatus Shown(const Status& status) {
  return {status.kind, status.bytes, status.entries, status.place};
}

inline ShownStatus ConnectionError(ConnectionErrorPlace place) {
  return {.kind = StatusKind::kConnectionError, .place = place};
}

// A file's end as the tests compare it: for a refusal the device's text, for a skip the
// device's code; a failure's cause is words of the system or the TCP client, left out.
struct EndedFile {
  FileEnd end;
  std::string name;
  std::string detail{};
  bool operator==(const EndedFile&) const = default;
};

inline std::vector<EndedFile> Ended(const std::vector<FileResult>& results) {
  std::vector<EndedFile> ended;
  for (const FileResult& r : results) {
    std::string detail = r.end == FileEnd::kRefused   ? r.cause
                         : r.end == FileEnd::kSkipped ? std::to_string(r.code)
                                                      : std::string();
    ended.push_back({r.end, r.name, detail});
  }
  return ended;
}

inline void PrintTo(const EndedFile& file, std::ostream* out) {
  *out << "{end " << static_cast<int>(file.end) << ", \"" << file.name << "\", \"" << file.detail
       << "\"}";
}

inline void PrintTo(const ShownStatus& status, std::ostream* out) {
  *out << "{kind " << static_cast<int>(status.kind) << ", \"" << status.bytes << "\", entries "
       << status.entries << ", place " << static_cast<int>(status.place) << "}";
}

class RecordingHost : public OperationHost, public AutomaticDownload {
 public:
  void ShowStatus(const Status& status) override { statuses.push_back(status); }
  void ShowPacket(uint16_t packet) override { packets.push_back(packet); }
  void ListReadStarted() override { ++readsStarted; }
  void EntryAppended(std::size_t listed) override { appended.push_back(listed); }
  void ListEnded(std::size_t listed) override { endedAfter = listed; }
  void EmptyFileSkipped() override { ++emptyFilesSkipped; }
  void FileEnded(const FileResult& result) override { fileResults.push_back(result); }
  bool On() const override { return automatic; }
  void SwitchTimer(bool running) override { timerOn = running; }
  void ProcessPendingEvents() override {
    ++eventPoints;
    if (atEventPoint) atEventPoint();
  }

  const Status& Last() const { return statuses.back(); }

  std::vector<Status> statuses;
  std::vector<uint16_t> packets;
  int readsStarted = 0;
  std::vector<std::size_t> appended;  // each EntryAppended's count
  std::optional<std::size_t> endedAfter;
  int emptyFilesSkipped = 0;
  std::vector<FileResult> fileResults;
  bool automatic = false;
  bool timerOn = false;
  int eventPoints = 0;
  std::function<void()> atEventPoint;  // runs where a window would let its events run
};

class EngineTest : public testing::Test {
 protected:
  EngineTest() { client.SetClockForTests(ScriptedTime::Instance()); }

  // Starts `device` and points the client at it.
  void PointAt(ScriptedDevice& device) {
    device.Start();
    client.Host = "127.0.0.1";
    client.Port = device.Port();
  }
  // Points the client at a port of 127.0.0.1 where nothing listens: a connect fails.
  void PointAtUnusedPort() {
    client.Host = "127.0.0.1";
    client.Port = UnusedLoopbackPort();
  }
  void ConnectTo(ScriptedDevice& device) {
    PointAt(device);
    client.Connect(kConnectTimeout);
  }
  // The names the register holds on disk, in its order.
  std::vector<std::string> RegisteredNames() const { return RegisterNames(dir / "downloaded.txt"); }

  // Replaces the list's entries with `entries`, those at `marked` marked.
  void Fill(std::initializer_list<std::string> entries, std::initializer_list<int> marked = {}) {
    list.Clear();
    for (const std::string& entry : entries) list.Append(entry);
    for (int index : marked) list.SetMarked(index, true);
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(list.Text(i));
    return texts;
  }
  std::vector<bool> Marks() const {
    std::vector<bool> marks;
    for (int i = 0; i < list.Count(); ++i) marks.push_back(list.Marked(i));
    return marks;
  }

  TempDir dir;
  TcpClient client;
  EngineState state{dir / "downloaded.txt"};
  VectorEntryList list;
  RecordingHost host;
  Engine engine{client, state, list, host, host};
  EngineStepsForTests steps{engine};  // one exchange at a time
};

}  // namespace kavos::test

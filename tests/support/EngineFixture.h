// Drives the engine alone, with no window and no QApplication: the real TCP
// client against a scripted device on 127.0.0.1, a plain list, and a host that
// records what the operations report.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "link/TcpClient.h"
#include "operations/Engine.h"
#include "operations/EngineSteps.h"
#include "support/ScriptedDevice.h"
#include "support/TempDir.h"

namespace kavos::test {

class RecordingHost : public OperationHost, public AutomaticDownload {
 public:
  void ShowStatus(const Status& status) override { statuses.push_back(status); }
  void ShowPacket(uint16_t packet) override { packets.push_back(packet); }
  void ListReadStarted() override { ++readsStarted; }
  void EntryAppended(std::size_t listed) override { appended.push_back(listed); }
  void ListEnded(std::size_t listed) override { endedAfter = listed; }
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
  bool automatic = false;
  bool timerOn = false;
  int eventPoints = 0;
  std::function<void()> atEventPoint;  // runs where a window would let its events run
};

class EngineTest : public testing::Test {
 protected:
  // Starts `device` and points the client at it, with short time-outs.
  void PointAt(ScriptedDevice& device) {
    device.Start();
    client.Host = "127.0.0.1";
    client.Port = device.Port();
    client.ReadTimeout = std::chrono::milliseconds(400);
    engine.ConnectTimeout = std::chrono::milliseconds(1000);
  }
  void ConnectTo(ScriptedDevice& device) {
    PointAt(device);
    client.Connect(engine.ConnectTimeout);
  }
  std::string Register() const { return ReadBytes(dir / "downloaded.txt"); }

  TempDir dir;
  TcpClient client;
  EngineState state{dir / "downloaded.txt"};
  VectorEntryList list;
  RecordingHost host;
  Engine engine{client, state, list, host, host};
  EngineSteps steps{engine};  // one exchange at a time
};

}  // namespace kavos::test

// Drives the engine alone, with no window and no QApplication: the real TCP
// client against a scripted device on 127.0.0.1, a plain list, and a host that
// records what the operations report.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "link/TcpClient.h"
#include "operations/Engine.h"
#include "support/ScriptedDevice.h"
#include "support/TempDir.h"

namespace kavos::test {

class RecordingHost : public OperationHost {
 public:
  void ShowStatus(const Status& status) override { statuses.push_back(status); }
  void ShowPacket(uint16_t packet) override { packets.push_back(packet); }
  void SetListHeight(int value) override { height = value; }
  void ChangeListHeight(int delta) override { height += delta; }
  bool AutomaticDownloadOn() const override { return automatic; }
  void SwitchTimer(bool on) override { timerOn = on; }
  void ProcessPendingEvents() override {
    ++eventPoints;
    if (atEventPoint) atEventPoint();
  }

  const Status& Last() const { return statuses.back(); }

  std::vector<Status> statuses;
  std::vector<uint16_t> packets;
  int height = 0;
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
  Engine engine{client, state, list, host};
};

}  // namespace kavos::test

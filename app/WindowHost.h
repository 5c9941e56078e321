// The window as the host of the engine's operations: the status line, the
// packet label, the list's height, the minute timer and the event loop.
#pragma once

#include "operations/OperationHost.h"

namespace kavos {

class PacketLabel;
class TForm1;

class WindowHost : public OperationHost {
 public:
  WindowHost(TForm1& form, PacketLabel& packetLabel) : form_(form), packetLabel_(packetLabel) {}

  void ShowStatus(const Status& status) override;
  void ShowPacket(uint16_t packet) override;
  void SetListHeight(int height) override;
  void ChangeListHeight(int delta) override;
  bool AutomaticDownloadOn() const override;
  void SwitchTimer(bool on) override;
  void ProcessPendingEvents() override;

 private:
  TForm1& form_;
  PacketLabel& packetLabel_;
};

}  // namespace kavos

// Downloading the files of the marked entries, packet by packet.
#include <QCheckBox>
#include <QLabel>

#include "app/EntryFileName.h"
#include "app/Unit1.h"
#include "link/Protocol.h"
#include "ui/PacketLabel.h"
#include "ui/Text.h"

namespace kavos {
namespace {

// Failed reads one file may have; the last one ends the run.
constexpr int kReadsPerFile = 4;

}  // namespace

void TForm1::SpeedButton2Click() {
  FileListModel& list = CheckListBox1->Entries();
  if (list.Count() == 0) return;
  bool anyStarted = false;
  Timer1.SetEnabled(false);
  try {
    IdTCPClient1.Connect(ConnectTimeout);
    const int entryCount = list.Count();
    bool goOn = true;
    for (int index = 0; goOn && index < entryCount; ++index) {
      // A list emptied meanwhile makes this look fail and ends the run.
      if (list.Marked(index)) goOn = DownloadEntry(list.Text(index), anyStarted);
    }
    if (goOn && anyStarted) SetStatus(QStringLiteral("Všechny označené soubory staženy OK."));
  } catch (const std::exception&) {
    SetStatus(QStringLiteral("Connection Error_2"));
  }
  packetLabel_->Flush();
  IdTCPClient1.Disconnect();
  SetTimerOnWhenTicked();
}

// Asks for one file and receives it; false when the run must end.
bool TForm1::DownloadEntry(const std::string& entry, bool& anyStarted) {
  State.CurrentName = EntryFileName(entry);
  SetStatus(QStringLiteral("Probíhá stahování souboru ") + FromDevice(State.CurrentName));
  anyStarted = true;
  IdTCPClient1.Write(kDownloadAnnounce);
  Prijmi_odpoved_KAVOS_text();
  if (!State.ResponseOk) return FailDownload();
  if (State.ResponseCode == kCodeError) {
    SetStatus(FromDevice(State.ResponseText));
    return false;
  }
  if (State.ResponseCode != kCodeContinue) return true;  // the device skips this entry
  IdTCPClient1.Write(State.CurrentName);
  return ReceivePackets();
}

// Takes data responses until the file ends. A packet numbered as expected is
// appended; the packet just before it (packet 0 while 1 is expected counts as
// that) replaces its first copy; a failed read asks for the packet again while
// the file's budget lasts. Anything else ends the run.
bool TForm1::ReceivePackets() {
  State.FileLength = 0;
  uint32_t savedLength = 0;  // FileLength before the last new packet
  int expectedPacket = 1;
  int readsLeft = kReadsPerFile;
  for (;;) {
    Prijmi_odpoved_KAVOS_data();
    if (!State.ResponseOk) {
      if (--readsLeft == 0) return FailDownload();
      IdTCPClient1.Write(kPacketFailed);
      continue;
    }
    const int code = State.ResponseCode;
    if (code == kCodeEnd) {
      Ulozeni_souboru();
      return true;
    }
    if (code == kCodeError) return FailDownload();
    if (code == expectedPacket) {
      savedLength = State.FileLength;
      ++expectedPacket;
    } else if (code + 1 == expectedPacket) {
      State.FileLength = savedLength;
    } else {
      return FailDownload();
    }
    if (!AppendPacket()) return FailDownload();
    ShowPacket(code);
    IdTCPClient1.Write(kPacketTaken);
  }
}

// Copies the payload behind the file's bytes; false when the file would no
// longer fit the buffer.
bool TForm1::AppendPacket() {
  const std::size_t length = State.ResponseLength;
  if (State.FileLength + length > State.FileBuffer.size()) return false;
  std::copy_n(State.ReceiveBuffer.data(), length, State.FileBuffer.data() + State.FileLength);
  State.FileLength += static_cast<uint32_t>(length);
  return true;
}

void TForm1::ShowPacket(int code) { packetLabel_->Show(code); }

bool TForm1::FailDownload() {
  SetStatus(QStringLiteral("Chyba při stahování souboru ") + FromDevice(State.CurrentName));
  return false;
}

}  // namespace kavos

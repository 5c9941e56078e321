// Reading the device disk into the file list.
#include <QCheckBox>

#include "app/Unit1.h"
#include "link/Protocol.h"
#include "ui/Text.h"

namespace kavos {
namespace {

constexpr int kListHeightAtStart = 105;
constexpr int kListHeightStep = 22;

// The list grows after the 5th to the 19th entry, but shrinks at the end only
// for 6 to 19 entries, so 5 entries end as high as 6, and 20 or more end one
// step above 19.
bool GrowsAfterEntry(std::size_t listed) { return listed >= 5 && listed <= 19; }
bool ShrinksAtEnd(std::size_t listed) { return listed >= 6 && listed <= 19; }

}  // namespace

void TForm1::SpeedButton1Click() {
  Timer1.SetEnabled(false);
  TCP_start();  // its errors reach the error report, and the timer stays off
  FileListModel& list = CheckListBox1->Entries();
  list.Clear();
  SetListHeight(kListHeightAtStart);
  SetStatus(QStringLiteral("Načítání disku KAVOS..."));
  try {
    IdTCPClient1.Connect(ConnectTimeout);
    IdTCPClient1.Write(kListFirst);
    std::size_t listed = 0;  // wide: a list longer than 65,535 entries neither wraps nor loops
    for (;;) {
      Prijmi_odpoved_KAVOS_text();
      if (!State.ResponseOk) {
        SetStatus(QStringLiteral("Chyba při načítání disku KAVOS"));
        IdTCPClient1.Disconnect();
        SetTimerOnWhenTicked();
        return;
      }
      if (State.ResponseCode != kCodeContinue) break;
      list.Append(State.ResponseText);
      ++listed;
      if (GrowsAfterEntry(listed)) ChangeListHeight(kListHeightStep);
      IdTCPClient1.Write(kListNext);
    }
    if (State.ResponseCode == kCodeEnd) {
      if (ShrinksAtEnd(listed)) ChangeListHeight(-kListHeightStep);
      SetStatus(QStringLiteral("Disk KAVOS načten OK, %1 souborů.").arg(listed));
    } else if (State.ResponseCode == kCodeError) {
      SetStatus(FromDevice(State.ResponseText));
    }
    IdTCPClient1.Disconnect();
    if (CheckBox1->isChecked()) Oznaceni_nestazenych_souboru();
    SetTimerOnWhenTicked();
  } catch (const std::exception&) {
    SetStatus(QStringLiteral("Connection Error_1"));
    IdTCPClient1.Disconnect();
    SetTimerOnWhenTicked();
  }
}

}  // namespace kavos

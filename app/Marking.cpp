// Marking list entries: all, none, or those whose files are not yet downloaded.
#include <QComboBox>

#include "app/Unit1.h"

namespace kavos {
namespace {

enum MarkingChoice { kMarkAll = 0, kMarkNone = 1, kMarkNotDownloaded = 2 };

}  // namespace

// Acts on the item that the box's text names at this moment: a chosen item, or
// typed text that the box has completed to an item.
void TForm1::ComboBox1Change() {
  int choice =
      ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  FileListModel& list = CheckListBox1->Entries();
  switch (choice) {
    case kMarkAll: list.MarkEach([](const std::string&) { return true; }); break;
    case kMarkNone: list.MarkEach([](const std::string&) { return false; }); break;
    case kMarkNotDownloaded: Oznaceni_nestazenych_souboru(); break;
    default: break;
  }
}

void TForm1::Oznaceni_nestazenych_souboru() { engine_->MarkNotDownloaded(); }

}  // namespace kavos

// The marking box: marks the list's entries, all, none, or those whose files are not yet
// downloaded.
#include <QComboBox>

#include "app/MainWindow.h"

namespace kavos {

// Acts on the item that the box's text names at this moment: a chosen item, or
// typed text that the box has completed to an item.
void TForm1::ComboBox1Change() {
  const int item =
      ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  FileListModel& list = CheckListBox1->Entries();
  switch (static_cast<Marking>(item)) {
    case Marking::kAll: list.MarkEach([](const std::string&) { return true; }); break;
    case Marking::kNone: list.MarkEach([](const std::string&) { return false; }); break;
    case Marking::kNotDownloaded: Oznaceni_nestazenych_souboru(); break;
    default: break;  // no item named: -1
  }
}

void TForm1::Oznaceni_nestazenych_souboru() { engine_->MarkNotDownloaded(); }

}  // namespace kavos

// Marking list entries: all, none, or those whose files are not yet downloaded.
#include <QComboBox>

#include "app/EntryFileName.h"
#include "app/Unit1.h"

namespace kavos {
namespace {

enum MarkingChoice { kMarkAll = 0, kMarkNone = 1, kMarkNotDownloaded = 2 };

}  // namespace

// Acts on the item that the box's text names at this moment: a chosen item, or
// typed text that the box has completed to an item.
void TForm1::ComboBox1Change() {
  int choice = ComboBox1->findText(ComboBox1->currentText(),
                                   Qt::MatchExactly | Qt::MatchCaseSensitive);
  FileListModel& list = CheckListBox1->Entries();
  switch (choice) {
    case kMarkAll: list.MarkEach([](const std::string&) { return true; }); break;
    case kMarkNone: list.MarkEach([](const std::string&) { return false; }); break;
    case kMarkNotDownloaded: Oznaceni_nestazenych_souboru(); break;
    default: break;
  }
}

// Each entry ends marked exactly when its file name is not in the register,
// whatever its mark was before. Names are derived into a variable of their own,
// so the CurrentName of an operation in progress stays as it is.
void TForm1::Oznaceni_nestazenych_souboru() {
  CheckListBox1->Entries().MarkEach([this](const std::string& text) {
    return !State.Downloaded.IsDownloaded(EntryFileName(text));
  });
}

}  // namespace kavos

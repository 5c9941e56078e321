#include "ui/PrefixCompletion.h"

#include <QComboBox>
#include <QLineEdit>

namespace kavos {
namespace {

// The text before and after the latest change. The line edit reports a
// change before it reports that the user made it, so when an edit is reported
// `before` holds the text the user started from.
struct EditHistory {
  QString before;
  QString last;
};

}  // namespace

void EnablePrefixCompletion(QComboBox* box) {
  box->setCompleter(nullptr);  // Qt's completer completes only in some focus states
  QLineEdit* edit = box->lineEdit();
  auto history = std::make_shared<EditHistory>(EditHistory{edit->text(), edit->text()});
  QObject::connect(edit, &QLineEdit::textChanged, box, [history](const QString& text) {
    history->before = std::exchange(history->last, text);
  });
  QObject::connect(edit, &QLineEdit::textEdited, box, [box, edit, history](const QString& typed) {
    if (typed.isEmpty() || typed.size() <= history->before.size()) return;  // a deletion
    int item = box->findText(typed, Qt::MatchStartsWith);
    if (item < 0) return;
    const QString completed = box->itemText(item);
    edit->setText(completed);
    edit->setSelection(static_cast<int>(typed.size()),
                       static_cast<int>(completed.size() - typed.size()));
  });
}

}  // namespace kavos

// What a screen reader sees of the file list: a list whose children are its
// entries, each a checkable list item with the entry's text, its mark as the
// checked state, the description "staženo" when its file is downloaded already,
// and a toggle action that turns the mark over as the space bar does. The view itself
// (CheckListBox) announces appended entries, changed marks, an emptied list and the selected entry.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace kavos {

class CheckListBox;

class CheckListBoxAccessible : public QAccessibleWidget {
 public:
  explicit CheckListBoxAccessible(CheckListBox* list);
  ~CheckListBoxAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  CheckListBox* List() const;

 private:
  // Drops the entries' interfaces; the list was emptied.
  void ForgetItems();

  // One interface per entry, made when first asked for, kept until the list
  // is emptied, so a screen reader sees the same object for the same entry.
  mutable QHash<int, QAccessible::Id> items_;
  QMetaObject::Connection cleared_;
};

}  // namespace kavos

/*
 * Presents the list view to assistive tools as a list with one child object per entry. An entry
 * object keeps no copy of the data: its text and state are read from the view and its model by row
 * number at each query, so they are current whenever asked. Children are made on first request,
 * registered with Qt's accessibility cache and remembered by id. Emptying the model deletes them,
 * so rows filled in later get new objects.
 */
#include "ui/CheckListBoxAccessible.h"

#include <QPointer>
#include <QWindow>

#include "ui/CheckListBox.h"

namespace kavos {
namespace {

// One entry of the list. It holds the list and its row, not the entry: rows
// are only ever appended or all removed, and the items go with the removal.
class EntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  EntryAccessible(CheckListBox* list, int row) : list_(list), row_(row) {}

  // False once the view is destroyed, which turns the QPointer null, or once the row lies past the
  // end. text(), rect(), state() and doAction() test this before they touch the list.
  bool isValid() const override { return list_ && row_ < list_->Entries().Count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }

  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(list_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) return list_->Entries().DisplayText(row_);
    if (t == QAccessible::Description && list_->Entries().Downloaded(row_)) {
      return QStringLiteral("staženo");
    }
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect row = list_->EntryRect(row_);
    // A row scrolled out of view has no place on the screen and gets an empty rectangle; state()
    // calls it offscreen by the same test.
    if (!row.intersects(list_->viewport()->rect())) return {};
    return {list_->viewport()->mapToGlobal(row.topLeft()), row.size()};
  }

  QAccessible::Role role() const override { return QAccessible::ListItem; }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.checkable = true;
    state.checked = list_->Entries().Marked(row_);
    state.selectable = true;
    state.focusable = true;
    state.selected = list_->CurrentRow() == row_;
    // The keyboard focus belongs to the list widget as a whole, so the current row counts as
    // focused only while the widget has it.
    state.focused = state.selected && list_->hasFocus();
    state.offscreen = !list_->EntryRect(row_).intersects(list_->viewport()->rect());
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override { return {toggleAction()}; }
  void doAction(const QString& name) override {
    if (name != toggleAction() || !isValid()) return;
    FileListModel& entries = list_->Entries();
    // Changed through the model, so its listeners hear of it by signal as for a mark changed in
    // any other way.
    entries.SetMarked(row_, !entries.Marked(row_));
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    if (name != toggleAction()) return {};
    return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
  }

 private:
  QPointer<CheckListBox> list_;
  int row_;
};

}  // namespace

CheckListBoxAccessible::CheckListBoxAccessible(CheckListBox* list)
    : QAccessibleWidget(list, QAccessible::List) {
  // The connection's context is the list, which can outlive this object, while the lambda uses
  // this object. The handle is kept so that the destructor can cut the connection.
  cleared_ =
      QObject::connect(&list->Entries(), &FileListModel::Cleared, list, [this] { ForgetItems(); });
}

CheckListBoxAccessible::~CheckListBoxAccessible() {
  QObject::disconnect(cleared_);
  ForgetItems();
}

CheckListBox* CheckListBoxAccessible::List() const { return static_cast<CheckListBox*>(widget()); }

void CheckListBoxAccessible::ForgetItems() {
  // Registered interfaces are owned by Qt's cache, so they are deleted there by id; clearing the
  // hash alone would leave them behind.
  for (QAccessible::Id id : std::as_const(items_)) QAccessible::deleteAccessibleInterface(id);
  items_.clear();
}

int CheckListBoxAccessible::childCount() const { return List()->Entries().Count(); }

QAccessibleInterface* CheckListBoxAccessible::child(int index) const {
  // Also catches the -1 that childAt() and focusChild() pass on when there is no row, turning it
  // into null.
  if (index < 0 || index >= childCount()) return nullptr;
  auto found = items_.constFind(index);
  if (found != items_.constEnd()) return QAccessible::accessibleInterface(*found);
  auto* item = new EntryAccessible(List(), index);
  items_.insert(index, QAccessible::registerAccessibleInterface(item));
  return item;
}

// Searches only the entries already handed out; one never asked for has no interface that could be
// passed in.
int CheckListBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (auto it = items_.constBegin(); it != items_.constEnd(); ++it) {
    if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
  }
  return -1;
}

QAccessibleInterface* CheckListBoxAccessible::childAt(int x, int y) const {
  const QPoint at = List()->viewport()->mapFromGlobal(QPoint(x, y));
  return child(List()->RowAt(at));
}

QAccessibleInterface* CheckListBoxAccessible::focusChild() const {
  if (!List()->hasFocus()) return nullptr;
  return child(List()->CurrentRow());
}

}  // namespace kavos

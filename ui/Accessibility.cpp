/*
 * Connects the program's own widgets to Qt's accessibility. The factory picks the interface for an
 * object by its class name, and changes go out through Announce. A listener, when set, hears each
 * event before Qt does, and its presence alone makes AnnouncementsWanted true.
 */
#include "ui/Accessibility.h"

#include <QAccessibleWidget>

#include "ui/CheckListBox.h"
#include "ui/CheckListBoxAccessible.h"
#include "ui/DecorativePicture.h"

namespace kavos {
namespace {

std::function<void(QAccessibleEvent&)>& Listener() {
  static std::function<void(QAccessibleEvent&)> listener;
  return listener;
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String(CheckListBox::staticMetaObject.className())) {
    return new CheckListBoxAccessible(static_cast<CheckListBox*>(object));
  }
  if (className == QLatin1String(DecorativePicture::staticMetaObject.className())) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Whitespace);
  }
  // Null tells Qt that this factory does not handle the class, so Qt goes on to its others.
  return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}

bool AnnouncementsWanted() { return Listener() || QAccessible::isActive(); }

void Announce(QAccessibleEvent& event) {
  if (Listener()) Listener()(event);
  QAccessible::updateAccessibility(&event);
}

void SetAnnouncementListenerForTests(std::function<void(QAccessibleEvent&)> listener) {
  Listener() = std::move(listener);
}

}  // namespace kavos

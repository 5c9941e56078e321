/*
 * The key is tied to the button's own click(), which does nothing while the button is disabled,
 * and the hint is read once, so it must be set before the call.
 */
#include "ui/ButtonShortcut.h"

#include <QAbstractButton>
#include <QShortcut>

namespace kavos {

void AddButtonShortcut(QWidget* window, QAbstractButton* button, const QKeySequence& key) {
  auto* shortcut = new QShortcut(key, window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
  button->setAccessibleName(button->toolTip());
  button->setAccessibleDescription(QStringLiteral("Klávesová zkratka: ") +
                                   key.toString(QKeySequence::NativeText));
}

}  // namespace kavos

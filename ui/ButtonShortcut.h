// Keyboard shortcuts for buttons that take no focus. The shortcut belongs to
// the window, so it works whichever control has the focus, and it clicks the
// button exactly as a press of the mouse does. The button's hint stays as it
// is; a screen reader hears the key in the button's accessible description.
#pragma once

#include <QKeySequence>

class QAbstractButton;
class QWidget;

namespace kavos {

// Makes `key`, pressed anywhere in `window`, click `button`; the button's
// accessible name becomes its hint and its description names the key.
void AddButtonShortcut(QWidget* window, QAbstractButton* button, const QKeySequence& key);

}  // namespace kavos

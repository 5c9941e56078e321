// The busy cursor over every window of the program, shown while an exchange
// with the device holds a connection: the window then takes the user's input only
// between responses, and without it the program would seem to ignore clicks.
#pragma once

#include <QGuiApplication>

namespace kavos {

// Calls must alternate, true then false, as a connection opens and closes.
inline void ShowBusyCursor(bool busy) {
  if (busy) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

}  // namespace kavos

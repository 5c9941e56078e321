// Tells Qt's accessibility how to present the window's own widgets: the file
// list with its entries (CheckListBoxAccessible) and decorative pictures.
#pragma once

#include <functional>

class QAccessibleEvent;

namespace kavos {

// Installs the factory once; every later call does nothing. The widgets call
// it when they are created, so it is in place before anyone asks.
void InstallAccessibleFactory();

// Whether the widgets announce their changes: when a screen reader listens
// (the platform's accessibility is active) or a listener is set. Announcing
// costs time per change, so it is skipped otherwise.
bool AnnouncementsWanted();
// Tells the screen reader, and the listener when one is set, of a change.
void Announce(QAccessibleEvent& event);

// For tests alone: a listener in this process that hears every announcement. Qt hands events
// only to an active platform accessibility, which a platform without one (offscreen) never
// has. Pass an empty function to remove it.
void SetAnnouncementListenerForTests(std::function<void(QAccessibleEvent&)> listener);

}  // namespace kavos

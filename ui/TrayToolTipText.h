// The notification area's tooltip, which reads its text as markup on some systems: Windows draws
// it as plain text, while on Linux both the X11 tray's tooltip and a StatusNotifier item's read
// markup.
#pragma once

#include <QString>

namespace kavos {

// `plain` as a notification-area tooltip shows it unchanged: where the tooltip reads markup, the
// text is turned into markup that shows it as it is (device names are outside text).
QString TrayToolTipText(const QString& plain);

}  // namespace kavos

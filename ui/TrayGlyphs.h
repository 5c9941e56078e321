// The program's icon in the notification area, in three states drawn from the emblem: idle (the
// emblem alone), running (a blue badge with a downward arrow) and failed (a red badge with an
// exclamation mark). Drawn at the sizes notification areas ask for, at every screen scale.
#pragma once

#include <QIcon>

namespace kavos {

enum class TrayState { kIdle, kRunning, kFailed };

QIcon TrayGlyph(TrayState state);

}  // namespace kavos

// Windows lets a process bring its window to the foreground only when the user just started
// it; the start that finds a running copy hands that right on.
#include "app/SingleWindow.h"
#include "common/SystemApiWindows.h"

namespace kavos {

void LetRunningCopyComeForward() { AllowSetForegroundWindow(ASFW_ANY); }

}  // namespace kavos

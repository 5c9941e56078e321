// Elsewhere a window asked to come forward may do so.
#include "app/SingleWindow.h"

namespace kavos {

void LetRunningCopyComeForward() {}

}  // namespace kavos

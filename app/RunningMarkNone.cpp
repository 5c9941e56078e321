// Elsewhere no installer needs to know.
#include "app/RunningMark.h"

namespace kavos {

void MarkProgramRunning() {}

}  // namespace kavos

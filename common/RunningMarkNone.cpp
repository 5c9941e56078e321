// Elsewhere no installer needs to know.
#include "common/RunningMark.h"

namespace kavos {

void MarkProgramRunning() {}

}  // namespace kavos

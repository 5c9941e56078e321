#include "common/StayAwake.h"

#include "common/SystemApiWindows.h"

namespace kavos {

// The state belongs to the calling thread, which runs the whole download and clears it at the
// end: ES_CONTINUOUS alone lets the system's idle timer count again.
StayAwake::StayAwake(const std::string& /*who*/, const std::string& /*why*/)
    : held_(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) != 0) {}

StayAwake::~StayAwake() {
  if (held_) SetThreadExecutionState(ES_CONTINUOUS);
}

}  // namespace kavos

#include <fontconfig/fontconfig.h>

#include "app/FontWarmUp.h"

namespace kavos {

// FcInit loads the default configuration once for the process; Qt's own call
// later finds it loaded.
FontWarmUp::FontWarmUp() : reader_([] { FcInit(); }) {}

}  // namespace kavos

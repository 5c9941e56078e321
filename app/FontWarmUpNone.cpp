#include "app/FontWarmUp.h"

namespace kavos {

FontWarmUp::FontWarmUp() = default;

}  // namespace kavos

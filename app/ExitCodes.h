// The window program's exit codes beside 0 (its --help lists them).
#pragma once

namespace kavos {

inline constexpr int kExitNoWindow = 1;  // no display, or the platform failed to start
inline constexpr int kExitBadArguments = 2;

}  // namespace kavos

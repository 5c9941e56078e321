// The Win32 API for the files that call it: <windows.h> without its min and max macros (they
// break std::min and std::max) and without the parts of it that nothing here uses.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

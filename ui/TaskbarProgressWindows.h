// The taskbar progress on Windows: the window's taskbar button through ITaskbarList3, a green bar
// of the share done (TBPF_NORMAL), a full red one after a failed run (TBPF_ERROR), or none
// (TBPF_NOPROGRESS). Calls are made only when what they show changes.
#pragma once

#include "common/SystemApiWindows.h"

#include <shobjidl.h>

#include <functional>
#include <memory>

#include "ui/TaskbarProgress.h"

namespace kavos {

// For tests alone: the progress of the button of the window that `window` gives, shown through
// `list` (a recording one), which must outlive it.
std::unique_ptr<TaskbarProgress> TaskbarProgressThroughForTests(ITaskbarList3& list,
                                                                std::function<HWND()> window);

}  // namespace kavos

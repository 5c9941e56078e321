#include "common/RunningMark.h"

#include <string>

#include "common/SystemApiWindows.h"

namespace kavos {

// The handle is never closed: the mark lasts exactly as long as the process.
void MarkProgramRunning() {
  const std::wstring name = L"" KAVOS_RUNNING_MARK;
  for (const wchar_t* space : {L"Global\\", L"Local\\"}) {
    if (CreateMutexW(nullptr, FALSE, (space + name).c_str()) != nullptr) return;
  }
}

}  // namespace kavos

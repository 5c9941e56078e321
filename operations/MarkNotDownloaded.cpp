// Marking the entries whose files are not yet downloaded.
#include "link/EntryFileName.h"
#include "operations/Engine.h"

namespace kavos {

// Each entry ends marked exactly when its file name is not in the register,
// whatever its mark was before. Names are derived into a variable of their own,
// so the CurrentName of an operation in progress stays as it is. The register is taken as it
// stands on disk: another program (kavos from a timer) may have added to it since.
void Engine::MarkNotDownloaded() {
  state_.Downloaded.Refresh();
  list_.MarkEach([this](const std::string& text) {
    return !state_.Downloaded.IsDownloaded(EntryFileName(text));
  });
}

}  // namespace kavos

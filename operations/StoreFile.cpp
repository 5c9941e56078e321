// Storing a downloaded file in the download directory and registering it.
#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "common/PlainFileName.h"
#include "operations/Engine.h"
#include "operations/EngineStepsForTests.h"

namespace kavos {

// The file goes to a temporary file beside its target, which replaces the
// target only once complete and flushed, directory entry included: a failed
// store leaves no partial file and keeps an older file of that name intact,
// and the name is registered only once the file would survive a power cut, so
// the register never names a file that is not on disk. A name that could lead
// out of the folder is refused before anything is written, and so is a name that has no local
// form. The register keeps the device's bytes, whatever the name on the disk.
void Engine::StoreFile(Outcome& outcome) {
  if (state_.FileLength == 0) {
    ++outcome.emptyFilesSkipped;
    host_.EmptyFileSkipped();
    host_.FileEnded({.end = FileEnd::kEmpty, .name = state_.CurrentName});
    return;
  }
  const std::string name = state_.CurrentName;
  if (!IsPlainFileName(name)) throw InOutError(kInvalidFileName);
  const std::filesystem::path target = state_.DownloadPathOf(name);
  const std::size_t bytes = state_.FileLength;
  ReplaceFileAtomically(target, std::string_view(state_.FileBuffer.get(), bytes));
  ++outcome.filesStored;
  outcome.bytesStored += bytes;
  host_.FileStored(target, bytes);
  host_.ProcessPendingEvents();
  if (!state_.Downloaded.IsDownloaded(name)) state_.Downloaded.Add(name);
  // Once registered: a register that cannot be written makes this file's end a failure.
  host_.FileEnded({.end = FileEnd::kStored, .name = name, .path = target, .bytes = bytes});
}

void EngineStepsForTests::StoreFile() {
  Outcome unused;
  engine_.StoreFile(unused);
}

}  // namespace kavos

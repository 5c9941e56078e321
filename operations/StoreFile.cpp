// Storing a downloaded file in the download directory and registering it.
#include "app/Unit1.h"
#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "common/PlainFileName.h"

namespace kavos {

// The file goes to a temporary file beside its target, which replaces the
// target only once complete: a failed store leaves no partial file and keeps
// an older file of that name intact, and the name is registered only after
// the file is in place. A name that could lead out of the folder is refused
// before anything is written.
void TForm1::Ulozeni_souboru() {
  if (State.FileLength == 0) return;
  const std::string name = State.CurrentName;
  if (!IsPlainFileName(name)) throw InOutError(3);
  // The directory text and the name are joined with nothing between them.
  std::filesystem::path target(State.DownloadDir + name);
  ReplaceFileAtomically(target, std::string_view(State.FileBuffer.data(), State.FileLength));
  ProcessPendingEvents();
  if (!State.Downloaded.IsDownloaded(name)) State.Downloaded.Add(name);
}

}  // namespace kavos

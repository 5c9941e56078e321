#include "app/WindowHost.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLayout>

#include "app/DownloadProgressReport.h"
#include "app/DownloadedInList.h"
#include "app/ListHeight.h"
#include "app/MainWindow.h"
#include "app/StatusTexts.h"
#include "ui/PacketLabel.h"

namespace kavos {

void WindowHost::ShowStatus(const Status& status) {
  form_.StatusBar1->SetText(StatusText(status));
  if (status.kind == StatusKind::kDownloading) progress_.FileStarted(status.bytes);
}

void WindowHost::ShowPacket(uint16_t packet) {
  packetLabel_.Show(packet);
  progress_.Received(form_.State.FileLength);
}

void WindowHost::ListReadStarted() { SetListHeight(kListHeightAtStart); }

void WindowHost::EntryAppended(std::size_t listed) {
  if (ListGrowsAfterEntry(listed)) ChangeListHeight(kListHeightStep);
}

void WindowHost::ListEnded(std::size_t listed) {
  if (ListShrinksAtEnd(listed)) ChangeListHeight(-kListHeightStep);
  downloadedInList_.Follow();
}

// The window fits its height to the list, so the status line follows the
// list's lower edge.
void WindowHost::SetListHeight(int height) {
  form_.CheckListBox1->setFixedHeight(height);
  form_.layout()->activate();
}

void WindowHost::ChangeListHeight(int delta) {
  SetListHeight(form_.CheckListBox1->height() + delta);
}

void WindowHost::ProcessPendingEvents() {
  form_.Held().RunHeld();
  QCoreApplication::processEvents();
}

// Every handler that starts now is held (TForm1::Dispatch); the rest: docs/ARCHITECTURE.md,
// "Waits, points and turns".
void WindowHost::WhileWaiting() noexcept {
  HeldHandlers::Holding holding(form_.Held());
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool WindowHost::On() const { return form_.CheckBox1->isChecked(); }

void WindowHost::SwitchTimer(bool running) { form_.Timer1.SetEnabled(running); }

void WindowHost::FileStored(const std::filesystem::path& path, std::size_t /*bytes*/) {
  storedFiles_.push_back(path);
}

// Each file's end goes into the download history; a stored file's name is registered by now, and
// the list shows it downloaded.
void WindowHost::FileEnded(const FileResult& result) {
  form_.History().FileEnded(result, form_.HistoryWhere());
  progress_.FileEnded();
  if (result.end == FileEnd::kStored) downloadedInList_.Follow();
}

}  // namespace kavos

/*
 * Keeps the list's downloaded marks in step with the register's file, which it looks at on a timer
 * and reads again only when the file's stamp has changed.
 */
#include "app/DownloadedInList.h"

#include "link/EntryFileName.h"
#include "records/DownloadedRegister.h"
#include "ui/FileListModel.h"

namespace kavos {
namespace {

constexpr auto kLookEvery = std::chrono::seconds(3);

}  // namespace

DownloadedInList::DownloadedInList(DownloadedRegister& downloaded, FileListModel& list,
                                   std::function<bool()> waiting)
    : downloaded_(downloaded), list_(list), waiting_(std::move(waiting)) {
  // The rule of "Nestažené" (Engine::MarkNotDownloaded): by the entry's file name.
  list_.SetDownloadedRule(
      [this](const std::string& text) { return downloaded_.IsDownloaded(EntryFileName(text)); });
  look_.setInterval(kLookEvery);
  connect(&look_, &QTimer::timeout, this, [this] {
    if (!waiting_()) Follow();
  });
  look_.start();
}

void DownloadedInList::Follow() {
  // The stamp is taken before the register is read, so a change made during the reading still
  // differs at the next look.
  const std::optional<FileStamp> now = StampOf(downloaded_.File());
  if (looked_ && now == seen_) return;
  looked_ = true;
  seen_ = now;
  // The register comes first, because the list's recheck asks it through the rule set in the
  // constructor.
  downloaded_.Refresh();
  list_.RecheckDownloaded();
}

}  // namespace kavos

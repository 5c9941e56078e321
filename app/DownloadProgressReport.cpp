#include "app/DownloadProgressReport.h"

#include "operations/EntryList.h"

namespace kavos {
namespace {

constexpr auto kPace = std::chrono::milliseconds(250);

}  // namespace

DownloadProgressReport::DownloadProgressReport() {
  pace_.setInterval(kPace);
  connect(&pace_, &QTimer::timeout, this, &DownloadProgressReport::Tell);
}

void DownloadProgressReport::Started(const EntryList& list) {
  if (running_++ > 0) return;
  progress_ = DownloadProgress::OfMarked(list);
  toldShare_ = -1;
  toldFile_ = -1;
  emit DownloadStarted();
  pace_.start();
}

// The first file is told at once, so the progress shows as soon as files come.
void DownloadProgressReport::FileStarted(const std::string& name) {
  if (running_ == 0) return;
  progress_.FileStarted(name);
  if (progress_.FileNumber() == 1) Tell();
}

void DownloadProgressReport::FileEnded() {
  if (running_ > 0) progress_.FileEnded();
}

void DownloadProgressReport::Ended(bool failed) {
  if (running_ == 0 || --running_ > 0) return;
  pace_.stop();
  progress_.FileEnded();
  if (!failed) Tell();  // all done: the share it came to
  emit DownloadEnded(failed);
}

// Only what changed is told: a silent device costs nothing.
void DownloadProgressReport::Tell() {
  if (progress_.FileCount() == 0 || progress_.FileNumber() == 0) return;
  if (progress_.Share() == toldShare_ && progress_.FileNumber() == toldFile_) return;
  toldShare_ = progress_.Share();
  toldFile_ = progress_.FileNumber();
  emit DownloadProgressed(progress_);
}

}  // namespace kavos

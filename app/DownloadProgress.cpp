/*
 * Keeps a download's share done as the weights of the files ended plus the part taken of the
 * current one. The weights are fixed when the plan is made; after that FileStarted, Received and
 * FileEnded move the state, and Share and the tooltip text only read it.
 */
#include "app/DownloadProgress.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "link/ListEntry.h"
#include "operations/EntryList.h"
#include "ui/Text.h"

namespace kavos {
namespace {

// By bytes when every size is known and there are any; else each file weighs the same.
std::vector<double> Weights(const std::vector<std::optional<std::uint64_t>>& sizes) {
  const bool allKnown =
      std::all_of(sizes.begin(), sizes.end(), [](const auto& size) { return size.has_value(); });
  const double total = std::accumulate(
      sizes.begin(), sizes.end(), 0.0,
      [](double sum, const auto& size) { return sum + static_cast<double>(size.value_or(0)); });
  std::vector<double> weights;
  // Sizes 100 and 300 weigh 0.25 and 0.75; with one of them unknown, or both zero, each weighs
  // 0.5, which also avoids dividing by a zero total.
  for (const auto& size : sizes) {
    weights.push_back(allKnown && total > 0 ? static_cast<double>(*size) / total
                                            : 1.0 / static_cast<double>(sizes.size()));
  }
  return weights;
}

}  // namespace

DownloadProgress::DownloadProgress(std::vector<std::optional<std::uint64_t>> sizes)
    : sizes_(std::move(sizes)), weights_(Weights(sizes_)) {}

DownloadProgress DownloadProgress::OfMarked(const EntryList& list) {
  std::vector<std::optional<std::uint64_t>> sizes;
  for (int index = 0; index < list.Count(); ++index) {
    if (list.Marked(index)) sizes.push_back(ReadListEntry(list.Text(index)).size);
  }
  return DownloadProgress(std::move(sizes));
}

void DownloadProgress::FileStarted(std::string name) {
  // A file whose end was not reported is closed first, so its weight is not lost.
  if (inFile_) FileEnded();
  name_ = std::move(name);
  received_ = 0;
  ++fileNumber_;
  inFile_ = true;
}

void DownloadProgress::FileEnded() {
  if (!inFile_) return;
  // The whole weight counts, even for a file that was skipped; clearing inFile_ keeps a second
  // call from adding it again.
  done_ += CurrentWeight();
  inFile_ = false;
}

double DownloadProgress::CurrentWeight() const {
  // Before the first file the cast of -1 gives a huge index, which the checks below turn away, as
  // they do a file beyond the plan.
  const auto index = static_cast<std::size_t>(fileNumber_ - 1);
  return fileNumber_ > 0 && index < weights_.size() ? weights_[index] : 0.0;
}

double DownloadProgress::CurrentFraction() const {
  const auto index = static_cast<std::size_t>(fileNumber_ - 1);
  // A file of unknown or zero size stays at 0 while it comes and adds its weight only when it
  // ends.
  if (!inFile_ || index >= sizes_.size() || sizes_[index].value_or(0) == 0) return 0.0;
  return std::min(1.0, static_cast<double>(received_) / static_cast<double>(*sizes_[index]));
}

double DownloadProgress::Share() const {
  return std::min(1.0, done_ + CurrentWeight() * CurrentFraction());
}

QString DownloadProgressText(const DownloadProgress& progress) {
  // Rounded down, so a share of 0.999 reads 99 %, not 100 %.
  const int percent = static_cast<int>(std::floor(progress.Share() * 100));
  return QStringLiteral("Stahuje se soubor %1 z %2: %3 (%4 %)")
      .arg(std::min(progress.FileNumber(), progress.FileCount()))
      .arg(progress.FileCount())
      .arg(FromDevice(progress.FileName()))
      .arg(percent);
}

}  // namespace kavos

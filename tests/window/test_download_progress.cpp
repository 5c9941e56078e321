// How far a download has come: by the bytes the list gives for every planned file, by files
// where one gives none; the files beyond the plan (marks changed meanwhile) add nothing, and the
// tooltip's words.
#include <gtest/gtest.h>

#include "app/DownloadProgress.h"
#include "operations/EntryList.h"

namespace kavos {
namespace {

using Sizes = std::vector<std::optional<std::uint64_t>>;

// One step of a download, and the share expected after it.
struct Step {
  enum { kStart, kReceived, kEnd } what;
  std::uint64_t bytes = 0;
  double share = 0;
};

struct ProgressCase {
  const char* what;
  Sizes sizes;
  std::vector<Step> steps;
};

TEST(DownloadProgress, SharesFollowTheBytesOrTheFiles) {
  const ProgressCase cases[] = {
      {"every size known: by bytes",
       {6, 3},
       {{Step::kStart, 0, 0.0},
        {Step::kReceived, 3, 1.0 / 3},
        {Step::kReceived, 6, 2.0 / 3},
        {Step::kEnd, 0, 2.0 / 3},
        {Step::kStart, 0, 2.0 / 3},
        {Step::kReceived, 3, 1.0},
        {Step::kEnd, 0, 1.0}}},
      {"a size not given: by files, the known one by its bytes within its share",
       {6, std::nullopt},
       {{Step::kStart, 0, 0.0},
        {Step::kReceived, 3, 0.25},
        {Step::kEnd, 0, 0.5},
        {Step::kStart, 0, 0.5},
        {Step::kReceived, 4000, 0.5},
        {Step::kEnd, 0, 1.0}}},
      {"sizes of no bytes at all: by files",
       {0, 0},
       {{Step::kStart, 0, 0.0},
        {Step::kEnd, 0, 0.5},
        {Step::kStart, 0, 0.5},
        {Step::kEnd, 0, 1.0}}},
      {"more bytes than the list said, and a file beyond the plan",
       {4},
       {{Step::kStart, 0, 0.0},
        {Step::kReceived, 9, 1.0},
        {Step::kEnd, 0, 1.0},
        {Step::kStart, 0, 1.0},
        {Step::kReceived, 5, 1.0}}},
  };
  for (const ProgressCase& c : cases) {
    DownloadProgress progress(c.sizes);
    int step = 0;
    for (const Step& s : c.steps) {
      if (s.what == Step::kStart) progress.FileStarted("f.txt");
      if (s.what == Step::kReceived) progress.Received(s.bytes);
      if (s.what == Step::kEnd) progress.FileEnded();
      EXPECT_DOUBLE_EQ(progress.Share(), s.share) << c.what << ", step " << step++;
    }
  }
}

// The plan counts the entries marked when the download starts, each with the size it gives.
TEST(DownloadProgress, PlansTheMarkedEntries) {
  VectorEntryList list;
  for (const char* entry : {"a.txt         6", "b.txt         3", "c.txt     12 kB"}) {
    list.Append(entry);
  }
  list.SetMarked(0, true);
  list.SetMarked(2, true);
  DownloadProgress progress = DownloadProgress::OfMarked(list);
  EXPECT_EQ(progress.FileCount(), 2);
  progress.FileStarted("a.txt");
  progress.Received(6);
  EXPECT_DOUBLE_EQ(progress.Share(), 0.5);  // "12 kB" gives no bytes: by files
}

TEST(DownloadProgress, ToolTipNamesTheFileOfHowManyAndTheShare) {
  DownloadProgress progress({3, 3, 3});
  progress.FileStarted("\x9elu\x9dou\xe8k\xfd.txt");  // the device's code page 1250
  progress.Received(3);
  EXPECT_EQ(DownloadProgressText(progress), "Stahuje se soubor 1 z 3: žluťoučký.txt (33 %)");
  progress.FileStarted("b.txt");
  progress.FileStarted("c.txt");
  progress.FileStarted("d.txt");  // beyond the plan
  EXPECT_EQ(DownloadProgressText(progress), "Stahuje se soubor 3 z 3: d.txt (100 %)");
}

}  // namespace
}  // namespace kavos

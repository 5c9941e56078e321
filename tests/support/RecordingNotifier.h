// A notifier that records every notice shown, for the tests of what the window tells.
#pragma once

#include <vector>

#include "ui/Notifier.h"

namespace kavos::test {

class RecordingNotifier : public Notifier {
 public:
  explicit RecordingNotifier(std::vector<Notice>& shown) : shown_(shown) {}
  void Show(const Notice& notice) override { shown_.push_back(notice); }

 private:
  std::vector<Notice>& shown_;
};

}  // namespace kavos::test

// Dialogs nobody answers: a benchmark that opened one would be broken, so each
// says so on standard error and takes the answer that changes nothing.
#pragma once

#include <cstdio>

#include "ui/Dialogs.h"

namespace kavos::bench {

class NoDialogs : public Dialogs {
 public:
  void ShowError(const QString& message) override {
    std::fprintf(stderr, "unexpected error report: %s\n", qPrintable(message));
  }
  bool ConfirmDelete(const QString&) override { return false; }
  std::optional<QString> ChooseDirectory(const QString&) override { return std::nullopt; }
};

}  // namespace kavos::bench

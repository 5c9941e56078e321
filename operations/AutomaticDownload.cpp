/*
 * Supplies one shared object whose timer switch does nothing, so operations need no null check.
 */
#include "operations/AutomaticDownload.h"

namespace kavos {
namespace {

class Off : public AutomaticDownload {
 public:
  bool On() const override { return false; }
  void SwitchTimer(bool) override {}
};

}  // namespace

AutomaticDownload& NoAutomaticDownload() {
  static Off off;
  return off;
}

}  // namespace kavos

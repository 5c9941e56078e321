// Watches a private X server from outside the measured program, as the person at the screen
// would: the moment a top-level window is mapped, and the moment its first picture reaches
// the screen (the DAMAGE extension reports the first drawing into the mapped window). A
// program's own "painted" stamp says when it finished drawing; this says when it could be seen.
#pragma once

#include <QString>
#include <map>
#include <optional>

using Display = struct _XDisplay;

namespace kavos::bench {

class ScreenWatch {
 public:
  // Connects to `display`; Ready() is false when it cannot, or the server has no DAMAGE.
  explicit ScreenWatch(const QString& display);
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  bool Ready() const { return display_ != nullptr; }

  // Forgets the last window: the next one mapped is the one watched.
  void Reset();

  // Takes what the server has sent, waiting up to `milliseconds` for it.
  void Poll(int milliseconds);

  // When the watched window was mapped and first drawn into (nanoseconds of the steady
  // clock), once both have happened.
  std::optional<long long> Viewable() const;

 private:
  Display* display_ = nullptr;
  int damageEvent_ = 0;
  std::map<unsigned long, unsigned long> damages_;  // each top-level window's damage object
  unsigned long window_ = 0;                        // the first one mapped, or 0
  long long mapped_ = 0, drawn_ = 0;
};

}  // namespace kavos::bench

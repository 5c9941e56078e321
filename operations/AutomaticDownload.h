// The automatic download's minute timer, as the operations see it: reads and
// downloads switch it off while they run and on again at their end when
// automatic downloading is on.
#pragma once

namespace kavos {

class AutomaticDownload {
 public:
  virtual ~AutomaticDownload() = default;

  // Automatic downloading is switched on.
  virtual bool On() const = 0;
  virtual void SwitchTimer(bool running) = 0;
};

// For programs without automatic downloading: always off, no timer.
AutomaticDownload& NoAutomaticDownload();

}  // namespace kavos

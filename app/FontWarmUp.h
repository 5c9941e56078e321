// Reads the system's font configuration on a thread of its own while the
// program makes its application object. On Linux the first text the window
// measures makes Qt read the whole font configuration (fontconfig parses its
// XML files and font caches) and then list every installed font into its font
// database: the largest single piece of the start-up. Begun at once, the
// reading runs beside the application's start on a second core; the listing,
// which needs the application object, runs beside the single-window claim; the
// window finds both done. Where Qt reads no font configuration (Windows), it
// does nothing.
#pragma once

#include <semaphore>
#include <thread>
#include <utility>

namespace kavos {

class FontWarmUp {
 public:
  FontWarmUp();  // starts reading
  ~FontWarmUp() { Wait(); }
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // Call once the application object exists: the thread then lists the installed fonts too.
  // Without the call it lists nothing.
  void ApplicationMade() { Resume(true); }

  // Returns once the thread is done. Call it before the first use of a font, so that Qt does
  // not read the configuration a second time meanwhile, and while the application object
  // still exists.
  void Wait() {
    Resume(false);
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Resume(bool listFonts) {
    if (std::exchange(resumed_, true)) return;
    listFonts_ = listFonts;
    resume_.release();
  }

  bool resumed_ = false;    // the starting thread's alone: every call above comes from it
  bool listFonts_ = false;  // written before resume_ is released, read after it is acquired
  std::binary_semaphore resume_{0};
  std::thread thread_;
};

}  // namespace kavos

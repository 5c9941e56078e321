// Reads the system's font configuration on a thread of its own while the
// program makes its application object. On Linux the first text the window
// measures makes Qt read the whole font configuration (fontconfig parses its
// XML files and font caches), the largest single piece of the start-up; begun
// at once, it runs beside the application's start on a second core, and the
// window finds it done. Where Qt reads no font configuration (Windows), it
// does nothing.
#pragma once

#include <thread>

namespace kavos {

class FontWarmUp {
 public:
  FontWarmUp();  // starts reading
  ~FontWarmUp() { Wait(); }
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // Returns once the configuration is read. Call it before the first use of a
  // font, so that Qt does not read the configuration a second time meanwhile.
  void Wait() {
    if (reader_.joinable()) reader_.join();
  }

 private:
  std::thread reader_;
};

}  // namespace kavos

// The program's text written to a Windows console as UTF-16 (WriteConsoleW), so that Czech
// letters show right whatever the console's code page. The code page is left as the user has
// it: a program that switched it to UTF-8 (SetConsoleOutputCP) would leave it switched for
// every program after it in that console whenever it was ended before it could switch back,
// as Ctrl-C ends it.
//
// The text is UTF-8 (the device's names and texts as ReadableText gives them, the paths as the
// standard library spells them); a few texts are in the ANSI code page instead, as Windows gives
// them to a program (a name typed on the command line, a message of the system).
#pragma once

#include <string>
#include <string_view>

#include "common/SystemApiWindows.h"
#include "console/LineBuffer.h"

namespace kavos::console {

// The UTF-16 text of `bytes`: read as UTF-8, or in the ANSI code page when they are not UTF-8.
std::wstring ConsoleText(std::string_view bytes);

// How many bytes at the start of `bytes` end at a character's end: an incomplete UTF-8
// sequence at their end is left out, to be completed by the next write.
std::size_t WholeCharacters(std::string_view bytes);

// A stream buffer that writes to the console `console`: each line, and whatever is flushed.
class ConsoleTextBuffer final : public LineBuffer {
 public:
  explicit ConsoleTextBuffer(HANDLE console) : console_(console) {}

 private:
  // Writes what is pending, up to its last whole character; false when the console refused.
  bool Write(std::string& pending, WriteAt when) override;

  HANDLE console_;
};

}  // namespace kavos::console

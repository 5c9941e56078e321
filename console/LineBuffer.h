// A stream buffer that gathers what is written and writes it on at each line end (whole lines at
// least, which a log shared by several writers needs) and at each flush (what is pending), so
// the file or console behind it never waits for more than a line.
#pragma once

#include <streambuf>
#include <string>

namespace kavos::console {

class LineBuffer : public std::streambuf {
 protected:
  enum class WriteAt { kLineEnd, kFlush };

  // Writes what `pending` holds to the file or console behind the buffer and removes what it
  // wrote: at a line end at least every whole line, at a flush all it can. False when the file
  // or console refused.
  virtual bool Write(std::string& pending, WriteAt when) = 0;

  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  std::string pending_;
};

}  // namespace kavos::console

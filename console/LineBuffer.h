// A stream buffer that gathers what is written and hands it on at each line end (whole lines at
// least, which a log shared by several writers needs) and at each flush (what is pending), so
// its target never waits for more than a line.
#pragma once

#include <streambuf>
#include <string>

namespace kavos::console {

class LineBuffer : public std::streambuf {
 protected:
  enum class Moment { kLineEnd, kFlush };

  // Hands on what `pending` holds and removes what it handed on: at a line end at least every
  // whole line, at a flush all it can. False when the target refused.
  virtual bool HandOn(std::string& pending, Moment moment) = 0;

  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  std::string pending_;
};

}  // namespace kavos::console

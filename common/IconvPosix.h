// One conversion descriptor of the C library's iconv, for the systems that have it (Windows
// converts with its own code page calls instead). The device's texts and file names are in
// code page 1250, the local disk's names in UTF-8; both directions go through this.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace kavos {

class Iconv {
 public:
  // Throws std::runtime_error when the C library has no such conversion.
  Iconv(const char* to, const char* from);
  ~Iconv();
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts as much of `in` as it can, appending to `out`, and advances `in` past what it
  // took. Returns 0 when all of it was converted, else the errno that stopped it (EILSEQ: the
  // next bytes have no conversion; EINVAL: they end too early). Each call starts afresh.
  int Convert(std::string_view& in, std::string& out);

 private:
  iconv_t descriptor_;
};

}  // namespace kavos

/*
 * Gathers output in pending_ and hands it to the subclass's Write at a line end or a flush; the
 * class sets no put area, so single characters come through overflow and blocks through xsputn.
 */
#include "console/LineBuffer.h"

#include <string_view>

namespace kavos::console {

LineBuffer::int_type LineBuffer::overflow(int_type c) {
  // No character to add, so this reports success without writing.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  pending_ += character;
  if (character == '\n' && !Write(pending_, WriteAt::kLineEnd)) return traits_type::eof();
  return c;
}

std::streamsize LineBuffer::xsputn(const char* text, std::streamsize count) {
  const std::string_view added(text, static_cast<std::size_t>(count));
  pending_ += added;
  if (added.find('\n') != std::string_view::npos && !Write(pending_, WriteAt::kLineEnd)) return 0;
  return count;
}

int LineBuffer::sync() { return Write(pending_, WriteAt::kFlush) ? 0 : -1; }

}  // namespace kavos::console

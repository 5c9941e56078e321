#include "console/ConsoleTextWindows.h"

#include <algorithm>

#include "common/CodePageWindows.h"
#include "common/Utf8.h"

namespace kavos::console {
namespace {

// The UTF-16 text of `bytes` in `codePage`; empty when they are not text in it.
std::wstring Decoded(std::string_view bytes, UINT codePage) {
  return WideFromCodePage(bytes, codePage).value_or(std::wstring());
}

}  // namespace

std::wstring ConsoleText(std::string_view bytes) {
  std::wstring text = Decoded(bytes, CP_UTF8);
  if (text.empty()) text = Decoded(bytes, CP_ACP);
  if (text.empty() && !bytes.empty()) {
    // Not even the code page's: each byte as the character of its number.
    text.assign(bytes.begin(), bytes.end());
  }
  return text;
}

std::size_t WholeCharacters(std::string_view bytes) {
  // A sequence is at most 4 bytes long: its lead is among the last 4.
  const std::size_t earliest = bytes.size() > 4 ? bytes.size() - 4 : 0;
  for (std::size_t i = bytes.size(); i > earliest; --i) {
    const auto byte = static_cast<unsigned char>(bytes[i - 1]);
    if (IsUtf8Continuation(byte)) continue;  // look further back for the lead
    const std::size_t length = Utf8SequenceLength(byte);
    return length > bytes.size() - (i - 1) ? i - 1 : bytes.size();
  }
  return bytes.size();
}

bool ConsoleTextBuffer::Write(std::string& pending, WriteAt) {
  const std::size_t whole = WholeCharacters(pending);
  const std::wstring text = ConsoleText(std::string_view(pending).substr(0, whole));
  pending.erase(0, whole);
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 16384));
    if (!WriteConsoleW(console_, text.data() + done, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace kavos::console

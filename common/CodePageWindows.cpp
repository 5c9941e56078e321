/*
 * Converts between 8-bit text and UTF-16 by calling the system twice on the same input: first
 * without a buffer to learn the length, then into a string of exactly that size.
 */
#include "common/CodePageWindows.h"

#include <climits>

namespace kavos {

std::optional<std::wstring> WideFromCodePage(std::string_view bytes, UINT codePage) {
  // The system call rejects a zero length and returns 0 for failure, so empty input has to be
  // answered before it.
  if (bytes.empty()) return std::wstring();
  if (bytes.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return wide;
}

std::optional<std::string> CodePageFromWide(std::wstring_view wide, UINT codePage) {
  if (wide.empty()) return std::string();
  if (wide.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(wide.size());
  // UTF-8 has a form for every character and refuses the flag and the question.
  const bool lossy = codePage != CP_UTF8;
  const DWORD flags = lossy ? WC_NO_BEST_FIT_CHARS : 0;
  BOOL lacking = FALSE;
  const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr,
                                         lossy ? &lacking : nullptr);
  // A character without a form in the code page still measures as a default character, giving a
  // nonzero length; only `lacking` reveals the loss.
  if (length == 0 || lacking) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace kavos

#include <climits>

#include "common/SystemText.h"
#include "common/WindowsApi.h"

namespace kavos {
namespace {

// The UTF-16 text of `bytes` in `codePage`; empty when they are not text in it.
std::wstring Decoded(const std::string& bytes, UINT codePage) {
  if (bytes.empty() || bytes.size() > INT_MAX) return {};
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, text.data(), length);
  return text;
}

std::string Utf8(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  }
  return bytes;
}

}  // namespace

std::string SystemText(const std::error_code& error) {
  const std::string message = error.message();
  if (message.empty() || !Decoded(message, CP_UTF8).empty()) return message;
  const std::wstring text = Decoded(message, CP_ACP);
  return text.empty() ? message : Utf8(text);
}

}  // namespace kavos

#include "common/CodePageWindows.h"
#include "common/SystemText.h"

namespace kavos {

std::string SystemText(const std::error_code& error) {
  const std::string message = error.message();
  // Already UTF-8 (or nothing to convert): as it is.
  if (message.empty() || WideFromCodePage(message, CP_UTF8)) return message;
  const std::optional<std::wstring> text = WideFromCodePage(message, CP_ACP);
  if (!text) return message;
  return CodePageFromWide(*text, CP_UTF8).value_or(message);
}

}  // namespace kavos

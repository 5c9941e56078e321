#include "common/LocalPath.h"

#include "common/Errors.h"

#ifdef _WIN32
#include "common/WindowsApi.h"

#include <climits>
#include <string>
#endif

namespace kavos {

std::filesystem::path LocalPath(std::string_view bytes) {
#ifdef _WIN32
  // The standard library would read the text in the C runtime's locale instead, which is not
  // the code page a Windows program's 8-bit names are in.
  if (bytes.empty()) return {};
  if (bytes.size() > INT_MAX) throw InOutError(kInvalidFileName);
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size,
                                         nullptr, 0);
  if (length == 0) throw InOutError(kInvalidFileName);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return std::filesystem::path(std::move(wide));
#else
  return std::filesystem::path(bytes);
#endif
}

}  // namespace kavos

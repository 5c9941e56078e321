#include "common/CodePage1250Path.h"

#ifdef _WIN32
#include <climits>

#include "common/WindowsApi.h"
#else
#include "common/Iconv.h"
#endif

namespace kavos {

#ifdef _WIN32
namespace {
constexpr UINT kDeviceCodePage = 1250;
}  // namespace

std::optional<std::filesystem::path> CodePage1250ToPath(std::string_view deviceName) {
  if (deviceName.empty()) return std::filesystem::path();
  if (deviceName.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(deviceName.size());
  const int length = MultiByteToWideChar(kDeviceCodePage, MB_ERR_INVALID_CHARS, deviceName.data(),
                                         size, nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kDeviceCodePage, MB_ERR_INVALID_CHARS, deviceName.data(), size, wide.data(),
                      length);
  return std::filesystem::path(std::move(wide));
}

std::optional<std::string> PathToCodePage1250(const std::filesystem::path& fileName) {
  const std::wstring& wide = fileName.native();
  if (wide.empty()) return std::string();
  if (wide.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(wide.size());
  BOOL lacking = FALSE;
  const int length = WideCharToMultiByte(kDeviceCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                         nullptr, 0, nullptr, &lacking);
  if (length == 0 || lacking) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kDeviceCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(),
                      length, nullptr, &lacking);
  if (lacking) return std::nullopt;
  return bytes;
}

#else

std::optional<std::filesystem::path> CodePage1250ToPath(std::string_view deviceName) {
  // One converter per thread: it is opened once and reused, and its conversion state is not shared
  // between threads.
  thread_local Iconv toUtf8("UTF-8", "CP1250");
  std::string name;
  if (toUtf8.Convert(deviceName, name) != 0) return std::nullopt;
  return std::filesystem::path(std::move(name));
}

std::optional<std::string> PathToCodePage1250(const std::filesystem::path& fileName) {
  thread_local Iconv toDevice("CP1250", "UTF-8");
  std::string_view name = fileName.native();
  std::string bytes;
  // Convert moves `name` forward, which is only a view, so `fileName` keeps its text; a partly
  // filled `bytes` is dropped.
  if (toDevice.Convert(name, bytes) != 0) return std::nullopt;
  return bytes;
}

#endif

}  // namespace kavos

#include "link/DeviceText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace kavos {
namespace {

// A character the code page lacks, or an input byte that starts no character.
constexpr char kNoCharacter = '?';

#ifdef _WIN32

constexpr UINT kDeviceCodePage = 1250;

std::wstring Utf16(UINT codePage, DWORD flags, std::string_view in) {
  if (in.empty()) return {};
  const int size = static_cast<int>(in.size());
  std::wstring out(MultiByteToWideChar(codePage, flags, in.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(codePage, flags, in.data(), size, out.data(), static_cast<int>(out.size()));
  return out;
}

std::string Narrow(UINT codePage, std::wstring_view in) {
  if (in.empty()) return {};
  const int size = static_cast<int>(in.size());
  // UTF-8 takes no replacement character argument; code page 1250 gets '?'.
  const char* noCharacter = codePage == CP_UTF8 ? nullptr : "?";
  std::string out(
      WideCharToMultiByte(codePage, 0, in.data(), size, nullptr, 0, noCharacter, nullptr), '\0');
  WideCharToMultiByte(codePage, 0, in.data(), size, out.data(), static_cast<int>(out.size()),
                      noCharacter, nullptr);
  return out;
}

// A malformed UTF-8 byte becomes U+FFFD, which the code page lacks: one '?' either way.
std::string ToDevice(std::string_view utf8) {
  return Narrow(kDeviceCodePage, Utf16(CP_UTF8, 0, utf8));
}

std::optional<std::string> ByteToUtf8(char byte) {
  const std::wstring character = Utf16(kDeviceCodePage, MB_ERR_INVALID_CHARS, {&byte, 1});
  if (character.empty()) return std::nullopt;
  return Narrow(CP_UTF8, character);
}

#else
// One conversion descriptor of the C library's iconv, closed with the object.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(::iconv_open(to, from)) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("no conversion from ") + from + " to " + to);
    }
  }
  ~Converter() { ::iconv_close(descriptor_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of `in` as it can into `out`; advances `in` past what it
  // took. Returns 0 when all of it was converted, else the errno that stopped
  // it (EILSEQ: the next bytes have no conversion; EINVAL: they end too early).
  int Convert(std::string_view& in, std::string& out) {
    ::iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // a fresh start
    char buffer[256];
    while (!in.empty()) {
      char* source = const_cast<char*>(in.data());
      std::size_t sourceLeft = in.size();
      char* target = buffer;
      std::size_t targetLeft = sizeof buffer;
      const std::size_t result = ::iconv(descriptor_, &source, &sourceLeft, &target, &targetLeft);
      const int error = errno;
      out.append(buffer, target - buffer);
      in.remove_prefix(in.size() - sourceLeft);
      if (result != static_cast<std::size_t>(-1)) continue;
      if (error != E2BIG) return error;
    }
    return 0;
  }

 private:
  iconv_t descriptor_;
};

constexpr std::size_t kUtf32Unit = 4;

std::string ToDevice(std::string_view utf8) {
  // Two steps, so that a malformed byte costs one '?' and a well-formed
  // character the code page lacks costs one '?' as well.
  thread_local Converter toUtf32("UTF-32LE", "UTF-8");
  thread_local Converter toDevice("CP1250", "UTF-32LE");
  std::string characters;
  while (toUtf32.Convert(utf8, characters) != 0) {
    characters.append("?\0\0\0", kUtf32Unit);
    utf8.remove_prefix(1);
  }
  std::string_view rest = characters;
  std::string out;
  while (toDevice.Convert(rest, out) != 0) {
    out += kNoCharacter;
    rest.remove_prefix(kUtf32Unit);
  }
  return out;
}

std::optional<std::string> ByteToUtf8(char byte) {
  thread_local Converter toUtf8("UTF-8", "CP1250");
  std::string_view one(&byte, 1);
  std::string character;
  if (toUtf8.Convert(one, character) != 0) return std::nullopt;
  return character;
}

#endif

}  // namespace

std::string DeviceText(std::string_view utf8) { return ToDevice(utf8); }

std::string ReadableText(std::string_view deviceBytes) {
  std::string out;
  for (char byte : deviceBytes) {
    const auto value = static_cast<unsigned char>(byte);
    std::optional<std::string> character;
    if (byte == '\\') {
      out += "\\\\";
    } else if (value >= 0x20 && value != 0x7F && (character = ByteToUtf8(byte))) {
      out += *character;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(value));
      out += escape;
    }
  }
  return out;
}

}  // namespace kavos

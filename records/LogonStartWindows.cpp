// Windows: a value of the user's Run key, read by Explorer at every logon.
#include <stdexcept>
#include <vector>

#include "common/Errors.h"
#include "common/SystemApiWindows.h"
#include "records/LogonStart.h"

namespace kavos {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kValueName = L"KAVOS Client";

// The quotes keep a path with blanks one argument: C:\My Apps\k.exe becomes "C:\My Apps\k.exe"
// --minimized. Register writes this text and Registered compares with it, so both must build it
// here.
std::wstring WideCommand(const std::filesystem::path& executable) {
  return L"\"" + executable.wstring() + L"\" " +
         std::filesystem::path(kStartMinimizedArgument).wstring();
}

class RunKey {
 public:
  // Opens the key, creating it when missing, with the rights asked for. When this throws, the
  // destructor does not run, so no unopened key is closed.
  explicit RunKey(REGSAM access) {
    const LONG result =
        RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, access, nullptr, &key_, nullptr);
    if (result != ERROR_SUCCESS) throw InOutError::FromWindowsError(result);
  }
  ~RunKey() { RegCloseKey(key_); }
  // A copy would close the same handle a second time.
  RunKey(const RunKey&) = delete;
  RunKey& operator=(const RunKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::string LogonStart::Command() const {
  const std::u8string command = std::filesystem::path(WideCommand(executable_)).u8string();
  return std::string(command.begin(), command.end());
}

bool LogonStart::Registered() const {
  try {
    RunKey key(KEY_QUERY_VALUE);
    DWORD type = 0;
    DWORD bytes = 0;
    // Without a buffer, this call yields just the type and the size in bytes.
    if (RegQueryValueExW(key.get(), kValueName, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
      return false;
    }
    // Stored text may lack its closing zero, so room for one is added: 20 bytes give 10 characters
    // plus 1.
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
    // A value grown since the first call does not fit and counts as not registered.
    if (RegQueryValueExW(key.get(), kValueName, nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &bytes) != ERROR_SUCCESS) {
      return false;
    }
    return std::wstring(data.data()) == WideCommand(executable_);
  } catch (const std::exception&) {
    return false;
  }
}

void LogonStart::Register() const {
  RunKey key(KEY_SET_VALUE);
  const std::wstring command = WideCommand(executable_);
  // The size is in bytes and includes the closing zero: 10 characters give 22.
  const LONG result = RegSetValueExW(key.get(), kValueName, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(command.c_str()),
                                     static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  if (result != ERROR_SUCCESS) throw InOutError::FromWindowsError(result);
}

void LogonStart::Unregister() const {
  RunKey key(KEY_SET_VALUE);
  const LONG result = RegDeleteValueW(key.get(), kValueName);
  // A missing value is already the wanted result.
  if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) {
    throw InOutError::FromWindowsError(result);
  }
}

}  // namespace kavos

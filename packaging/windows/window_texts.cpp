// Prints what a person reads in the visible windows of the desktop whose title starts with a
// given text: each window's title, then the text of each visible control in it (labels,
// buttons, fields), one a line, in UTF-8. The installer tests read the installer's pages with it
// under Wine, where the X server sees only the windows' titles.
//
// Usage: kavos_window_texts TITLE_START   Exits 0 when such a window was found, 1 when none.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void PrintLine(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  std::printf("%s\n", bytes.c_str());
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
  const std::wstring text = TextOf(control);
  if (IsWindowVisible(control) && !text.empty()) PrintLine(L"  " + text);
  return TRUE;
}

struct Search {
  std::wstring titleStart;
  bool found = false;
};

BOOL CALLBACK PrintWindow(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  const std::wstring title = TextOf(window);
  if (!IsWindowVisible(window) || title.rfind(search.titleStart, 0) != 0) return TRUE;
  search.found = true;
  PrintLine(title);
  EnumChildWindows(window, PrintControl, 0);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kavos_window_texts TITLE_START\n");
    return 2;
  }
  // The argument as Windows gives it, in the ANSI code page.
  Search search;
  const int length = MultiByteToWideChar(CP_ACP, 0, argv[1], -1, nullptr, 0);
  search.titleStart.resize(static_cast<std::size_t>(length > 0 ? length : 1));
  MultiByteToWideChar(CP_ACP, 0, argv[1], -1, search.titleStart.data(), length);
  search.titleStart.resize(search.titleStart.size() - 1);
  EnumWindows(PrintWindow, reinterpret_cast<LPARAM>(&search));
  return search.found ? 0 : 1;
}

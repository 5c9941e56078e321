// Linux and other XDG desktops: an autostart desktop entry in the user's configuration folder.
#include <stdexcept>

#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "records/LogonStart.h"
#include "records/RecordsFolder.h"

namespace kavos {
namespace {

constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";

// $XDG_CONFIG_HOME/autostart (or ~/.config/autostart): the per-user records folder's parent
// is the same configuration folder.
std::filesystem::path AutostartFile() {
  const std::filesystem::path records = PerUserFolder();
  if (records.empty()) throw std::runtime_error("no home folder to keep the autostart entry in");
  return records.parent_path() / "autostart" / "kavos-client.desktop";
}

// A string value: each \ doubled.
std::string StringValue(const std::string& text) {
  std::string value;
  for (char c : text) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

// One argument of an Exec value: quoted when it holds a reserved character, with ", `, $ and \
// escaped inside the quotes; then, as every string value, each \ doubled, and % doubled as
// the field codes ask.
std::string ExecArgument(const std::string& argument) {
  if (argument.find('\n') != std::string::npos || argument.find('\r') != std::string::npos) {
    throw std::runtime_error("the program's path holds a line break");
  }
  std::string quoted;
  const bool quote = argument.find_first_of(kReservedInExec) != std::string::npos;
  if (quote) quoted += '"';
  for (char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted += '\\';
    quoted += c;
  }
  if (quote) quoted += '"';
  std::string value;
  for (char c : quoted) {
    if (c == '%') value += '%';
    value += c;
  }
  return StringValue(value);
}

// TryExec lets the desktop pass the entry over once the program is gone (uninstalled, a
// portable copy removed).
std::string EntryText(const std::string& executable, const std::string& command) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=KAVOS Client\n"
         "Name[cs]=Klient KAVOS\n"
         "Comment=Download the KAVOS disk's new files in the background\n"
         "Comment[cs]=Stahování nových souborů z disku KAVOS na pozadí\n"
         "TryExec=" +
         StringValue(executable) + "\nExec=" + command +
         "\n"
         "Icon=kavos-client\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

}  // namespace

std::string LogonStart::Command() const {
  return ExecArgument(executable_.string()) + " " + kStartMinimizedArgument;
}

bool LogonStart::Registered() const {
  try {
    const std::string text = ReadFileBytes(AutostartFile());
    const std::string exec = "\nExec=" + Command() + "\n";
    return ("\n" + text).find(exec) != std::string::npos &&
           text.find("\nHidden=true") == std::string::npos;
  } catch (const std::exception&) {
    return false;
  }
}

void LogonStart::Register() const {
  const std::filesystem::path file = AutostartFile();
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw InOutError::FromErrno(error.value());
  ReplaceFileAtomically(file, EntryText(executable_.string(), Command()));
}

void LogonStart::Unregister() const {
  std::error_code error;
  std::filesystem::remove(AutostartFile(), error);
  if (error) throw InOutError::FromErrno(error.value());
}

}  // namespace kavos

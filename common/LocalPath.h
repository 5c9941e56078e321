// Local paths from 8-bit texts: the download folder (from the settings file or the command
// line) and the file names the device gives. The texts stay bytes on their way through the
// program; only here do they become paths.
//
// A folder text is already local text: on Windows it is read in the system's ANSI code page,
// as Windows' own ...A functions read a path, and elsewhere its bytes are the path as they
// stand. A device's file name is in the device's code page 1250: on Windows it too is read in
// the ANSI code page (1250 on a Czech system), and elsewhere it is converted from code page
// 1250 to UTF-8, the Linux counterpart, so the file carries the name the list shows.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/Errors.h"

namespace kavos {

// The folder that `folderText` names; empty for an empty text. Throws
// InOutError(kInvalidFileName) when the text cannot be read in the ANSI code page (Windows).
std::filesystem::path LocalFolder(std::string_view folderText);

// The 8-bit text of the local path `path`, the inverse of LocalFolder: in the ANSI code page on
// Windows, the path's own bytes elsewhere. Throws InOutError(kInvalidFileName) when the path has
// a character the ANSI code page lacks (Windows).
std::string LocalText(const std::filesystem::path& path);

// The local name of the device's file name `deviceName`. Throws InOutError(kInvalidFileName)
// when a byte has no character in the code page it is read in (on Linux: one of the bytes
// code page 1250 leaves undefined).
std::filesystem::path LocalFileName(std::string_view deviceName);

// Whether `name`, a local file name (LocalFileName's), can name a file on this system: no
// longer than its file systems take (255 bytes on Linux, 255 UTF-16 units on Windows) and, on
// Windows, none of the characters or device names (CON, NUL, COM1, ...) that Windows refuses,
// nor a dot or a space at its end, which Windows drops. A folder's own file system may still
// refuse a name this allows; storing then fails as for any other name.
bool CanNameLocalFile(const std::filesystem::path& name);

// Whether `error` says the system refused a file's name (kInvalidFileName; on Windows also its
// own codes for an invalid name, a bad path and a name too long).
bool RefusesTheName(const InOutError& error);

// Where the file `deviceName` goes in the folder `folderText`: the folder, a separator unless
// the folder text ends with one, and the name; the name alone for an empty folder text (the
// current folder). Throws as LocalFolder and LocalFileName do. `deviceName` must be a plain
// file name (common/PlainFileName.h).
std::filesystem::path DownloadPath(std::string_view folderText, std::string_view deviceName);

}  // namespace kavos

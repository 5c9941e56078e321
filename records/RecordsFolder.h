// Where the client keeps its records, inici.ini and downloaded.txt.
//
// Beside the executable whenever its folder can be written: a portable copy, the demo, a
// user's own folder. A program installed into a folder its user cannot write (/usr/bin)
// keeps them in one folder per user instead, and reads the inici.ini beside the executable,
// if any, as an administrator's defaults until the user's own settings file exists.
#pragma once

#include <filesystem>

namespace kavos {

inline constexpr const char* kSettingsFileName = "inici.ini";
inline constexpr const char* kRegisterFileName = "downloaded.txt";
// The per-user folder's own name, in the user's configuration folder.
inline constexpr const char* kPerUserFolderName = "kavos-client";

struct RecordsFolder {
  // Holds the settings file and the register.
  std::filesystem::path folder;
  // The administrator's settings, read while the folder holds no settings file; empty when
  // the records are beside the executable.
  std::filesystem::path defaultSettings;

  std::filesystem::path SettingsFile() const { return folder / kSettingsFileName; }
  std::filesystem::path RegisterFile() const { return folder / kRegisterFileName; }
};

// True when a new file can be created in `folder`, found out by creating one there (named
// like ReplaceFileAtomically's temporary files) and removing it again. Permission bits are
// not consulted: root passes them, and a read-only mount is refused whatever they say.
bool CanCreateFilesIn(const std::filesystem::path& folder);

// The per-user folder: $XDG_CONFIG_HOME/kavos-client when XDG_CONFIG_HOME is an absolute
// path, else <home>/.config/kavos-client (on Windows: %APPDATA%\kavos-client). Empty when
// neither gives an absolute path. The arguments are the environment's values (null when
// unset), passed in so the rule can be tested. Each system's own (RecordsFolderXdg.cpp,
// RecordsFolderWindows.cpp).
std::filesystem::path PerUserFolder(const char* xdgConfigHome, const char* home);
// The same from this process's environment; where HOME is unset, the home folder of the
// user's account.
std::filesystem::path PerUserFolder();

// The records beside `programFolder` when files can be created there, or when there is no
// per-user folder to go to; otherwise in `perUserFolder`, which is created with its parents,
// with programFolder's inici.ini as the default settings. A per-user folder that cannot be
// created is not reported here: the first use of a file in it fails and names that file.
RecordsFolder ChooseRecordsFolder(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& perUserFolder);

}  // namespace kavos

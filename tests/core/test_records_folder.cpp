// Where the records live: beside the program when its folder can be written, else per user,
// with the program's inici.ini as defaults until the user's own settings file exists.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/ByteFiles.h"
#include "common/Errors.h"
#include "records/RecordsFolder.h"
#include "records/SettingsStore.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

namespace fs = std::filesystem;

// An administrator's settings with lines the program never writes, which a per-user copy
// must keep.
constexpr const char* kAdminSettings =
    "; set up by the administrator\r\n[KAVOS]\r\nip=127.0.0.1\r\nport=8081\r\n[Other]\r\nx=1\r\n";

class SettingsStoreTest : public testing::Test {
 protected:
  TempDir program;
  TempDir user;
  fs::path defaults = program / "inici.ini";
  fs::path own = user / "inici.ini";
  SettingsStore store{own, defaults};
};

TEST_F(SettingsStoreTest, ReadsTheDefaultsWhileTheUserHasNoSettingsAndCreatesNothing) {
  WriteBytes(defaults, kAdminSettings);
  EXPECT_EQ(store.Read("ip", "no value"), "127.0.0.1");
  EXPECT_EQ(store.Read("asm", "60"), "60");
  EXPECT_FALSE(fs::exists(own));

  fs::remove(defaults);
  EXPECT_EQ(store.Read("ip", "no value"), "no value");
  EXPECT_FALSE(fs::exists(own));
}

// Each kind of key reads its text by its own rule; a missing key gives its default.
TEST_F(SettingsStoreTest, EachKindOfKeyReadsItsTextByItsRule) {
  struct Case {
    const char* value;  // null: the key is missing
    bool tray;          // a switch whose default is off
    bool notify;        // a switch whose default is on
    std::optional<int> quiet;
    std::optional<std::string> port;  // as kavos is given it; none: missing
  };
  const Case cases[] = {
      {nullptr, false, true, std::nullopt, std::nullopt},
      {"on", true, true, std::nullopt, "on"},
      {"off", false, false, std::nullopt, "off"},
      {"ON", false, true, std::nullopt, "ON"},
      {"", false, true, std::nullopt, ""},
      {"12", false, true, 12, "12"},
      {"0", false, true, std::nullopt, "0"},
      {"+3", false, true, std::nullopt, "+3"},
      {"3 h", false, true, std::nullopt, "3 h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(missing)");
    std::string text = "[KAVOS]\r\n";
    if (c.value) {
      for (const char* key : {"tray", "notify", "quiet", "port"}) {
        text += std::string(key) + "=" + c.value + "\r\n";
      }
    }
    WriteBytes(own, text);
    EXPECT_EQ(store.Read(kTrayKey), c.tray);
    EXPECT_EQ(store.Read(kNotifyKey), c.notify);
    EXPECT_EQ(store.Read(kQuietKey),
              c.quiet ? std::optional(std::chrono::hours(*c.quiet)) : std::nullopt);
    EXPECT_EQ(store.Given(kPortKey), c.port);
    EXPECT_EQ(store.Read(kPortKey), c.port.value_or("8080"));
  }
}

TEST_F(SettingsStoreTest, FirstWriteCopiesEveryLineOfTheDefaultsThenAppliesTheWrite) {
  WriteBytes(defaults, kAdminSettings);
  store.Write("port", "8080");
  store.Write("asm", "15");
  EXPECT_EQ(ReadBytes(own),
            "; set up by the administrator\r\n[KAVOS]\r\nip=127.0.0.1\r\nport=8080\r\nasm=15\r\n"
            "[Other]\r\nx=1\r\n");
  EXPECT_EQ(ReadBytes(defaults), kAdminSettings);

  // From now on the user's file is the settings: the defaults no longer stand in for a key.
  WriteBytes(defaults, "[KAVOS]\r\nip=127.0.0.1\r\nport=9999\r\nDir=/srv/\r\n");
  EXPECT_EQ(store.Read("port", ""), "8080");
  EXPECT_EQ(store.Read("Dir", ""), "");
}

TEST_F(SettingsStoreTest, WithoutDefaultsTheFirstWriteStartsAFreshFile) {
  store.Write("as", "off");
  EXPECT_EQ(ReadBytes(own), "[KAVOS]\r\nas=off\r\n");
  EXPECT_FALSE(fs::exists(defaults));
}

TEST_F(SettingsStoreTest, FailedFirstWriteNamesTheUsersFileAndLeavesNoCopy) {
  WriteBytes(defaults, kAdminSettings);
  // A value the settings file cannot hold is refused after the copy would have been made.
  try {
    store.Write("Dir", "two\r\nlines");
    FAIL() << "the write went through";
  } catch (const IniWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + own.string());
  }
  EXPECT_FALSE(fs::exists(own));
  EXPECT_EQ(store.Read("ip", ""), "127.0.0.1");

  // A user's folder that cannot be made: nothing is written anywhere.
  WriteBytes(user / "blocked", "");
  SettingsStore blocked(user / "blocked" / "inici.ini", defaults);
  EXPECT_THROW(blocked.Write("asm", "60"), IniWriteError);
  EXPECT_EQ(ReadBytes(defaults), kAdminSettings);
}

TEST(RecordsFolder, StaysBesideAProgramFolderThatCanBeWrittenAndLeavesNothingThere) {
  TempDir program;
  TempDir user;
  const RecordsFolder records = ChooseRecordsFolder(program.path(), user / "kavos-client");
  EXPECT_EQ(records.SettingsFile(), program / "inici.ini");
  EXPECT_EQ(records.RegisterFile(), program / "downloaded.txt");
  EXPECT_TRUE(records.defaultSettings.empty());
  EXPECT_TRUE(fs::is_empty(program.path()));
  EXPECT_FALSE(fs::exists(user / "kavos-client"));
}

TEST(RecordsFolder, GoesPerUserWhereNoFileCanBeCreatedBesideTheProgram) {
  TempDir scratch;
  WriteBytes(scratch / "file", "");
  // /proc refuses new files even to root, who passes every permission bit.
  for (const fs::path& program : {fs::path("/proc"), scratch / "file", scratch / "missing"}) {
    SCOPED_TRACE(program.string());
    const fs::path perUser = scratch / "config" / "kavos-client";
    fs::remove_all(scratch / "config");
    const RecordsFolder records = ChooseRecordsFolder(program, perUser);
    EXPECT_EQ(records.SettingsFile(), perUser / "inici.ini");
    EXPECT_EQ(records.RegisterFile(), perUser / "downloaded.txt");
    EXPECT_EQ(records.defaultSettings, program / "inici.ini");
    EXPECT_TRUE(fs::is_directory(perUser));
    EXPECT_TRUE(fs::is_empty(perUser));
  }
  // With no per-user folder to go to, the records stay where they were.
  EXPECT_EQ(ChooseRecordsFolder("/proc", {}).folder, fs::path("/proc"));
}

#ifdef _WIN32
// Windows keeps a user's settings under %APPDATA%; XDG_CONFIG_HOME and HOME play no part.
TEST(RecordsFolder, PerUserFolderIsUnderAppData) {
  const char* saved = std::getenv("APPDATA");
  const std::string savedValue = saved != nullptr ? saved : "";
  struct Case {
    const char* name;
    const char* appData;  // empty: unset
    fs::path expected;
  };
  const Case cases[] = {
      {"absolute", "C:\\Users\\u\\AppData\\Roaming",
       "C:\\Users\\u\\AppData\\Roaming\\kavos-client"},
      {"unset", "", fs::path()},
      {"relative", "Roaming", fs::path()},
  };
  for (const Case& c : cases) {
    _putenv_s("APPDATA", c.appData);
    EXPECT_EQ(PerUserFolder("/cfg", "/home/u"), c.expected) << c.name;
  }
  _putenv_s("APPDATA", savedValue.c_str());
}
#else
TEST(RecordsFolder, PerUserFolderFollowsXdgConfigHomeElseHome) {
  struct Case {
    const char* name;
    const char* xdgConfigHome;
    const char* home;
    fs::path expected;
  };
  const Case cases[] = {
      {"xdg wins", "/cfg", "/home/u", "/cfg/kavos-client"},
      {"xdg unset", nullptr, "/home/u", "/home/u/.config/kavos-client"},
      {"xdg empty", "", "/home/u", "/home/u/.config/kavos-client"},
      {"xdg relative is ignored", "cfg", "/home/u", "/home/u/.config/kavos-client"},
      {"no home at all", nullptr, nullptr, fs::path()},
      {"relative home", nullptr, "home", fs::path()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PerUserFolder(c.xdgConfigHome, c.home), c.expected) << c.name;
  }
}
#endif

}  // namespace
}  // namespace kavos::test

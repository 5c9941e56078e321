// The start at logon as the system reads it: on Linux the autostart desktop entry (checked by
// desktop-file-validate where it is installed), on Windows the Run value (read back with
// reg query). Each test keeps to a configuration folder or registry of its own run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "records/LogonStart.h"
#include "support/ChildProcess.h"
#include "support/ConfigHome.h"
#include "support/TempDir.h"

namespace kavos::test {
namespace {

#ifdef _WIN32
// What reg query prints for the Run value, or nothing when it is not there.
std::string RunValueAsRegSees() {
  const char* windows = std::getenv("SystemRoot");
  ChildProcess reg(
      std::string(windows ? windows : "C:\\windows") + "\\system32\\reg.exe",
      {"query", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v", "KAVOS Client"});
  reg.Wait();
  return reg.Out();
}
#endif

TEST(LogonStart, RegisterWritesTheEntryUnregisterRemovesIt) {
#ifdef _WIN32
  const std::filesystem::path program = "C:\\Program Files\\KAVOS Client\\client_wifi_kavos.exe";
#else
  ConfigHome home;
  const std::filesystem::path program = home.dir / "my copy" / "client_wifi_kavos";
#endif
  const LogonStart start(program);
  start.Unregister();  // nothing there: no failure
  EXPECT_FALSE(start.Registered());

  start.Register();
  EXPECT_TRUE(start.Registered());
  EXPECT_FALSE(LogonStart(program.parent_path() / "other copy").Registered());
#ifdef _WIN32
  const std::string value = RunValueAsRegSees();
  EXPECT_NE(value.find("\"C:\\Program Files\\KAVOS Client\\client_wifi_kavos.exe\" --minimized"),
            std::string::npos)
      << value;
#else
  const std::string entry = ReadBytes(home.AutostartEntry());
  EXPECT_NE(entry.find("\nExec=\"" + program.string() + "\" --minimized\n"), std::string::npos)
      << entry;
  const std::filesystem::path validator = "/usr/bin/desktop-file-validate";
  if (std::filesystem::exists(validator)) {
    ChildProcess validate(validator.string(), {home.AutostartEntry().string()});
    EXPECT_EQ(validate.Wait(), 0) << validate.Out() << validate.Err();
  }
#endif

  start.Unregister();
  EXPECT_FALSE(start.Registered());
#ifdef _WIN32
  EXPECT_EQ(RunValueAsRegSees().find("--minimized"), std::string::npos);
#else
  EXPECT_FALSE(std::filesystem::exists(home.AutostartEntry()));
#endif
}

#ifndef _WIN32
// A path with characters the Exec key reserves is quoted and escaped so that the desktop
// starts exactly that file.
TEST(LogonStart, ExecKeepsAPathWithReservedCharactersWhole) {
  struct Case {
    const char* path;
    const char* exec;
  };
  const Case cases[] = {
      {"/opt/kavos/client", "/opt/kavos/client --minimized"},
      {"/home/a b/client", "\"/home/a b/client\" --minimized"},
      {"/home/$x`y\"/client", "\"/home/\\\\$x\\\\`y\\\\\"/client\" --minimized"},
      {"/home/a\\b/client", "\"/home/a\\\\\\\\b/client\" --minimized"},
      {"/home/100%/client", "/home/100%%/client --minimized"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogonStart(c.path).Command(), c.exec) << c.path;
}
#endif

}  // namespace
}  // namespace kavos::test

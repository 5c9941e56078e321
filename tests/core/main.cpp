// Runs the tests of everything below the window: plain C++, no QApplication.
#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv) {
#ifndef _WIN32
  // A download keeps the system awake through logind on the system bus: no test, and no program
  // a test starts, asks the machine's own.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kavos-tests/system_bus_socket", 1);
#endif
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}

// Runs the tests with a QApplication, on the offscreen platform unless told otherwise.
#include <gmock/gmock.h>
#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A download keeps the system awake through logind on the system bus: no test asks the
  // machine's own, only a bus it started itself (test_stay_awake.cpp), and neither do the
  // programs it starts.
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kavos-tests/system_bus_socket");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Client_WiFi_KAVOS"));
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}

// Runs the tests with a QApplication, on the offscreen platform unless told otherwise.
#include <gmock/gmock.h>
#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Client_WiFi_KAVOS"));
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}

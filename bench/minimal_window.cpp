// The start-up baseline: a bare Qt window of the client's size and title.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Client_WiFi_KAVOS 1.0."));
  window.resize(592, 197);
  window.show();
  return QApplication::exec();
}

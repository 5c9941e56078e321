// The start-up baseline: a bare Qt window of the client's size and title,
// showing one line of text (so it, too, loads the fonts and lays out text).
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Client_WiFi_KAVOS 1.0."));
  window.resize(592, 197);
  QLabel line(QStringLiteral("Disk KAVOS načten OK, 0 souborů."), &window);
  line.move(8, 8);
  window.show();
  return QApplication::exec();
}

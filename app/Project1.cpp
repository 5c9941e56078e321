// Program entry: the application, its title, and the one main window.
#include <QApplication>

#include "app/Unit1.h"
#include "ui/Text.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // The title is the caption of the error report and names the program.
  QApplication::setApplicationName(QStringLiteral("Client_WiFi_KAVOS"));

  kavos::WidgetDialogs dialogs;
  kavos::TForm1 form(dialogs, kavos::ToLocal(QApplication::applicationDirPath()));
  dialogs.SetParent(&form);
  form.show();
  return QApplication::exec();
}

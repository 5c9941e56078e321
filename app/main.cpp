// Program entry: the command line, the application, its title and icon, the
// one main window per records folder, and its life in the notification area.
#include <QApplication>
#include <QScopeGuard>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Background.h"
#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/FontWarmUp.h"
#include "app/MainWindow.h"
#include "app/MissingDisplay.h"
#include "app/PlatformStartGuard.h"
#include "app/SingleWindow.h"
#include "common/RunningMark.h"
#include "link/WireTrace.h"
#include "records/RecordsFolder.h"
#include "ui/AfterFirstPaint.h"
#include "ui/Glyphs.h"
#include "ui/Text.h"

int main(int argc, char* argv[]) {
  // The name it was started by, as its messages name it (on Windows without ".exe").
  std::filesystem::path started = argc > 0 ? argv[0] : "kavos-client";
  if (started.extension() == ".exe") started.replace_extension();
  const std::string program = started.filename().string();
  // Answered before Qt starts, so they need no display.
  const auto start = kavos::HandleCommandLine(
      program, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::cout,
      std::cerr);
  if (const int* exitCode = std::get_if<int>(&start)) return *exitCode;
  if (auto missing = kavos::MissingDisplay()) {
    std::cerr << program << ": " << *missing << "\n";
    return kavos::kExitNoWindow;
  }

  kavos::FontWarmUp fonts;
  std::optional<kavos::PlatformStartGuard> guard(std::in_place, program);
  QApplication application(argc, argv);
  guard.reset();
  fonts.ApplicationMade();
  // The thread uses the application object: it ends before it, whichever way main returns.
  const auto fontsDone = qScopeGuard([&fonts] { fonts.Wait(); });
  // One window per records folder: a second start brings the first one forward and ends.
  const std::filesystem::path programFolder = kavos::ToLocal(QApplication::applicationDirPath());
  const kavos::RecordsFolder records =
      kavos::ChooseRecordsFolder(programFolder, kavos::PerUserFolder());
  const auto window = kavos::SingleWindow::Claim(records.folder);
  if (!window) return 0;
  kavos::MarkProgramRunning();

  // The title is the caption of the error report and names the program.
  QApplication::setApplicationName(QStringLiteral("Client_WiFi_KAVOS"));
  QApplication::setApplicationVersion(QStringLiteral(KAVOS_VERSION));
  // Ties the windows to the installed desktop entry, which names the icon too.
  QGuiApplication::setDesktopFileName(QStringLiteral("kavos-client"));
  // The windows' own icon comes once the window shows: rendering it at every
  // size a task bar may want is not needed for the window's first picture.
  kavos::AfterFirstPaint([] { QApplication::setWindowIcon(kavos::EmblemIcon()); });

  kavos::WidgetDialogs dialogs;
  const kavos::StartOptions& options = std::get<kavos::StartOptions>(start);
  // Opened once this copy is the one that runs, so a second start leaves the first one's trace.
  std::unique_ptr<kavos::WireTrace> trace;
  if (options.traceFile) {
    try {
      trace = kavos::WireTrace::ToFile(*options.traceFile, options.traceData,
                                       "Client_WiFi_KAVOS " KAVOS_VERSION);
    } catch (const std::exception& error) {
      std::cerr << program << ": " << error.what() << "\n";
      dialogs.ShowError(QString::fromLocal8Bit(error.what()));
      return kavos::kExitBadArguments;
    }
  }
  fonts.Wait();  // the window measures its texts as it is made
  kavos::TForm1 form(dialogs, records);
  form.SetWireTrace(trace.get());
  dialogs.SetParent(&form);
  // Hidden in the notification area the window is no longer the last one open: the program
  // ends when the window really closes.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&form, &kavos::TForm1::Closed, &application, &QApplication::quit);
  // The session ends (logoff, shutdown): the real end of the program, hidden or not, saves as
  // closing does.
  QObject::connect(&application, &QGuiApplication::commitDataRequest, &form,
                   [&form](QSessionManager&) { form.Quit(); });
  QObject::connect(window.get(), &kavos::SingleWindow::ComeForward, &form,
                   &kavos::TForm1::ComeForward);
  kavos::Background background(form, dialogs,
                               {[] { return QSystemTrayIcon::isSystemTrayAvailable(); },
                                kavos::ToLocal(QApplication::applicationFilePath()), nullptr});
  background.ShowWindow(options.minimized);
  return QApplication::exec();
}

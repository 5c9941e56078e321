// The client's command line and its start without a display, run as a user would: the built
// executable as a child process, its exit code, and what it wrote.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace kavos::test {
namespace {

struct ClientRun {
  int exitCode = -1;
  QProcess::ExitStatus status = QProcess::CrashExit;
  QString out;
  QString err;
};

// Runs the client with `arguments`, in this environment without any display setting but the
// ones given.
ClientRun RunClient(const QStringList& arguments, const QStringList& display = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  for (const QString& setting : display) {
    environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
  }
  QProcess client;
  client.setProcessEnvironment(environment);
  // As text: Windows ends the program's lines with "\r\n".
  client.start(QStringLiteral(KAVOS_CLIENT_EXECUTABLE), arguments,
               QIODevice::ReadWrite | QIODevice::Text);
  ClientRun run;
  if (!client.waitForFinished(20000)) {
    client.kill();
    client.waitForFinished();
    return run;
  }
  run.exitCode = client.exitCode();
  run.status = client.exitStatus();
  run.out = QString::fromLocal8Bit(client.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(client.readAllStandardError());
  return run;
}

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay) {
  const ClientRun help = RunClient({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(
      help.out.startsWith("Usage: client_wifi_kavos [--minimized] [--trace FILE [--trace-data]]\n"))
      << help.out.toStdString();
  EXPECT_TRUE(help.out.contains("--version")) << help.out.toStdString();
  EXPECT_EQ(help.err, "");

  const ClientRun version = RunClient({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "Client_WiFi_KAVOS 1.0\n");  // the caption's version
  EXPECT_EQ(version.err, "");
}

TEST(CommandLine, AnyOtherArgumentIsRefusedInOneLineWithExitCode2) {
  const struct {
    QStringList arguments;
    QString problem;
  } cases[] = {
      {{"--verbose"}, "unknown argument '--verbose'"},
      {{"inici.ini"}, "unknown argument 'inici.ini'"},
      {{"--help", "extra"}, "unknown argument 'extra'"},  // a refused argument wins over --help
      {{"-platform", "offscreen"}, "unknown argument '-platform'"},
      {{""}, "unknown argument ''"},
      {{"--trace"}, "--trace needs a file"},
      {{"--trace="}, "--trace needs a file"},
      {{"--trace-data"}, "--trace-data belongs to --trace"},
  };
  for (const auto& c : cases) {
    const ClientRun run = RunClient(c.arguments, {"QT_QPA_PLATFORM=offscreen"});
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "client_wifi_kavos: " + c.problem + " (try client_wifi_kavos --help)\n");
  }
}

TEST(CommandLine, WithoutAWorkingDisplayOneLineNamesTheCauseAndTheExitCodeIs1) {
  const struct {
    QStringList display;
    QString message;
  } cases[] = {
#ifndef _WIN32  // Windows always has its display, and Qt for Windows no X11
      {{}, "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {{"DISPLAY=:64999", "QT_QPA_PLATFORM=xcb"},
       "cannot open the window: could not connect to display :64999"},
#endif
      {{"QT_QPA_PLATFORM=nosuchplatform"}, "cannot open the window:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display.join(' ').toStdString());
    const ClientRun run = RunClient({}, c.display);
    EXPECT_EQ(run.status, QProcess::NormalExit) << "no abort, no core dump";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("client_wifi_kavos: " + c.message)) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
  }
}

}  // namespace
}  // namespace kavos::test

#include "XServer.h"

#include <QFile>
#include <QTemporaryDir>

namespace kavos::bench {

XServer::XServer() {
  // Xvfb writes the display number it chose to the descriptor -displayfd names: its standard
  // output, captured in a file.
  QTemporaryDir dir;
  const QString displayFile = dir.filePath(QStringLiteral("display"));
  server_.setStandardOutputFile(displayFile);
  server_.setStandardErrorFile(QProcess::nullDevice());
  server_.start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                 QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                 QStringLiteral("tcp")});
  if (!server_.waitForStarted(5000)) return;
  for (int i = 0; i < 100 && server_.state() == QProcess::Running; ++i) {  // up to 10 s
    QFile file(displayFile);
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray number = file.readAll().trimmed();
      if (!number.isEmpty()) {
        display_ = QStringLiteral(":") + QString::fromLatin1(number);
        return;
      }
    }
    server_.waitForFinished(100);
  }
}

XServer::~XServer() {
  if (server_.state() == QProcess::NotRunning) return;
  server_.kill();
  server_.waitForFinished(2000);
}

}  // namespace kavos::bench

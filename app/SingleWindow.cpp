#include "app/SingleWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include "app/LocalChannel.h"

namespace kavos {
namespace {

constexpr int kWaitMilliseconds = 2000;
const QByteArray kComeForward = QByteArrayLiteral("come forward\n");

// A local server's name is a named pipe's on Windows, which stands alone, and a socket's path
// elsewhere.
#ifdef Q_OS_WIN
constexpr bool kServerNameIsPath = false;
#else
constexpr bool kServerNameIsPath = true;
#endif

// Only this user's processes can reach the name: on Windows the pipe's access list says so, and
// elsewhere the runtime folder is the user's own (mode 0700).
QString PrivateFolder() {
  if (!kServerNameIsPath) return QDir::tempPath();
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString ServerName(const QString& privateFolder, const std::filesystem::path& recordsFolder) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::weakly_canonical(recordsFolder, error);
  if (error) folder = recordsFolder;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(QDir::homePath().toUtf8());
  hash.addData(QByteArrayLiteral("\n"));
  hash.addData(QString::fromStdU16String(folder.u16string()).toUtf8());
  const QString key = QStringLiteral("kavos-client-") + hash.result().toHex().left(24);
  if (!kServerNameIsPath) return key;
  return privateFolder + QLatin1Char('/') + key;
}

// True when a running copy listens on `name`: it has been asked to come forward. The request
// is the connection itself, so it counts even when the running copy is too busy to take it at
// once (an exchange with the device holds its thread for seconds).
bool AskRunningCopy(const QString& name) {
  return KnockAt(name, kComeForward, kWaitMilliseconds, LetRunningCopyComeForward);
}

}  // namespace

std::unique_ptr<SingleWindow> SingleWindow::Claim(const std::filesystem::path& recordsFolder) {
  const QString folder = PrivateFolder();
  const QString name = ServerName(folder, recordsFolder);
  QLockFile lock(folder + QLatin1Char('/') + QFileInfo(name).fileName() + QStringLiteral(".lock"));
  const bool locked = lock.tryLock(kWaitMilliseconds);
  if (AskRunningCopy(name)) return nullptr;
  std::unique_ptr<SingleWindow> claim(new SingleWindow());
  if (locked) claim->Listen(name);
  return claim;
}

SingleWindow::SingleWindow() = default;
SingleWindow::~SingleWindow() = default;

void SingleWindow::Listen(const QString& name) {
  listener_ = LocalListener::Listen(name);
  if (listener_)
    connect(listener_.get(), &LocalListener::Knocked, this, &SingleWindow::ComeForward);
}

}  // namespace kavos

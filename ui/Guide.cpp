#include "ui/Guide.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>

// Registers the resource, which lives in a static library: the call keeps the linker from
// leaving it out. Q_INIT_RESOURCE must be used outside a namespace.
static void RegisterGuideResource() { Q_INIT_RESOURCE(guide); }

namespace kavos {
namespace {

const QString kResource = QStringLiteral(":/guide/navod.html");

std::runtime_error GuideError(const QString& what, const QString& file) {
  return std::runtime_error(
      (what + QStringLiteral(": ") + QDir::toNativeSeparators(file)).toStdString());
}

bool HoldsPage(const QString& file, const QByteArray& page) {
  QFile existing(file);
  return existing.open(QIODevice::ReadOnly) && existing.size() == page.size() &&
         existing.readAll() == page;
}

}  // namespace

bool OpenInDesktopViewer(const QUrl& url) { return QDesktopServices::openUrl(url); }

QByteArray GuidePage() {
  RegisterGuideResource();
  QFile page(kResource);
  if (!page.open(QIODevice::ReadOnly)) return {};
  return page.readAll();
}

QString GuideFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
         QStringLiteral("/kavos-client/navod.html");
}

// The page goes in whole or not at all (QSaveFile), so a viewer never reads half of it.
void OpenGuide(const QString& file, const UrlOpener& open) {
  const QByteArray page = GuidePage();
  if (!HoldsPage(file, page)) {
    QSaveFile saved(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !saved.open(QIODevice::WriteOnly) ||
        saved.write(page) != page.size() || !saved.commit()) {
      throw GuideError(QStringLiteral("Návod nelze uložit"), file);
    }
  }
  if (!open(QUrl::fromLocalFile(file)))
    throw GuideError(QStringLiteral("Návod nelze otevřít"), file);
}

}  // namespace kavos

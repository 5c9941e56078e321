#include "ui/TaskbarProgressDbus.h"

#include <QDBusMessage>

namespace kavos {
namespace {

const QString kPath = QStringLiteral("/com/canonical/unity/launcherentry/kavos_client");
const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
// The installed desktop entry (packaging/kavos-client.desktop), by which docks know the window.
const QString kApplication = QStringLiteral("application://kavos-client.desktop");
const QString kProgress = QStringLiteral("progress");
const QString kProgressVisible = QStringLiteral("progress-visible");
const QString kUrgent = QStringLiteral("urgent");

}  // namespace

void LauncherEntryProgress::Show(double share) {
  Send({{kProgress, share}, {kProgressVisible, true}, {kUrgent, false}});
}

void LauncherEntryProgress::Failed(bool unattended) {
  Send({{kProgressVisible, false}, {kUrgent, unattended}});
}

void LauncherEntryProgress::Clear() { Send({{kProgressVisible, false}, {kUrgent, false}}); }

std::unique_ptr<TaskbarProgress> MakeTaskbarProgress(QWidget* /*window*/) {
  return std::make_unique<LauncherEntryProgress>(QDBusConnection::sessionBus());
}

void LauncherEntryProgress::Send(const QVariantMap& properties) {
  QVariantMap changed;
  for (auto property = properties.begin(); property != properties.end(); ++property) {
    if (sent_.value(property.key()) != property.value()) changed.insert(property.key(), *property);
  }
  if (changed.isEmpty()) return;
  QDBusMessage update = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Update"));
  update << kApplication << changed;
  if (bus_.send(update)) sent_.insert(changed);
}

}  // namespace kavos

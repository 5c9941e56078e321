// A session bus of the test's own: dbus-daemon on a socket in a folder of its own, for as long
// as the object lives, so a test speaks D-Bus without the desktop's bus (which a test machine
// may not have) and sees every message on it. Not on Windows, which has no D-Bus.
#pragma once

#ifndef _WIN32
#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <filesystem>

#include "support/TempDir.h"

namespace kavos::test {

class PrivateSessionBus {
 public:
  static bool DaemonInstalled() { return std::filesystem::exists(kDaemon); }

  // Starts the daemon; false, with the reason in `error`, when it does not listen.
  bool Start(std::string& error) {
    address_ = "unix:path=" + QString::fromStdString((dir_ / "bus").string());
    daemon_.start(
        QString::fromStdString(kDaemon.string()),
        {"--session", "--nofork", "--nopidfile", "--address=" + address_, "--print-address"});
    // It prints its address once it listens.
    if (daemon_.waitForReadyRead(10000)) return true;
    error = daemon_.readAllStandardError().toStdString();
    return false;
  }

  // A connection of its own to the bus, under `name`; each one is closed at the end.
  QDBusConnection Connect(const QString& name) {
    names_.append(name);
    return QDBusConnection::connectToBus(address_, name);
  }

  ~PrivateSessionBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(10000);
  }

 private:
  static inline const std::filesystem::path kDaemon = "/usr/bin/dbus-daemon";

  TempDir dir_;
  QString address_;
  QProcess daemon_;
  QStringList names_;
};

}  // namespace kavos::test
#endif

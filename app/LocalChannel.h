// The channel by which a later start reaches the running window: a socket file of the local
// domain on POSIX systems, spoken with the system's own calls so that the window loads no
// network module (and what that drags in) at start; a named pipe through Qt's local server on
// Windows. Only the user's own processes can reach it (SingleWindow.cpp chooses where).
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace kavos {

class LocalListener : public QObject {
  Q_OBJECT

 public:
  // Listens on `name`, replacing what a killed copy left there. Null when it cannot.
  static std::unique_ptr<LocalListener> Listen(const QString& name);
  ~LocalListener() override = default;

 signals:
  // A later start connected: the connection itself is its request.
  void Knocked();

 protected:
  LocalListener() = default;
};

// Connects to the listener on `name`, waiting up to `milliseconds`, runs `connected`, and
// sends `request`. True when a listener took the connection.
bool KnockAt(const QString& name, const QByteArray& request, int milliseconds,
             const std::function<void()>& connected);

}  // namespace kavos

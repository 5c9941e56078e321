/*
 * Carries the knock over a named pipe with Qt's local socket classes. The listener announces each
 * connection and never reads what is sent; the knocking side counts itself heard once connected.
 */
#include <QLocalServer>
#include <QLocalSocket>

#include "app/LocalChannel.h"

namespace kavos {
namespace {

class PipeListener : public LocalListener {
 public:
  PipeListener() {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
      // One signal may find several connections waiting, so the queue is emptied each time.
      while (QLocalSocket* socket = server_.nextPendingConnection()) {
        socket->deleteLater();  // the connection itself is the request
        emit Knocked();
      }
    });
  }

  bool Listen(const QString& name) {
    // The pipe's access list admits the user alone.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    return server_.listen(name);
  }

 private:
  QLocalServer server_;
};

}  // namespace

std::unique_ptr<LocalListener> LocalListener::Listen(const QString& name) {
  auto listener = std::make_unique<PipeListener>();
  if (!listener->Listen(name)) return nullptr;
  return listener;
}

bool KnockAt(const QString& name, const QByteArray& request, int milliseconds,
             const std::function<void()>& connected) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(milliseconds)) return false;
  connected();
  socket.write(request);
  // write may only buffer, so this sends the request before the socket goes. Both waits have the
  // full limit, so together they can take twice `milliseconds`.
  socket.waitForBytesWritten(milliseconds);
  socket.disconnectFromServer();
  return true;
}

}  // namespace kavos

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <cstring>
#include <optional>

#include "app/LocalChannel.h"

namespace kavos {
namespace {

// The socket file's address; none when its path does not fit one.
std::optional<sockaddr_un> AddressOf(const QString& name) {
  const QByteArray path = QFile::encodeName(name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) {
    return std::nullopt;
  }
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  return address;
}

class SocketFileListener : public LocalListener {
 public:
  SocketFileListener(int socket, QByteArray path)
      : socket_(socket), path_(std::move(path)), notifier_(socket, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] {
      // Every start waiting is taken; each connection is closed at once, its request made.
      for (int peer; (peer = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        close(peer);
        emit Knocked();
      }
    });
  }

  ~SocketFileListener() override {
    notifier_.setEnabled(false);
    close(socket_);
    unlink(path_.constData());
  }

 private:
  int socket_;
  QByteArray path_;
  QSocketNotifier notifier_;
};

}  // namespace

std::unique_ptr<LocalListener> LocalListener::Listen(const QString& name) {
  const std::optional<sockaddr_un> address = AddressOf(name);
  if (!address) return nullptr;
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket < 0) return nullptr;
  // Nobody answered on the name: what stands there was left by a copy that was killed.
  unlink(address->sun_path);
  // The file is the user's alone. The runtime folder already is (mode 0700), so nobody else
  // reaches it in between; the process-wide umask, which other threads' files would take too,
  // stays as it is.
  const bool bound =
      bind(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
      chmod(address->sun_path, S_IRUSR | S_IWUSR) == 0;
  if (!bound || listen(socket, SOMAXCONN) != 0) {
    close(socket);
    return nullptr;
  }
  return std::make_unique<SocketFileListener>(socket, QByteArray(address->sun_path));
}

bool KnockAt(const QString& name, const QByteArray& request, int milliseconds,
             const std::function<void()>& connected) {
  const std::optional<sockaddr_un> address = AddressOf(name);
  if (!address) return false;
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  // A connect to a listener whose queue is full waits this long at most, and so does the write.
  const timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  const bool reached =
      connect(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
  if (reached) {
    connected();
    send(socket, request.constData(), static_cast<std::size_t>(request.size()), MSG_NOSIGNAL);
  }
  close(socket);
  return reached;
}

}  // namespace kavos

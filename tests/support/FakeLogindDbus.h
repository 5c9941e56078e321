// A fake of systemd-logind's Manager on a test's own bus, for the system kept awake during a
// download: its Inhibit records each call and hands over the write end of a pipe of its own,
// whose read end sees the lock let go once every copy of that end is closed.
#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kavos::test {

class FakeLogind : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

 public:
  struct Call {
    QString what, who, why, mode;
    int readEnd;
  };
  ~FakeLogind() override {
    for (const Call& call : calls_) ::close(call.readEnd);
  }
  std::vector<Call> Calls() {
    const std::lock_guard lock(mutex_);
    return calls_;
  }
  // Whether a lock handed over is still held by someone.
  bool Held() {
    const std::lock_guard lock(mutex_);
    for (const Call& call : calls_) {
      pollfd end{call.readEnd, POLLIN, 0};
      if (::poll(&end, 1, 0) == 0) return true;  // no hang-up: a write end is still open
    }
    return false;
  }

 public slots:
  QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                  const QString& mode) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    {
      const std::lock_guard lock(mutex_);
      calls_.push_back({what, who, why, mode, ends[0]});
    }
    QDBusUnixFileDescriptor handed(ends[1]);  // a copy goes out with the reply
    ::close(ends[1]);
    return handed;
  }

 private:
  std::mutex mutex_;
  std::vector<Call> calls_;
};

}  // namespace kavos::test

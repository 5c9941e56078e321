// One window per records folder: a second start of the program for the same inici.ini and
// downloaded.txt (the same user, the same folder) brings the running window forward and ends,
// so two windows never share one register. Copies with other records folders run side by side.
//
// The running window listens on a local socket (a named pipe on Windows, a socket file in the
// user's runtime folder elsewhere) whose name is drawn from the user and the records folder.
// A start that reaches it has asked it to come forward by connecting. A start that does not takes
// the name over, a socket file that a killed copy left included. A lock file held only while the
// name is checked and taken keeps two starts at the same moment apart; a lock whose process is gone
// counts as free, so neither the lock nor the socket outlives a crash.
#pragma once

#include <QObject>
#include <filesystem>
#include <memory>

namespace kavos {

class LocalListener;

class SingleWindow : public QObject {
  Q_OBJECT

 public:
  ~SingleWindow() override;

  // Claims the window of `recordsFolder` for this process. Returns null when a running copy
  // holds it and has been asked to come forward: this start should end. When no socket can be
  // opened, the claim is returned all the same (the window opens, unguarded).
  static std::unique_ptr<SingleWindow> Claim(const std::filesystem::path& recordsFolder);

  // For tests alone: whether this process listens for later starts.
  bool ListeningForTests() const { return listener_ != nullptr; }

 signals:
  // A later start asked the window to come forward.
  void ComeForward();

 private:
  SingleWindow();
  void Listen(const QString& name);

  std::unique_ptr<LocalListener> listener_;
};

// Lets the process that is asked to come forward take the foreground (Windows gives it only to
// the process the user just started); elsewhere nothing is needed.
void LetRunningCopyComeForward();

}  // namespace kavos

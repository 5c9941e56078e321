// Shows the number of the last packet taken on the packet label. A download
// takes packets far faster than anyone can read them, and repainting the label
// for each one cost more than the packet itself on a fast link; so the label is
// brought up to date at most every few tens of milliseconds, and at once when
// the run ends (Flush), so it always ends showing the last packet taken.
#pragma once

#include <QLabel>
#include <QTimer>

namespace kavos {

class PacketLabel : public QObject {
  Q_OBJECT

 public:
  explicit PacketLabel(QLabel* label) : QObject(label), label_(label) {
    timer_.setSingleShot(true);
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &PacketLabel::Flush);
  }

  void Show(int packet) {
    pending_ = packet;
    if (!timer_.isActive()) {
      Flush();
      timer_.start();
    }
  }

  void Flush() {
    if (pending_ < 0) return;
    label_->setText(QStringLiteral("packet:%1").arg(pending_));
    pending_ = -1;
  }

 private:
  QLabel* label_;
  QTimer timer_;
  int pending_ = -1;  // a number not yet on the label
};

}  // namespace kavos

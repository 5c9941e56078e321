// The packet label: "packet:N", the number of the last packet taken. A download
// takes packets far faster than anyone can read them, so the label is brought
// up to date at most every few tens of milliseconds, and at once when the run
// ends (Flush), so it always ends showing the last packet taken.
//
// Each change must still cost little: the label is sized once for the widest
// number, so a new number never lays out its panel again, and it fills its own
// background, so repainting it never repaints the panel behind it. (The window
// paces the repaints themselves: FramePacer.h.)
#pragma once

#include <QLabel>
#include <QTimer>

namespace kavos {

class PacketLabel : public QLabel {
  Q_OBJECT

 public:
  // Shows packet 0.
  explicit PacketLabel(QWidget* parent = nullptr);

  // The packet just taken: on the label at once when the label has not
  // changed for a while, else when the while is over.
  void Show(int packet);
  // Puts the packet last taken on the label now.
  void Flush();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void FixSize();

  QTimer timer_;
  int pending_ = -1;  // a number not yet on the label
};

}  // namespace kavos

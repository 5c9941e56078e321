// The packet label: "packet:N", the number of the last packet taken. It changes
// with every packet of a download, hundreds of times a second, so a change must
// cost little: the label is sized once for the widest number, so a new number
// never lays out its panel again, and it fills its own background, so repainting
// it never repaints the panel behind it. (The window paces the repaints
// themselves: FramePacer.h.)
#pragma once

#include <QLabel>

namespace kavos {

class PacketLabel : public QLabel {
  Q_OBJECT

 public:
  // Shows packet 0.
  explicit PacketLabel(QWidget* parent = nullptr);

  // Shows `packet` at once: text() and a screen reader have it immediately.
  void Show(int packet) { setText(QStringLiteral("packet:%1").arg(packet)); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void FixSize();
};

}  // namespace kavos

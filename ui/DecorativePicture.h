// A picture that only decorates: it takes no focus, and a screen reader is
// told it is of no significance (unnamed blank space, a filler on Linux), so it skips it instead
// of announcing an unnamed graphic.
#pragma once

#include <QLabel>

namespace kavos {

class DecorativePicture : public QLabel {
  Q_OBJECT

 public:
  explicit DecorativePicture(QWidget* parent = nullptr);
};

}  // namespace kavos

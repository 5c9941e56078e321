// A scroll bar that repaints only when what it shows changes. A list that grows
// by an entry every millisecond changes its scroll bar's range all the time, yet
// once the handle has shrunk to its least length the bar looks the same for any
// longer list; QScrollBar repaints itself whole for every change of its range or
// page step all the same, and a tall bar is among the dearest things the window
// paints.
#pragma once

#include <QRect>
#include <QScrollBar>
#include <optional>

namespace kavos {

class SteadyScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What a change of range or steps can change on the screen.
  struct Look {
    QRect handle;
    bool atMinimum;
    bool atMaximum;
    bool empty;  // no range to scroll
    bool operator==(const Look&) const = default;
  };
  Look CurrentLook() const;

  std::optional<Look> painted_;  // the look the whole bar was last painted with
};

}  // namespace kavos

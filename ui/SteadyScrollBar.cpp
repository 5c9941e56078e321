#include "ui/SteadyScrollBar.h"

#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace kavos {

SteadyScrollBar::Look SteadyScrollBar::CurrentLook() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum(), minimum() == maximum()};
}

// A change of range or steps that leaves the painted look as it is asks for no
// repaint; every other change repaints as in QScrollBar.
void SteadyScrollBar::sliderChange(SliderChange change) {
  const bool rangeOrSteps = change == SliderRangeChange || change == SliderStepsChange;
  if (rangeOrSteps && painted_ && *painted_ == CurrentLook()) return;
  QScrollBar::sliderChange(change);
}

// A paint of part of the bar may leave the rest showing an older look, so only
// a paint of the whole bar is taken as what the bar shows.
void SteadyScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if ((QRegion(rect()) - event->region()).isEmpty()) {
    painted_ = CurrentLook();
  } else {
    painted_.reset();
  }
}

}  // namespace kavos

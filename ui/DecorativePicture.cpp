/*
 * Constructing a picture also installs the accessible factory and rules out keyboard focus.
 */
#include "ui/DecorativePicture.h"

#include "ui/Accessibility.h"

namespace kavos {

DecorativePicture::DecorativePicture(QWidget* parent) : QLabel(parent) {
  InstallAccessibleFactory();
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace kavos

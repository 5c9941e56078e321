#include "ui/TrayToolTipText.h"

#include <QTextDocument>

namespace kavos {

QString TrayToolTipText(const QString& plain) {
#ifdef _WIN32
  return plain;
#else
  return Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal);
#endif
}

}  // namespace kavos

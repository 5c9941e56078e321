#include "ui/TrayToolTipText.h"

#include <QTextDocument>

namespace kavos {
namespace {

// Windows draws the tooltip as plain text (TrayToolTipText.h).
#ifdef _WIN32
constexpr bool kToolTipReadsMarkup = false;
#else
constexpr bool kToolTipReadsMarkup = true;
#endif

}  // namespace

QString TrayToolTipText(const QString& plain) {
  if (!kToolTipReadsMarkup) return plain;
  return Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal);
}

}  // namespace kavos

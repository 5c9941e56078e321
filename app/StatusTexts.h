// The words of the window's status line for what an operation reports.
#pragma once

#include <QString>

#include "operations/ReasonWords.h"
#include "operations/Status.h"

namespace kavos {

QString StatusText(const Status& status);

// Why `outcome` failed, and where (operations/ReasonWords.h).
QString ReasonText(const Outcome& outcome, const FailurePlace& place);

}  // namespace kavos

// The words of the window's status line for what an operation reports.
#pragma once

#include <QString>

#include "operations/ReasonWords.h"
#include "operations/Status.h"

namespace kavos {

QString StatusText(const Status& status);

// Why `outcome` failed, and where (operations/ReasonWords.h).
QString ReasonText(const Outcome& outcome, const FailurePlace& place);

// The files an unattended download set aside, each with why (operations/ReasonWords.h).
QString SetAsideText(const std::vector<FileResult>& setAside, const FailurePlace& place);

}  // namespace kavos

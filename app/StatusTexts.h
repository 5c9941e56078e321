// The words of the window's status line for what an operation reports.
#pragma once

#include <QString>

#include "operations/Status.h"

namespace kavos {

QString StatusText(const Status& status);

}  // namespace kavos

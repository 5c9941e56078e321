/*
 * Reduces a report's findings to the worst verdict, relying on Verdict's ascending order.
 */
#include "probe/Report.h"

#include <algorithm>

namespace kavos::probe {

Verdict Report::Worst() const {
  Verdict worst = Verdict::kOk;
  for (const Finding& finding : findings) worst = std::max(worst, finding.verdict);
  return worst;
}

}  // namespace kavos::probe

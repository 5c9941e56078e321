/*
 * Turns the count of unanswered commands into what a time-out means.
 */
#include "operations/ExchangeInStep.h"

namespace kavos {

void ExchangeInStep::Written() {
  ++unanswered_;
  answeredSinceWrite_ = false;
}

bool ExchangeInStep::Answered() {
  if (unanswered_ > 0) --unanswered_;
  answeredSinceWrite_ = true;
  return unanswered_ == 0;
}

ExchangeInStep::TimeOut ExchangeInStep::TimedOut(bool lastWriteAcknowledged) {
  if (!lastWriteAcknowledged) return TimeOut::kOnItsWay;
  // After asking again 2 answers are owed; one comes, leaving 1, which a time-out then writes off.
  if (answeredSinceWrite_ && unanswered_ > 0) {
    unanswered_ = 0;
    return TimeOut::kNotComing;
  }
  return TimeOut::kAskAgain;
}

}  // namespace kavos

// The download's reading of one file's data responses in step with its commands
// (ExchangeInStep.h): responses owed to earlier commands are read and taken before the loop
// acts, and a read that times out is answered as the device's acknowledgement says.
#include "link/Protocol.h"
#include "operations/Engine.h"
#include "operations/ExchangeInStep.h"
#include "operations/PacketAssembler.h"

namespace kavos {

PacketVerdict Engine::NextPacketVerdict(PacketAssembler& file, ExchangeInStep& exchange,
                                        Outcome& outcome, bool& received) {
  // The verdict on the last response while answers were still owed, and whether it came whole.
  PacketVerdict last = PacketVerdict::kAskAgain;
  bool lastWhole = false;
  bool ended = false;  // the file's end came while answers were owed: later ones are not taken
  for (;;) {
    const bool whole = ReceiveData(outcome);
    // A header the client cannot read is a response all the same: the device answered.
    if (whole || outcome.reason == Reason::kUnexpectedAnswer) {
      if (!ended) {
        last = whole ? file.Take(state_.ResponseCode, std::string_view(state_.ReceiveBuffer.data(),
                                                                       state_.ResponseLength))
                     : file.FailedRead();
        lastWhole = whole;
        ended = last == PacketVerdict::kFileEnd;
      }
      // A failure ends the file whatever is still owed; nothing more is written for it.
      if (exchange.Answered() || last == PacketVerdict::kFailed) break;
      continue;
    }
    // The connection failed or was closed: the next write tells.
    if (outcome.reason != Reason::kSilent) {
      received = false;
      return file.FailedRead();
    }
    switch (exchange.TimedOut(connection_.LastWriteAcknowledged())) {
      case ExchangeInStep::TimeOut::kNotComing: received = lastWhole; return last;
      case ExchangeInStep::TimeOut::kOnItsWay:
        if (file.FailedRead() == PacketVerdict::kFailed) {
          received = false;
          return PacketVerdict::kFailed;
        }
        continue;
      case ExchangeInStep::TimeOut::kAskAgain: received = false; return file.FailedRead();
    }
  }
  received = lastWhole;
  return last;
}

}  // namespace kavos

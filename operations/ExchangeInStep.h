// Keeps one file's exchange in step: as many responses read as commands written, so that no
// response is ever taken for the answer to a later command. Pure: the download loop tells it
// what it wrote and what came, and asks it what a read that timed out means.
//
// The device answers every command with one response, and TCP brings each one, however long
// the link drops its frames. So when a read times out:
// - while the device has not yet acknowledged the last command, that command is still on its
//   way: asking again would only queue a second command behind it, and the device, which reads
//   a stream without delimiters, would take the two as one unknown word. The loop writes
//   nothing and reads on; the read still counts against the file's budget.
// - once the device has the command, its answer is late (it went into a dropout) or was never
//   sent (the device dropped the command). The loop asks again ("SS0"), after which two
//   responses may come: the late one and the answer to the asking again. The loop takes each
//   by the packet rules but acts (writes the next command, ends the file) only on the one that
//   answers its last command, so a repeated packet answering "SS0" is the repeat of the late
//   copy, and only it is acknowledged.
// - when a response has come since the last command and the rest owed do not come for a whole
//   read time-out, the device dropped the command before the asking again: its answer is no
//   longer waited for, and the loop acts on the last response. That read is the price of not
//   knowing, and does not count against the budget.
#pragma once

namespace kavos {

class ExchangeInStep {
 public:
  // What a read that timed out means.
  enum class TimeOut {
    kOnItsWay,   // the last command has not reached the device: write nothing; the read counts
    kAskAgain,   // the device has every command and answered none since the last: ask again
                 // ("SS0"); the read counts
    kNotComing,  // the answers still owed will not come: act on the last response; the read
                 // does not count
  };

  // At the start of a file's transfer: its name has been written, and its answer is owed.
  ExchangeInStep() = default;

  // A command has been written.
  void Written();

  // A response has come, whole or with a header the client cannot read. True when it answers
  // the last command written, so the loop acts on it; false while more answers are owed.
  bool Answered();

  // Whether answers to commands written are still to come.
  bool AnswersOwed() const { return unanswered_ > 0; }

  // A read has timed out with nothing of a response; `lastWriteAcknowledged` says whether
  // the device has acknowledged the last command (Connection::LastWriteAcknowledged).
  TimeOut TimedOut(bool lastWriteAcknowledged);

 private:
  int unanswered_ = 1;               // commands written whose answers have not come
  bool answeredSinceWrite_ = false;  // a response came after the last command was written
};

}  // namespace kavos

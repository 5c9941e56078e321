/*
 * Plays one recorded connection to a live client over an asynchronous socket. Advance walks the
 * recorded steps, gathering responses in outgoing_ and matching requests against input_, and stops
 * when it must wait for the client or for a write. OnRead and the write handler call it again, and
 * next_ remembers where to resume. A client that strays from the recording goes through Depart,
 * and endings meet in Finish. The state has no lock, so the handlers of one session must not run
 * at the same time.
 */
#include "emulator/ReplaySession.h"

#include "asio/write.hpp"
#include "common/SystemText.h"
#include "link/TraceText.h"

namespace kavos::emulator {
namespace {

std::string Quoted(std::string_view bytes) { return "\"" + TraceEscaped(bytes) + "\""; }

std::string AtLine(int line) { return "line " + std::to_string(line); }

}  // namespace

ReplaySession::ReplaySession(asio::ip::tcp::socket socket, int number,
                             const RecordedConnection* recorded, Log& log,
                             std::function<void()> onEnd)
    : socket_(std::move(socket)),
      number_(number),
      recorded_(recorded),
      log_(log),
      onEnd_(std::move(onEnd)) {}

void ReplaySession::Start() {
  // A session may end within Start (a connection the recording lacks, one recorded as closed
  // at once), and its end lets the server drop it: it lives until Start returns.
  const auto self = shared_from_this();
  // Without a recorded connection the session must end before Read, because OnRead and Advance use
  // recorded_ unchecked.
  if (recorded_ == nullptr) {
    Depart("it opens a connection more than the recording has");
    return;
  }
  log_.Exchange(Name() + " connected: replaying the connection of " + AtLine(recorded_->line));
  // Reading starts first and goes on during writes, so a client that leaves is noticed even while
  // a response is on its way.
  Read();
  Advance();
}

void ReplaySession::Read() {
  socket_.async_read_some(
      asio::buffer(chunk_),
      [self = shared_from_this()](const asio::error_code& error, std::size_t size) {
        self->OnRead(error, size);
      });
}

void ReplaySession::OnRead(const asio::error_code& error, std::size_t size) {
  // Closing the socket completes a pending read with an error; that late call must not log a
  // second ending.
  if (closed_) return;
  if (!error) {
    input_.append(chunk_.data(), size);
    Advance();
    if (!closed_) Read();
    return;
  }
  const auto& steps = recorded_->steps;
  // The end of the client's stream is a departure only while a request is still due, including one
  // that has arrived in part. At any other step it is an ordinary close.
  if (next_ < steps.size() && steps[next_].kind == RecordedStep::Kind::kRequest) {
    Depart("it closes the connection where the recording has it write " +
           Quoted(steps[next_].bytes) + " (" + AtLine(steps[next_].line) + ")");
    return;
  }
  Finish(error == asio::error::eof ? "closed by the client" : "closed: " + SystemText(error));
}

void ReplaySession::Advance() {
  using Kind = RecordedStep::Kind;
  const auto& steps = recorded_->steps;
  // Stopping while a write is under way also protects outgoing_, which must not grow while asio
  // still reads from it.
  while (!closed_ && !writing_ && next_ < steps.size()) {
    const RecordedStep& step = steps[next_];
    switch (step.kind) {
      case Kind::kResponse:
        log_.Exchange(Name() + " < " + Quoted(step.bytes.substr(0, 8)) + " (" + AtLine(step.line) +
                      ")");
        outgoing_ += step.bytes;
        break;
      case Kind::kSilence: break;  // nothing goes out: the client's read times out
      case Kind::kDeviceClose: closeAfterWrite_ = true; break;
      case Kind::kClientClose:
        if (!input_.empty()) {
          Depart("it writes " + Quoted(input_) + " where the recording has it close (" +
                 AtLine(step.line) + ")");
        }
        // The step is not passed: once the responses are out, Advance comes back to it and the
        // session waits for the client to close. After a departure this call does nothing.
        SendOutgoing();
        return;
      case Kind::kRequest:
        // Responses gathered so far must leave before the client can be expected to write again.
        // The write handler returns to this same step with outgoing_ empty, and only then is the
        // request matched.
        if (!outgoing_.empty()) {
          SendOutgoing();
          return;
        }
        if (!TakeRequest(step)) return;
        break;
    }
    ++next_;
    if (closeAfterWrite_) break;
  }
  if (!closed_ && next_ >= steps.size() && !input_.empty()) {
    Depart("it writes " + Quoted(input_) + " after the recording's end");
  }
  if (!closed_ && !writing_) SendOutgoing();
}

bool ReplaySession::TakeRequest(const RecordedStep& request) {
  const std::string& wanted = request.bytes;
  const std::size_t common = std::min(input_.size(), wanted.size());
  // Only the part both texts have is compared, so a wrong byte is noticed before the whole request
  // is in. If "SS_NS" is wanted, "SS" waits for more, "DL" departs at once, and "SS_NSab" is taken
  // with "ab" left over for the next request.
  if (input_.compare(0, common, wanted, 0, common) != 0) {
    Depart("it writes " + Quoted(input_) + " where the recording has " + Quoted(wanted) + " (" +
           AtLine(request.line) + ")");
    return false;
  }
  if (input_.size() < wanted.size()) return false;  // the rest is on its way
  input_.erase(0, wanted.size());
  log_.Exchange(Name() + " > " + Quoted(wanted) + " (" + AtLine(request.line) + ")");
  return true;
}

// Sends the responses due, then goes on; closes instead once they are out when the recording
// has the device close there.
void ReplaySession::SendOutgoing() {
  if (closed_ || writing_) return;
  if (outgoing_.empty()) {
    if (closeAfterWrite_) Finish("closed, as the recording has it");
    return;
  }
  writing_ = true;
  // asio::buffer refers to the string without copying it, so outgoing_ stays untouched until the
  // handler clears it. The captured pointer keeps the session, and with it the string, alive until
  // then.
  asio::async_write(socket_, asio::buffer(outgoing_),
                    [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                      self->writing_ = false;
                      self->outgoing_.clear();
                      if (self->closed_) return;
                      if (error) {
                        self->Finish("closed: " + SystemText(error));
                      } else if (self->closeAfterWrite_) {
                        self->Finish("closed, as the recording has it");
                      } else {
                        self->Advance();
                      }
                    });
}

// The reason is a warning and so appears in any log, while the closing line from Finish shows only
// in a verbose one.
void ReplaySession::Depart(const std::string& what) {
  log_.Warning(Name() + " the client departs from the recording: " + what);
  Finish("closed: the client departed from the recording");
}

void ReplaySession::Finish(const std::string& why) {
  if (closed_) return;
  // Set before anything else, so that a repeated call returns early and pending handlers stop when
  // they run.
  closed_ = true;
  log_.Exchange(Name() + " " + why);
  asio::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  // Emptying onEnd_ first means it runs at most once and lets go of whatever it captured. The
  // local copy stays valid while it runs, even if the callback drops the session.
  if (auto onEnd = std::exchange(onEnd_, nullptr)) onEnd();
}

}  // namespace kavos::emulator

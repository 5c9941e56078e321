/*
 * Runs one client connection as the device would, answering list, download, delete and test
 * commands from a folder. Received bytes gather in input_, and phase_ decides whether they are
 * read as a command, as a file name, or left waiting while a response is under way. A command or
 * name leads to Respond, then Transmit and the socket writes, and Continue afterwards takes up
 * whatever arrived meanwhile. Pending handlers hold a shared pointer to the session, so it must be
 * owned by one before Start. The state has no lock, so the handlers must run one at a time.
 */
#include "emulator/FolderSession.h"

#include "asio/write.hpp"
#include "common/SystemText.h"
#include "link/DeviceText.h"
#include "link/ImmediateAcknowledgement.h"
#include "link/Protocol.h"

namespace kavos::emulator {
namespace {

// Every word the client may send where a command is expected.
constexpr std::string_view kCommands[] = {
    kListFirst, kListNext, kDownloadAnnounce, kPacketTaken, kPacketFailed, kDeleteAnnounce, kTest};

// How the bytes received so far stand against the command words.
struct Match {
  std::string_view word;  // the complete command at the start, if any
  bool partial = false;   // the bytes are the start of a word: wait for more
};

// A complete word wins even with more bytes behind it: "SS1NS" gives "SS1" and leaves "NS" to the
// caller, while "SS" alone is partial. Empty input would count as partial, so callers test for it
// first.
Match MatchCommand(std::string_view input) {
  for (std::string_view word : kCommands) {
    if (input.starts_with(word)) return {word, false};
    if (word.starts_with(input)) return {{}, true};
  }
  return {};
}

std::string Header(uint16_t length, uint16_t code) {
  char header[kHeaderSize];
  return std::string(FormatHeader(length, code, header));
}

// The response as the log shows it.
std::string Describe(uint16_t code, const std::string& payload) {
  // Codes below kCodeContinue are packet numbers; their payload is file data, so the log gets its
  // size and not its bytes.
  if (code < kCodeContinue)
    return "packet " + std::to_string(code) + ", " + std::to_string(payload.size()) + " bytes";
  std::string text = std::to_string(code);
  if (!payload.empty()) text += " \"" + ReadableText(payload) + "\"";
  return text;
}

}  // namespace

// The timers take their executor from socket_, not from the moved-from parameter, so socket_ must
// be declared before them in the class.
FolderSession::FolderSession(asio::ip::tcp::socket socket, int number, FolderSessionContext context,
                             std::function<void()> onEnd)
    : socket_(std::move(socket)),
      number_(number),
      context_(context),
      onEnd_(std::move(onEnd)),
      quietTimer_(socket_.get_executor()),
      delayTimer_(socket_.get_executor()),
      idleTimer_(socket_.get_executor()) {}

void FolderSession::Start() {
  asio::error_code error;
  // If the client has already gone, only the address is missing from the log line; the first read
  // then ends the session.
  const auto peer = socket_.remote_endpoint(error);
  context_.log.Exchange(
      "#" + std::to_string(number_) + " connected" +
      (error ? std::string()
             : " from " + peer.address().to_string() + ":" + std::to_string(peer.port())));
  RestartIdleTimer();
  Read();
}

// ---------------------------------------------------------------- reading

void FolderSession::Read() {
  // One read runs at a time, because chunk_ is reused: OnRead copies its bytes to input_ before it
  // starts the next.
  socket_.async_read_some(
      asio::buffer(chunk_),
      [self = shared_from_this()](const asio::error_code& error, std::size_t size) {
        self->OnRead(error, size);
      });
}

void FolderSession::OnRead(const asio::error_code& error, std::size_t size) {
  // Finish closes the socket, which makes the pending read complete with an error; that late call
  // ends here.
  if (phase_ == Phase::kClosed) return;
  if (error) {
    Finish(error == asio::error::eof ? "closed by the client" : "closed: " + SystemText(error));
    return;
  }
  input_.append(chunk_.data(), size);
  // Reading goes on in every open phase, so a client that disconnects during a delay or a write is
  // noticed at once.
  if (phase_ == Phase::kCommand) {
    RestartIdleTimer();
    TakeCommands();
  } else if (phase_ == Phase::kName) {
    RestartIdleTimer();
    StartQuietTimer();
    AcknowledgeNamePieces();
  }
  // While responding the bytes just wait in input_ until Continue.
  if (phase_ != Phase::kClosed) Read();
}

void FolderSession::Continue() {
  if (phase_ == Phase::kCommand) {
    RestartIdleTimer();
    TakeCommands();
  } else if (phase_ == Phase::kName) {
    RestartIdleTimer();
    AcknowledgeNamePieces();
    // Bytes of the name may have come in while the go-ahead was being sent. With none yet, the gap
    // is first timed from the piece that OnRead receives.
    if (!input_.empty()) StartQuietTimer();
  }
}

void FolderSession::TakeCommands() {
  // Handle normally leaves this phase for kResponding, which stops the loop, and later commands
  // stay in input_ for Continue. After a silent fault the phase can be kCommand again on return,
  // and the loop goes on.
  while (phase_ == Phase::kCommand && !input_.empty()) {
    const Match match = MatchCommand(input_);
    // No quiet timer here: a half-received word waits for its remaining bytes until the idle limit
    // ends the session.
    if (match.partial) return;
    if (match.word.empty()) {
      // Not a command: answered once the bytes stop coming, as one refusal.
      StartQuietTimer();
      return;
    }
    // The view points into the constant kCommands and not into input_, so it outlives the erase.
    const std::string_view word = match.word;
    input_.erase(0, word.size());
    Handle(word);
  }
}

// The deadline is compared with the clock when the timer fires: a restart
// may have moved it after this wait had already completed.
void FolderSession::StartQuietTimer() {
  // Setting a new expiry cancels the wait before it, whose handler then returns on its error.
  quietTimer_.expires_after(context_.nameGap);
  quietTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
    if (error || self->phase_ == Phase::kClosed) return;
    if (self->quietTimer_.expiry() > asio::steady_timer::clock_type::now()) return;
    self->OnQuiet();
  });
}

void FolderSession::OnQuiet() {
  // A name has no end mark, so all bytes received before the pause are taken as one name.
  if (phase_ == Phase::kName && !input_.empty()) {
    const std::string name = std::exchange(input_, {});
    HandleName(name);
  } else if (phase_ == Phase::kCommand && !input_.empty()) {
    const Match match = MatchCommand(input_);
    if (match.partial || !match.word.empty()) return;
    // The log shows the bytes in readable form, while the reply quotes them as they were received.
    command_ = "\"" + ReadableText(input_) + "\"";
    const std::string unknown = std::exchange(input_, {});
    Respond({kCodeError, DeviceText("Neznámý příkaz \"") + unknown + "\""},
            PickFault(ResponseKind::kOther), Phase::kCommand);
  }
}

// A sender that writes a name in several pieces holds each piece back (Nagle) until the one
// before is acknowledged; acknowledging at once lets the pieces follow within the name gap.
void FolderSession::AcknowledgeNamePieces() { RearmAcknowledgeAtOnce(socket_); }

void FolderSession::RestartIdleTimer() {
  idleTimer_.expires_after(kIdleLimit);
  idleTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
    // While a response is under way the client is not expected to send, so silence does not count;
    // Continue starts a new limit afterwards.
    if (error || self->phase_ == Phase::kClosed || self->phase_ == Phase::kResponding) return;
    if (self->idleTimer_.expiry() > asio::steady_timer::clock_type::now()) return;
    self->Finish("closed: nothing received for " + std::to_string(kIdleLimit.count()) + " s");
  });
}

// ---------------------------------------------------------------- commands

void FolderSession::Handle(std::string_view command) {
  command_ = std::string(command);
  if (command == kTest) {
    const std::size_t files = context_.folder.Entries(/*quiet=*/true).size();
    Respond({kCodeContinue, DeviceText("KAVOS emulator, " + std::to_string(files) + " souborů")},
            PickFault(ResponseKind::kOther), Phase::kCommand);
  } else if (command == kListFirst) {
    // The empty response is not used: Announce answers this command with the first entry of a new
    // listing.
    Announce(command, {}, Phase::kCommand);
  } else if (command == kListNext) {
    if (!listing_) {
      Respond({kCodeError, DeviceText("NS_NEXT bez NS_ALL")}, PickFault(ResponseKind::kOther),
              Phase::kCommand);
    } else {
      SendEntry(PickFault(ResponseKind::kOther));
    }
  } else if (command == kDownloadAnnounce || command == kDeleteAnnounce) {
    // A new announcement ends the running download even if it is then refused, so a later "SS1" or
    // "SS0" is answered with an error.
    transfer_.reset();
    nameFor_ = command == kDownloadAnnounce ? NameFor::kDownload : NameFor::kDelete;
    // Once the go-ahead is out, incoming bytes are a file name, even if they spell a command.
    Announce(command, {kCodeContinue, ""}, Phase::kName);
  } else if (!transfer_) {  // "SS1" or "SS0" outside a download
    Respond({kCodeError, DeviceText("Žádné stahování neprobíhá")}, PickFault(ResponseKind::kOther),
            Phase::kCommand);
  } else if (command == kPacketTaken) {
    // The client has the current packet and wants the next. With 3 packets, the "SS1" after packet
    // 3 moves current to 4, which stands for the end of the file; it stays there however many more
    // arrive.
    Transfer& transfer = *transfer_;
    if (transfer.repeat) {
      transfer.repeat = false;  // the duplicate; the next "SS1" goes on
    } else if (transfer.current <= transfer.packets) {
      ++transfer.current;
    }
    SendCurrentPacket();
  } else {  // "SS0": the last data response again
    SendCurrentPacket();
  }
}

void FolderSession::Announce(std::string_view command, Response response, Phase next) {
  // Drawn before the fixed refusal is looked up, so a refused command uses up its random draw like
  // a served one.
  Fault fault = PickFault(ResponseKind::kAnnounce);
  std::optional<std::string> refusal = context_.faults.Refusal(command);
  if (!refusal && fault == Fault::kRefuse) {
    refusal = "Příkaz odmítnut (náhodná porucha)";
  } else if (fault == Fault::kRefuse) {
    fault = Fault::kNone;  // the fixed refusal stands, and is no random fault
  }
  if (refusal) {
    // The next phase is kCommand and not the caller's, since no name follows a refusal. A drawn
    // kClose still applies and replaces the refusal text.
    Respond({kCodeError, DeviceText(*refusal)}, fault, Phase::kCommand);
    return;
  }
  if (command == kListFirst) {
    // The listing is a snapshot: files added or deleted afterwards do not change what "NS_NEXT"
    // returns until the next "NS_ALL".
    listing_ = context_.folder.Entries();
    nextEntry_ = 0;
    SendEntry(fault);
  } else {
    Respond(std::move(response), fault, next);
  }
}

void FolderSession::SendEntry(Fault fault) {
  // Needs listing_ to be set. The index moves on as the entry is composed, as no command asks for
  // the same entry again.
  if (nextEntry_ < listing_->size()) {
    Respond({kCodeContinue, (*listing_)[nextEntry_++]}, fault, Phase::kCommand);
  } else if (const std::size_t size = context_.faults.Settings().endlessList; size > 0) {
    // The 4 is the length of ".txt": a setting of 20 gives 16 letters and the extension.
    // nextEntry_ stays put, so each further "NS_NEXT" comes back here.
    Respond({kCodeContinue, std::string(size - 4, 'e') + ".txt"}, fault, Phase::kCommand);
  } else {
    Respond({kCodeEnd, ""}, fault, Phase::kCommand);
  }
}

void FolderSession::HandleName(const std::string& name) {
  command_ = "name \"" + ReadableText(name) + "\"";
  if (nameFor_ == NameFor::kDelete) {
    std::optional<std::string> reason = context_.folder.Remove(name);
    Respond(reason ? Response{kCodeError, DeviceText(*reason)} : Response{kCodeEnd, ""},
            PickFault(ResponseKind::kOther), Phase::kCommand);
    return;
  }
  Transfer transfer;
  std::optional<std::string> reason = context_.folder.Read(name, transfer.bytes);
  const std::size_t packetSize = context_.packetSize;
  // Rounds up: with packets of 1024 bytes, 2500 bytes give 3523 / 1024 = 3 packets, 2048 give 2
  // and an empty file gives 0.
  const std::size_t packets = (transfer.bytes.size() + packetSize - 1) / packetSize;
  // The packet number travels in the response's code field, so it must stay within the range kept
  // for packets. A failed read keeps its own reason.
  if (!reason && packets > static_cast<std::size_t>(kLastPacketNumber)) {
    reason = "Soubor \"" + ReadableText(name) + "\" je příliš velký";
  }
  if (reason) {
    Respond({kCodeError, DeviceText(*reason)}, PickFault(ResponseKind::kOther), Phase::kCommand);
    return;
  }
  transfer.packets = static_cast<int>(packets);
  const FaultSettings& faults = context_.faults.Settings();
  // In this order they take turns when several are set on one packet.
  for (auto [packet, fault] : {std::pair{faults.silentPacket, Fault::kSilent},
                               std::pair{faults.malformedPacket, Fault::kMalformed},
                               std::pair{faults.oversizedPacket, Fault::kOversized},
                               std::pair{faults.duplicatePacket, Fault::kDuplicate}}) {
    // A number past the last packet is dropped, as that packet is never sent. The list belongs to
    // the transfer, so a new download starts with all its faults again.
    if (packet > 0 && packet <= transfer.packets) transfer.due.emplace_back(packet, fault);
  }
  // Stored only now, so a name that could not be served leaves no download for "SS1" to continue.
  transfer_ = std::move(transfer);
  SendCurrentPacket();  // packet 1, or at once the end of an empty file
}

void FolderSession::SendCurrentPacket() {
  Transfer& transfer = *transfer_;
  if (transfer.current > transfer.packets) {
    // transfer_ is kept after the end, so an "SS0" can fetch the end of the file again.
    Respond({kCodeEnd, ""}, PickFault(ResponseKind::kFileEnd), Phase::kCommand);
    return;
  }
  Fault fixed = Fault::kNone;
  for (auto due = transfer.due.begin(); due != transfer.due.end(); ++due) {
    // Each sending uses up one fault. With silent and malformed both set on packet 2, its first
    // sending is silent, the one after "SS0" is malformed, and a third has no fixed fault left.
    if (due->first == transfer.current) {
      fixed = due->second;
      transfer.due.erase(due);
      break;
    }
  }
  const Fault fault = PickFault(ResponseKind::kPacket, fixed);
  if (fault == Fault::kDuplicate) transfer.repeat = true;
  // Packet 3 of a 2500-byte file starts at 2 * 1024 = 2048, and substr cuts it to the 452 bytes
  // that remain. As current is at most packets here, the offset lies inside the file.
  const std::size_t offset = static_cast<std::size_t>(transfer.current - 1) * context_.packetSize;
  Respond(
      {static_cast<uint16_t>(transfer.current), transfer.bytes.substr(offset, context_.packetSize)},
      fault, Phase::kCommand);
}

// ---------------------------------------------------------------- responding

Fault FolderSession::PickFault(ResponseKind kind, Fault fixed) {
  // A fixed fault takes the place of the draw, so the random generator does not advance for that
  // response.
  return fixed != Fault::kNone ? fixed : context_.faults.Random(kind);
}

void FolderSession::Respond(Response response, Fault fault, Phase next) {
  // Set before anything else, so bytes that arrive during the delay or the write are not taken as
  // commands. Callers do nothing after Respond: without a delay Transmit runs inside this call,
  // and may close the session or go on to the next command.
  phase_ = Phase::kResponding;
  pending_ = std::move(response);
  pendingFault_ = fault;
  pendingNext_ = next;
  const auto delay = context_.faults.Settings().delay;
  if (delay.count() <= 0) {
    Transmit();
    return;
  }
  delayTimer_.expires_after(delay);
  delayTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
    // A wait that had completed before Finish cancelled it arrives without an error, so the phase
    // is tested too.
    if (!error && self->phase_ == Phase::kResponding) self->Transmit();
  });
}

void FolderSession::Transmit() {
  const uint16_t length = static_cast<uint16_t>(pending_.payload.size());
  const uint16_t code = pending_.code;
  std::string line =
      "#" + std::to_string(number_) + " " + command_ + " -> " + Describe(code, pending_.payload);
  if (pendingFault_ != Fault::kNone)
    line += " [fault: " + std::string(FaultName(pendingFault_)) + "]";
  // Logged before the fault acts, so a response that is withheld or replaced by a close still
  // appears with its code.
  context_.log.Exchange(line);

  switch (pendingFault_) {
    case Fault::kClose: Finish("closed instead of the response (fault)"); return;
    case Fault::kSilent:
      // Nothing goes out; the client's read times out and it asks again.
      phase_ = pendingNext_;
      // Nothing will be written, so Sent is not reached and the session has to go on from here.
      Continue();
      return;
    case Fault::kMalformed:
      // The header alone, so nothing is left behind it for the client to
      // take as the start of the next response.
      outgoing_ = Header(length, code);
      // Spoils the first character of the length field, so it no longer reads as a number.
      outgoing_[0] = '#';
      break;
    case Fault::kOversized:
      // The length field and the number of bytes agree: the real payload comes first and "#" fills
      // up the rest.
      outgoing_ = Header(static_cast<uint16_t>(kOversizedLength), code) + pending_.payload;
      outgoing_.resize(kHeaderSize + kOversizedLength, '#');
      break;
    // kDuplicate and kRefuse go out as normal responses: the first has already set repeat in the
    // transfer, the second has already put the refusal in the payload.
    default: outgoing_ = Header(length, code) + pending_.payload; break;
  }
  // Silent and closed responses returned above, so they do not count towards closeAfter.
  ++responsesSent_;
  // A response of a header alone has nothing for a second write, so it goes out in one.
  const bool split = context_.splitWrites && outgoing_.size() > kHeaderSize;
  WriteOutgoing(0, split ? kHeaderSize : outgoing_.size());
}

// Writes outgoing_ from `from` for `size` bytes, then the rest in a write of its own (the
// payload after the header, with split writes), then goes on.
void FolderSession::WriteOutgoing(std::size_t from, std::size_t size) {
  // async_write does not copy the bytes, so outgoing_ must stay unchanged until the handler runs.
  // The kResponding phase ensures this, since no other response starts during it.
  asio::async_write(
      socket_, asio::buffer(outgoing_.data() + from, size),
      [self = shared_from_this(), end = from + size](const asio::error_code& error, std::size_t) {
        // The read side may have ended the session while this write was pending.
        if (self->phase_ == Phase::kClosed) return;
        if (error) {
          self->Finish("closed: " + SystemText(error));
        } else if (end < self->outgoing_.size()) {
          self->WriteOutgoing(end, self->outgoing_.size() - end);
        } else {
          self->Sent();
        }
      });
}

void FolderSession::Sent() {
  const int closeAfter = context_.faults.Settings().closeAfter;
  // Tested after the write, so with a limit of 3 the third response still goes out whole before
  // the connection closes.
  if (closeAfter > 0 && responsesSent_ >= closeAfter) {
    Finish("closed after " + std::to_string(responsesSent_) + " responses (fault)");
    return;
  }
  phase_ = pendingNext_;
  Continue();
}

void FolderSession::Finish(const std::string& why) {
  if (phase_ == Phase::kClosed) return;
  // Set before the socket is closed, so handlers that complete later find the session closed and
  // return.
  phase_ = Phase::kClosed;
  context_.log.Exchange("#" + std::to_string(number_) + " " + why);
  // The client may already have dropped the connection, in which case shutdown fails and there is
  // nothing more to do about it.
  asio::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  // Each pending wait holds the session by its shared pointer; without the cancels it would live
  // on until the last timer ran out.
  quietTimer_.cancel();
  delayTimer_.cancel();
  idleTimer_.cancel();
  // Taking the callback out of the member first ensures it runs once, and releases what it holds
  // when this line ends.
  if (auto onEnd = std::exchange(onEnd_, nullptr)) onEnd();
}

}  // namespace kavos::emulator

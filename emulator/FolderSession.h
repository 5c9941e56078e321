// One client connection served from the emulator's folder: reads the client's
// commands and file names as they arrive and answers each with exactly one
// response (unless a fault says otherwise).
//
// The client writes bare words with no terminator. A command is complete when
// the bytes received so far equal a command word; no word is the start of
// another, so this never cuts one short. A file name, expected after the
// go-ahead to "SS_NS" or "DL_NS", is whatever arrives until the name gap passes
// without a further byte. Bytes that arrive while a response is being sent
// are kept and read after it, so the exchange stays one command, one
// response, however the client's writes are split or joined on the way.
//
// A read is always outstanding, so a client that leaves is noticed at once;
// everything else runs one step at a time on the server's io_context.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "asio/ip/tcp.hpp"
#include "asio/steady_timer.hpp"
#include "emulator/Faults.h"
#include "emulator/Folder.h"
#include "emulator/Log.h"
#include "emulator/ServedConnection.h"

namespace kavos::emulator {

// A connection that sends nothing for this long while a command is awaited is
// closed, so a stuck client cannot hold the emulator for good.
inline constexpr std::chrono::seconds kIdleLimit{60};

// The highest packet number: the codes from kCodeContinue up have meanings of their own, so a
// file of more packets is refused.
inline constexpr int kLastPacketNumber = kCodeContinue - 1;

// What a session shares with the server and with the sessions after it.
struct FolderSessionContext {
  Folder& folder;
  Faults& faults;
  Log& log;
  std::size_t packetSize;
  std::chrono::milliseconds nameGap;  // quiet time that ends a file name
  bool splitWrites;                   // each response's header and payload in two writes
};

class FolderSession : public ServedConnection, public std::enable_shared_from_this<FolderSession> {
 public:
  // `onEnd` runs once, when the connection has been closed for any reason.
  FolderSession(asio::ip::tcp::socket socket, int number, FolderSessionContext context,
                std::function<void()> onEnd);

  void Start() override;
  void Stop() override { Finish("closed: the emulator stops"); }

 private:
  enum class Phase { kCommand, kName, kResponding, kClosed };
  enum class NameFor { kDownload, kDelete };

  struct Response {
    uint16_t code = 0;
    std::string payload;
  };

  // A file being sent, packet by packet.
  struct Transfer {
    std::string bytes;
    int packets = 0;      // how many packets the file takes
    int current = 1;      // the packet last sent; packets + 1 once the end is sent
    bool repeat = false;  // a duplicate: the next "SS1" gets the same packet again
    // Fixed faults still due in this download, each with its packet number.
    std::vector<std::pair<int, Fault>> due;
  };

  void Read();
  void OnRead(const asio::error_code& error, std::size_t size);
  // Runs when a response has gone out: on to the bytes that waited meanwhile.
  void Continue();
  void TakeCommands();
  void StartQuietTimer();
  void OnQuiet();
  void RestartIdleTimer();

  void Handle(std::string_view command);
  void HandleName(const std::string& name);
  // Answers "NS_ALL" (with the first entry), "SS_NS" or "DL_NS" (with
  // `response`), or refuses it when a refusal is due.
  void Announce(std::string_view command, Response response, Phase next);
  void SendEntry(Fault fault);
  void SendCurrentPacket();

  // The fixed fault if there is one, else a random one for this kind.
  Fault PickFault(ResponseKind kind, Fault fixed = Fault::kNone);
  // Sends the response after the configured delay, then moves to `next`.
  void Respond(Response response, Fault fault, Phase next);
  void Transmit();
  void WriteOutgoing(std::size_t from, std::size_t size);
  // The whole response is out: a closing fault, or on to the next phase.
  void Sent();
  void AcknowledgeNamePieces();
  void Finish(const std::string& why);

  asio::ip::tcp::socket socket_;
  const int number_;
  FolderSessionContext context_;
  std::function<void()> onEnd_;
  asio::steady_timer quietTimer_;
  asio::steady_timer delayTimer_;
  asio::steady_timer idleTimer_;

  Phase phase_ = Phase::kCommand;
  NameFor nameFor_ = NameFor::kDownload;
  std::array<char, 4096> chunk_{};
  std::string input_;    // received and not yet taken
  std::string command_;  // what is being answered, as the log shows it
  int responsesSent_ = 0;

  std::optional<std::vector<std::string>> listing_;  // since the last "NS_ALL"
  std::size_t nextEntry_ = 0;
  std::optional<Transfer> transfer_;

  // The response waiting for its delay, and the bytes being written.
  Response pending_;
  Fault pendingFault_ = Fault::kNone;
  Phase pendingNext_ = Phase::kCommand;
  std::string outgoing_;
};

}  // namespace kavos::emulator

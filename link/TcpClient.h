// A blocking TCP client with time-outs, holding at most one connection.
//
// Every call blocks the calling thread (a waiting host may take turns meanwhile). Connect has a
// time-out of its own; each wait for incoming bytes lasts at most ReadTimeout, and a wait that
// brings data starts a fresh one. Bytes received but not yet read are kept in a store that survives
// a failed read and is emptied by every connect. Every segment that arrives is acknowledged at once
// (ImmediateAcknowledgement.h), and every write leaves at once in a segment of its own (the
// no-delay option), never held back behind an earlier one that is not yet acknowledged: the
// protocol has no delimiter, so two commands in one segment would reach the device as one word.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asio/io_context.hpp"
#include "asio/ip/tcp.hpp"
#include "link/Connection.h"
#include "link/WaitClock.h"
#include "link/WaitingHost.h"

namespace kavos {

// The texts of the client's own TcpErrors (other failures carry the system's text).
inline constexpr const char* kConnectTimedOut = "Connect timed out.";
inline constexpr const char* kReadTimedOut = "Read timed out.";
inline constexpr const char* kClosedByPeer = "Connection Closed Gracefully.";
inline constexpr const char* kNotConnected = "Not Connected";

// How long each wait for incoming bytes lasts, unless a program sets its own.
inline constexpr std::chrono::milliseconds kReadTimeout{5000};

class TcpClient : public Connection {
 public:
  TcpClient();
  ~TcpClient() override;
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // The target of the next connect: a dotted IPv4 address or a host name
  // ("localhost" in any letter case is 127.0.0.1), and a port whose low 16
  // bits are used.
  std::string Host;
  int Port = 0;
  std::chrono::milliseconds ReadTimeout = kReadTimeout;

  // How the connection acknowledges what it receives: at once, as every program here does, or
  // as the system does unless told (delayed by up to 40 ms on Linux, 200 ms on Windows), so a
  // probe can measure what a device costs a client that delays. Taken at each connect.
  enum class Acknowledgement { kAtOnce, kSystemDefault };
  void SetAcknowledgement(Acknowledgement acknowledgement) { acknowledgement_ = acknowledgement; }

  // Whom the client hands control to while it waits (resolving, connecting, reading); null, as
  // at creation, for nobody: each wait then blocks the thread whole. The host outlives its use.
  void SetWaitingHost(WaitingHost* host) { waitingHost_ = host; }

  // For tests alone: a clock of the test's own to time each wait, in place of the steady clock
  // the client has from its creation. Called from the waiting thread only; the clock outlives
  // its use.
  void SetClockForTests(WaitClock& clock) { clock_ = &clock; }

  // What is called with true when a connection opens and with false when it closes, whoever
  // closes it (a Disconnect, or a read that meets the peer's close), so a program can show
  // that a connection is held; none at creation.
  void SetOpenChangedHandler(std::function<void(bool open)> handler) {
    openChanged_ = std::move(handler);
  }

  // Resolves Host, then connects. A name other than digits or "localhost" waits on the system's
  // resolver, bounded only by the system's own rules, and is not counted in the time-out. Throws
  // TcpError "Already connected." when a connection is open (it stays open),
  // and on resolution failure, refusal or time-out (no connection is then open).
  void Connect(std::chrono::milliseconds timeout) override;

  // Closes the connection; does nothing when none is open.
  void Disconnect() override;

  bool Connected() const;

  // Whether the open connection acknowledges at once: asked for, and taken by the system.
  bool AcknowledgingAtOnce() const { return acknowledgingAtOnce_; }

  // Bytes received and not yet read. Right after a response's header is read, 0 means that
  // none of its payload had come with it.
  std::size_t Buffered() const { return Stored(); }

  // Hands every byte to the socket before returning. Throws when no
  // connection is open or the socket fails.
  void Write(std::string_view bytes) override;

  // Asks the system (UnacknowledgedBytes.h).
  bool LastWriteAcknowledged() override;

  void ReadExact(char* dest, std::size_t n) override;

 private:
  std::size_t Stored() const { return storeEnd_ - storeBegin_; }
  // Makes room for at least `room` more bytes behind storeEnd_.
  void ReserveStore(std::size_t room);
  // Waits up to ReadTimeout for more bytes and appends them to the store.
  void ReceiveSome();
  asio::ip::tcp::endpoint Resolve();
  // Runs the pending operation to its end, or until `timeout` passes (then false); none for
  // no bound.
  bool Run(std::optional<std::chrono::milliseconds> timeout);

  asio::io_context io_;
  asio::ip::tcp::socket socket_;
  // Received bytes not yet read lie in store_[storeBegin_, storeEnd_).
  std::vector<char> store_;
  std::size_t storeBegin_ = 0;
  std::size_t storeEnd_ = 0;
  std::function<void(bool open)> openChanged_;
  bool announcedOpen_ = false;  // openChanged_(true) was called for this connection
  WaitingHost* waitingHost_ = nullptr;
  WaitClock* clock_ = &SteadyWaitClock();
  Acknowledgement acknowledgement_ = Acknowledgement::kAtOnce;
  bool acknowledgingAtOnce_ = false;  // asked for at the connect, and taken by the system
  bool receivedSinceWrite_ = false;   // bytes came in since the client last wrote
};

}  // namespace kavos

// The probe's connection to the device: each request written and its response read as the
// client reads it (link/ResponseReader.h), with what the client's operations do not keep: the
// header's bytes as they came, whether the payload came with the header or only after it, and
// how long the response took.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/TcpClient.h"
#include "link/TracedConnection.h"
#include "probe/Report.h"

namespace kavos::probe {

enum class ResponseKind { kText, kData };

// Why a response could not be read whole.
enum class ReadFailure {
  kNone,
  kSilent,      // nothing, or too little, came within the read time-out
  kClosed,      // the device closed the connection
  kUnreadable,  // a header field that the client cannot read as a number
  kTooLong,     // a data payload longer than the client's receive buffer (dropped)
  kBroken,      // any other failure of the connection
};

struct Response {
  ReadFailure failure = ReadFailure::kNone;
  std::string failureText;  // the connection's or the reader's own words
  std::string header;       // the header's bytes as they came (device bytes); 8 unless it broke off
  std::size_t headerBytesWaiting = 0;  // bytes of a header that came before a silence
  std::optional<uint16_t> length;      // each field as the client reads it, when it can
  std::optional<uint16_t> code;
  std::string payload;
  bool headerAlone = false;  // the header came with none of its payload behind it
  Milliseconds took{};       // from the request's write to the response's last byte

  bool Complete() const { return failure == ReadFailure::kNone; }
};

// Thrown in place of a request once the caller has asked the probe to stop.
struct StopRequested {};

class ProbeConnection {
 public:
  // `stopRequested` is asked before every request; it may be empty.
  ProbeConnection(std::string host, int port, std::chrono::milliseconds connectTimeout,
                  std::chrono::milliseconds readTimeout, std::function<bool()> stopRequested);

  // Where every exchange goes from the next Open on (link/WireTrace.h); null for nowhere.
  void SetTrace(WireTrace* trace) { traced_.SetTrace(trace); }

  // Opens a connection that acknowledges as `acknowledgement` says. Throws TcpError when the
  // device cannot be reached, StopRequested when the caller asked to stop.
  void Open(TcpClient::Acknowledgement acknowledgement);
  void Close();
  // Whether the open connection acknowledges at once: the system took the setting.
  bool AcknowledgingAtOnce() const { return client_.AcknowledgingAtOnce(); }

  // Writes `request` and reads one response of `kind`. Never throws but StopRequested: a
  // failure is the response's.
  Response Ask(std::string_view request, ResponseKind kind);

 private:
  TcpClient client_;
  TracedConnection traced_{client_};  // what the probe speaks through
  std::chrono::milliseconds connectTimeout_;
  std::function<bool()> stopRequested_;
};

}  // namespace kavos::probe

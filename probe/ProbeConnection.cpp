/*
 * Sends one request at a time over a connection to the device and turns what comes back, or the
 * way it failed, into a Response. Open must come before Ask; it drops the previous connection and
 * dials a new one. Ask hands the client's response reader a source that passes reads on to the
 * traced connection and copies the header as it goes by, then decodes that copy again for the
 * report. A stop request is looked at before either touches the connection.
 */
#include "probe/ProbeConnection.h"

#include <exception>
#include <utility>

#include "common/Errors.h"
#include "link/Protocol.h"
#include "link/ResponseReader.h"

namespace kavos::probe {
namespace {

using Clock = std::chrono::steady_clock;

// The connection as the response reader reads it, keeping the header's bytes, once the reader
// has read them, and how many received bytes stood behind them at that moment. It reads through
// the traced connection, so the trace sees every byte, and asks the TCP client beneath how many
// bytes it holds.
class RecordingSource : public ByteSource {
 public:
  RecordingSource(Connection& connection, const TcpClient& client, Response& response)
      : connection_(connection), client_(client), response_(response) {}

  void ReadExact(char* dest, std::size_t n) override {
    connection_.ReadExact(dest, n);
    // Appended only after the read has succeeded, so a read that throws adds nothing.
    if (!headerRead_) header_.append(dest, n);
  }

  void PartRead(ResponsePart part) override {
    connection_.PartRead(part);
    // The first part that is not the payload ends the header; later parts must not replace what
    // was recorded.
    if (part == ResponsePart::kPayload || headerRead_) return;
    headerRead_ = true;
    response_.header = std::move(header_);
    // Counted now, before the payload is read, because reading it changes what the client holds.
    behindHeader_ = client_.Buffered();
  }

  std::size_t BehindHeader() const { return behindHeader_; }

 private:
  Connection& connection_;
  const TcpClient& client_;
  Response& response_;
  std::string header_;  // the bytes read before the reader's header ended
  bool headerRead_ = false;
  std::size_t behindHeader_ = 0;
};

// One field of `header` (LengthField or CodeField); none when the client cannot read it.
std::optional<uint16_t> Field(uint16_t (*read)(std::string_view), std::string_view header) {
  try {
    return read(header);
  } catch (const ConversionError&) {
    // A field that does not convert leaves the other one readable.
    return std::nullopt;
  }
}

ReadFailure FailureOf(TcpFailure kind) {
  switch (kind) {
    case TcpFailure::kReadTimedOut: return ReadFailure::kSilent;
    case TcpFailure::kClosedByPeer:
    case TcpFailure::kNotConnected: return ReadFailure::kClosed;
    default: return ReadFailure::kBroken;
  }
}

void ReadInto(ByteSource& source, ResponseKind kind, Response& response) {
  ResponseState state;
  if (kind == ResponseKind::kText) {
    ReadTextResponse(source, state);
    response.payload = std::move(state.ResponseText);
  } else {
    ReadDataResponse(source, state);
    // Only the first ResponseLength bytes of the buffer belong to this response. When the reader
    // throws, the payload stays empty.
    response.payload.assign(state.ReceiveBuffer.data(), state.ResponseLength);
  }
}

}  // namespace

ProbeConnection::ProbeConnection(std::string host, int port,
                                 std::chrono::milliseconds connectTimeout,
                                 std::chrono::milliseconds readTimeout,
                                 std::function<bool()> stopRequested)
    : connectTimeout_(connectTimeout), stopRequested_(std::move(stopRequested)) {
  client_.Host = std::move(host);
  client_.Port = port;
  client_.ReadTimeout = readTimeout;
}

void ProbeConnection::Open(TcpClient::Acknowledgement acknowledgement) {
  if (stopRequested_ && stopRequested_()) throw StopRequested();
  traced_.Disconnect();
  client_.SetAcknowledgement(acknowledgement);
  traced_.Connect(connectTimeout_);
}

void ProbeConnection::Close() { traced_.Disconnect(); }

Response ProbeConnection::Ask(std::string_view request, ResponseKind kind) {
  // Thrown outside the try block below, so a stop reaches the caller and is not recorded as a
  // failure of the device.
  if (stopRequested_ && stopRequested_()) throw StopRequested();
  Response response;
  RecordingSource source(traced_, client_, response);
  const auto start = Clock::now();
  try {
    traced_.Write(request);
    ReadInto(source, kind, response);
  } catch (const ConversionError& error) {
    response.failure = ReadFailure::kUnreadable;
    response.failureText = error.what();
  } catch (const PayloadTooLong& error) {
    response.failure = ReadFailure::kTooLong;
    response.failureText = error.what();
  } catch (const TcpError& error) {
    response.failure = FailureOf(error.kind());
    response.failureText = error.what();
  } catch (const std::exception& error) {
    // The general handler stands last, since handlers are tried in order and it would otherwise
    // take the specific kinds above it.
    response.failure = ReadFailure::kBroken;
    response.failureText = error.what();
  }
  // Set after a failure too: a response that timed out carries the time spent waiting.
  response.took = Clock::now() - start;
  // A recorded header is decoded even when the payload after it failed, so the report can still
  // show its fields.
  if (response.header.size() == kHeaderSize) {
    const std::string_view header = response.header;
    response.length = Field(LengthField, header);
    response.code = Field(CodeField, header);
    // A length of 5 with nothing behind the header gives true, with 2 bytes behind it false. A
    // length of zero or an unreadable one gives false, as there is no payload known to wait for.
    response.headerAlone = response.length.value_or(0) > 0 && source.BehindHeader() == 0;
  } else if (response.failure == ReadFailure::kSilent) {
    // Reached on a time-out without a whole header; the count tells a header cut short from no
    // answer at all.
    response.headerBytesWaiting = client_.Buffered();
  }
  return response;
}

}  // namespace kavos::probe

// A wire trace: every exchange with the device as it happens, one line each, written to a
// stream and flushed line by line, so a program that crashes leaves its trace whole up to the
// crash. Plain text a person can read and mail; the emulator's --replay serves it again.
// docs/wire-trace.md describes the lines.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace kavos {

// How much of a file's contents a data response's line keeps, unless the trace keeps it whole.
inline constexpr std::size_t kTracedDataBytes = 32;

class WireTrace {
 public:
  // Writes to `out`, which outlives the trace. With `wholeData` a data response's payload is
  // written whole; otherwise its first kTracedDataBytes, and how many bytes were left out.
  WireTrace(std::ostream& out, bool wholeData);

  // A trace in the file `path`, emptied first, whose first lines name the trace's format and
  // `program` (the program and its version). Throws std::runtime_error naming the cause
  // when the file cannot be written.
  static std::unique_ptr<WireTrace> ToFile(const std::filesystem::path& path, bool wholeData,
                                           std::string_view program);

  // A connection is being opened to host:port; the lines' times count from here.
  void Connecting(std::string_view host, int port);
  void Connected();
  // The client's words, as written.
  void Sent(std::string_view bytes);
  // A response as the client read it: its header's bytes (fewer than a header's when the
  // read ended early) and its payload's. `note` says what is unusual about it, if anything.
  void Received(std::string_view header, std::string_view payload, std::string_view note);
  // A step that failed: "connect", "read" or "write", and the failure's text.
  void Failed(std::string_view step, std::string_view why);
  void Disconnected();

 private:
  WireTrace(std::unique_ptr<std::ofstream> file, bool wholeData);
  void Line(std::string_view text);

  std::unique_ptr<std::ofstream> file_;  // when the trace owns its stream
  std::ostream& out_;
  const bool wholeData_;
  std::chrono::steady_clock::time_point connectedAt_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
};

}  // namespace kavos

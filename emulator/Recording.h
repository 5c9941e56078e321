// A wire trace read back for the replay: the connections it recorded, each the steps of its
// exchange in order, so the replay can answer a client as the device once answered.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavos::emulator {

struct RecordedStep {
  enum class Kind {
    kRequest,      // the client wrote `bytes`
    kResponse,     // the device sent `bytes` (a response as the client read it)
    kSilence,      // the client's read timed out: the device sent nothing more
    kDeviceClose,  // the connection ended on the device's side (closed or broken)
    kClientClose,  // the client closed the connection
  };
  Kind kind;
  std::string bytes;
  int line;  // in the trace file, for messages
};

struct RecordedConnection {
  int line;  // of its "connect"
  std::vector<RecordedStep> steps;
};

struct Recording {
  // Connections that opened; an attempt that failed to connect is not among them.
  std::vector<RecordedConnection> connections;
  // Data responses kept only in part: their missing bytes are replayed as zero bytes.
  int shortenedResponses = 0;
};

// A trace that cannot be read; the text names the line and what is wrong there.
class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Recording ReadRecording(std::istream& trace);
Recording ReadRecording(const std::filesystem::path& trace);

}  // namespace kavos::emulator

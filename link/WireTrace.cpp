/*
 * Turns each event of the exchange into one line, led by the seconds since the last Connecting,
 * and flushes it. The public events lock mutex_, build their text and pass it to Line, which takes
 * no lock itself and counts on its caller holding it. Device bytes go in quoted and escaped, so a
 * line break among them cannot split a line. ToFile writes its opening lines straight to the file,
 * so they carry no time.
 */
#include "link/WireTrace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "link/Protocol.h"
#include "link/TraceText.h"

namespace kavos {
namespace {

std::string Quoted(std::string_view bytes) { return "\"" + TraceEscaped(bytes) + "\""; }

std::string LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  // Stays empty when localtime returns null; the line is then written without a time.
  char text[32] = "";
  // Called under the trace's lock: localtime's shared result is not overwritten meanwhile.
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  }
  return text;
}

struct HeaderFields {
  uint16_t length = 0;
  uint16_t code = 0;
};

// The header's fields as the client reads them; none when it is short or unreadable.
std::optional<HeaderFields> ReadFields(std::string_view header) {
  // A header cut short by a failed read is turned away here, before its fields are looked up.
  if (header.size() != kHeaderSize) return std::nullopt;
  try {
    return HeaderFields{LengthField(header), CodeField(header)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

WireTrace::WireTrace(std::ostream& out, bool wholeData) : out_(out), wholeData_(wholeData) {}

// file_ is declared before out_ and so is initialised first; in the other order out_ would be
// bound through an empty pointer.
WireTrace::WireTrace(std::unique_ptr<std::ofstream> file, bool wholeData)
    : file_(std::move(file)), out_(*file_), wholeData_(wholeData) {}

std::unique_ptr<WireTrace> WireTrace::ToFile(const std::filesystem::path& path, bool wholeData,
                                             std::string_view program) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file) {
    throw std::runtime_error("cannot write the trace " + path.string() + ": " +
                             std::strerror(errno));
  }
  *file << "# KAVOS wire trace, format 1\n"
        << "# " << program << ", started " << LocalTimeNow() << "\n";
  if (!wholeData) {
    *file << "# data responses keep their first " << kTracedDataBytes << " bytes\n";
  }
  file->flush();
  // The constructor used here is private, so make_unique could not call it.
  return std::unique_ptr<WireTrace>(new WireTrace(std::move(file), wholeData));
}

void WireTrace::Connecting(std::string_view host, int port) {
  std::lock_guard lock(mutex_);
  // Set before the line is written, so the connect line itself reads about 0.000.
  connectedAt_ = std::chrono::steady_clock::now();
  Line("connect " + std::string(host) + ":" + std::to_string(port) + " at " + LocalTimeNow());
}

void WireTrace::Connected() {
  std::lock_guard lock(mutex_);
  Line("connected");
}

void WireTrace::Sent(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  Line("> " + Quoted(bytes));
}

void WireTrace::Received(std::string_view header, std::string_view payload, std::string_view note) {
  std::lock_guard lock(mutex_);
  std::string line = "< " + Quoted(header);
  std::size_t omitted = 0;
  // Without readable fields the line holds just the header's bytes and the note.
  if (const auto fields = ReadFields(header)) {
    // Codes below kCodeContinue are packet numbers. Only these payloads are shortened; the text
    // that comes with other codes stays whole.
    const bool data = fields->code < kCodeContinue;
    line += (data ? " packet " : " code ") + std::to_string(fields->code) + " length " +
            std::to_string(fields->length);
    if (data && !wholeData_ && payload.size() > kTracedDataBytes) {
      // A payload of 100 bytes keeps 32 and the line gets "+68 bytes"; one of exactly 32 is kept
      // whole. The length field still shows the full size.
      omitted = payload.size() - kTracedDataBytes;
      payload = payload.substr(0, kTracedDataBytes);
    }
    line += " " + Quoted(payload);
  }
  if (omitted > 0) line += " +" + std::to_string(omitted) + " bytes";
  if (!note.empty()) line += " " + std::string(note);
  Line(line);
}

void WireTrace::Failed(std::string_view step, std::string_view why) {
  std::lock_guard lock(mutex_);
  std::string text(why);
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';  // one event, one line
  }
  Line("! " + std::string(step) + " failed: " + text);
}

void WireTrace::Disconnected() {
  std::lock_guard lock(mutex_);
  Line("disconnect");
}

void WireTrace::Line(std::string_view text) {
  const std::chrono::duration<double> since = std::chrono::steady_clock::now() - connectedAt_;
  char time[24];
  // 12.3456 seconds becomes "  12.346 ", so the texts line up; snprintf cuts a longer number
  // instead of overrunning the buffer.
  std::snprintf(time, sizeof time, "%8.3f ", since.count());
  out_ << time << text << '\n';
  out_.flush();
}

}  // namespace kavos

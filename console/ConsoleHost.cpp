#include "console/ConsoleHost.h"

#include <cstdio>

#include "link/DeviceText.h"
#include "operations/StatusWords.h"

namespace kavos::console {
namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
constexpr std::string_view kClearToLineEnd = "\x1b[K";

std::string Rate(std::uint64_t bytes, std::chrono::steady_clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  if (seconds <= 0) return "";
  const double perSecond = static_cast<double>(bytes) / seconds;
  char text[32];
  if (perSecond >= 1e6) {
    std::snprintf(text, sizeof text, "%.1f MB/s", perSecond / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.0f kB/s", perSecond / 1e3);
  }
  return text;
}

}  // namespace

ConsoleHost::ConsoleHost(Terminal& terminal, Verbosity verbosity, const EngineState& state,
                         ConsoleConnection& connection)
    : terminal_(terminal), verbosity_(verbosity), state_(state), connection_(connection) {
  if (verbosity_ == Verbosity::kVerbose) {
    connection_.OnRequest = [this](std::string_view bytes) { lastRequest_ = ReadableText(bytes); };
  }
}

void ConsoleHost::PlanDownload(int files, std::unordered_map<std::string, std::string> sizes) {
  plannedFiles_ = files;
  sizes_ = std::move(sizes);
  fileNumber_ = 0;
}

void ConsoleHost::ShowStatus(const Status& status) {
  lastStatus_ = status;
  // A failed packet is asked for again: the file's progress line goes on.
  if (status.kind != StatusKind::kConnectionError) EndProgressLine();
  if (verbosity_ == Verbosity::kVerbose) {
    EndProgressLine();
    terminal_.err << "  " << StatusWords(status, ReadableText);
    if (!status.cause.empty()) terminal_.err << " (" << status.cause << ")";
    terminal_.err << "\n";
  }
  if (status.kind == StatusKind::kDownloading) {
    ++fileNumber_;
    fileName_ = status.bytes;
    packet_ = 0;
    fileStart_ = Clock::now();
    lastDrawn_ = {};  // the first packet draws the line at once
  }
}

void ConsoleHost::ShowPacket(uint16_t packet) {
  packet_ = packet;
  DrawProgress("", false);
}

void ConsoleHost::ProcessPendingEvents() {
  if (connection_.TakeBytesRead() == 0) return;  // not after a response
  if (verbosity_ != Verbosity::kVerbose) return;
  EndProgressLine();
  terminal_.err << "> " << lastRequest_ << "  < " << state_.ResponseCode << ", "
                << state_.ResponseLength << " bytes\n";
}

void ConsoleHost::FileStored(const std::filesystem::path& path, std::size_t /*bytes*/) {
  ++filesStored_;
  if (verbosity_ == Verbosity::kQuiet) return;
  if (terminal_.outIsTerminal) {
    DrawProgress("stored", true);
    EndProgressLine();
  } else {
    // The path as the file system has it, so a script can open the file.
    terminal_.out << path.string() << "\n" << std::flush;
  }
}

bool ConsoleHost::ShowsProgress() const {
  return terminal_.redrawsLine && verbosity_ == Verbosity::kNormal;
}

void ConsoleHost::DrawProgress(std::string_view state, bool force) {
  const bool finalLine = !state.empty();
  if (!ShowsProgress() && !(finalLine && terminal_.outIsTerminal)) return;
  const Clock::time_point now = Clock::now();
  if (!force && now - lastDrawn_ < kRedrawEvery) return;
  lastDrawn_ = now;
  const auto size = sizes_.find(fileName_);
  std::string line = "[" + std::to_string(fileNumber_) + "/" + std::to_string(plannedFiles_) +
                     "] " + ReadableText(fileName_) + "  " + std::to_string(state_.FileLength);
  if (!finalLine && size != sizes_.end()) line += "/" + size->second;
  line += " B";
  if (const std::string rate = Rate(state_.FileLength, now - fileStart_); !rate.empty()) {
    line += "  " + rate;
  }
  line += finalLine ? "  " + std::string(state) : "  packet " + std::to_string(packet_);
  if (terminal_.redrawsLine) {
    terminal_.out << "\r" << line << kClearToLineEnd << std::flush;
    lineOpen_ = true;
  } else {
    // A terminal that cannot redraw: only the line of the stored file, which stands alone.
    terminal_.out << line << "\n" << std::flush;
  }
}

void ConsoleHost::EndProgressLine() {
  if (!lineOpen_) return;
  terminal_.out << "\n" << std::flush;
  lineOpen_ = false;
}

}  // namespace kavos::console

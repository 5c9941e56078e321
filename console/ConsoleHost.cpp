#include "console/ConsoleHost.h"

#include <system_error>

#include "link/DeviceText.h"
#include "operations/StatusWords.h"

namespace kavos::console {
namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
// Responses follow each other within milliseconds; a second of silence is worth telling, as
// the engine asks for a packet again only after its read time-out of several seconds.
constexpr auto kSilentAfter = std::chrono::seconds(1);
constexpr std::string_view kClearToLineEnd = "\x1b[K";

}  // namespace

ConsoleHost::ConsoleHost(Terminal& terminal, Verbosity verbosity, OutputForm form,
                         const EngineState& state, ConsoleConnection& connection)
    : terminal_(terminal),
      verbosity_(verbosity),
      form_(form),
      state_(state),
      connection_(connection) {
  if (verbosity_ == Verbosity::kVerbose) {
    connection_.SetRequestHandler(
        [this](std::string_view bytes) { lastRequest_ = ReadableText(bytes); });
  }
}

ConsoleHost::~ConsoleHost() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (waitingLine_.joinable()) waitingLine_.join();
  // An error that ends the program after this starts a line of its own.
  EndProgressLine();
}

void ConsoleHost::PlanDownload(
    int files, std::unordered_map<std::string, std::optional<std::uint64_t>> sizes) {
  std::lock_guard lock(mutex_);
  plannedFiles_ = files;
  sizes_ = std::move(sizes);
  fileNumber_ = 0;
}

void ConsoleHost::FreshLine() {
  std::lock_guard lock(mutex_);
  fileActive_ = false;
  EndProgressLine();
}

void ConsoleHost::ShowStatus(const Status& status) {
  lastStatus_ = status;
  std::lock_guard lock(mutex_);
  // A failed packet is asked for again: the file's progress line goes on.
  if (status.kind != StatusKind::kConnectionError) {
    fileActive_ = false;
    EndProgressLine();
  }
  if (verbosity_ == Verbosity::kVerbose) {
    EndProgressLine();
    terminal_.err << "  " << StatusWords(status, ReadableText);
    if (!status.cause.empty()) terminal_.err << " (" << status.cause << ")";
    terminal_.err << "\n";
  }
  if (status.kind == StatusKind::kDownloading) {
    fileAction_ = FileAction::kDownload;
    StartFile(status.bytes);
  }
  if (status.kind == StatusKind::kDeleting) fileAction_ = FileAction::kDelete;
}

void ConsoleHost::ShowPacket(uint16_t packet) {
  std::lock_guard lock(mutex_);
  packet_ = packet;
  received_ = state_.FileLength;
  DrawTransfer();
}

void ConsoleHost::ProcessPendingEvents() {
  if (connection_.TakeBytesRead() == 0) return;  // not after a response
  std::lock_guard lock(mutex_);
  lastHeard_ = Clock::now();
  if (verbosity_ != Verbosity::kVerbose) return;
  EndProgressLine();
  terminal_.err << "> " << lastRequest_ << "  < " << state_.ResponseCode << ", "
                << state_.ResponseLength << " bytes\n";
}

void ConsoleHost::FileStored(const std::filesystem::path& path, std::size_t bytes) {
  ++filesStored_;
  std::lock_guard lock(mutex_);
  fileActive_ = false;
  if (verbosity_ == Verbosity::kQuiet || form_ == OutputForm::kJson) return;
  if (terminal_.outIsTerminal) {
    received_ = bytes;
    DrawLastLine(StoredLine(Progress(Clock::now()), terminal_.columns));
  } else {
    // The path as the file system has it, so a script can open the file.
    terminal_.out << path.string() << "\n" << std::flush;
  }
}

void ConsoleHost::EmptyFileSkipped() {
  std::lock_guard lock(mutex_);
  fileActive_ = false;
  if (verbosity_ == Verbosity::kQuiet || form_ == OutputForm::kJson) return;
  if (!terminal_.outIsTerminal) {
    // Standard output holds only the paths of stored files, which a script may open: the
    // skipped file is named on standard error.
    terminal_.err << "kavos: skipped " << ReadableText(fileName_) << ": 0 bytes\n";
    return;
  }
  received_ = 0;
  DrawLastLine(SkippedLine(Progress(Clock::now()), terminal_.columns));
}

void ConsoleHost::FileEnded(const FileResult& result) {
  if (fileEnded_) fileEnded_(result);
  results_.push_back(result);
  std::lock_guard lock(mutex_);
  if (result.end == FileEnd::kSkipped) {
    DeviceSkipped(result.name);
  } else if (result.end == FileEnd::kSetAside) {
    // Told whatever the verbosity, as a skip is: the exit code stands for it.
    EndProgressLine();
    terminal_.err << "kavos: " << SetAsideMessage(result) << "\n" << std::flush;
  } else if (result.end == FileEnd::kDeleted && form_ == OutputForm::kLines &&
             verbosity_ != Verbosity::kQuiet) {
    terminal_.out << "deleted " << ReadableText(result.name) << "\n" << std::flush;
  }
}

// Told whatever the verbosity: a skipped file is what the exit code stands for.
void ConsoleHost::DeviceSkipped(const std::string& name) {
  fileActive_ = false;
  if (fileAction_ == FileAction::kDownload && DrawsFileLines()) {
    received_ = 0;
    DrawLastLine(DeviceSkippedLine(Progress(Clock::now()), terminal_.columns));
    return;
  }
  EndProgressLine();
  terminal_.err << "kavos: " << DeviceSkippedMessage(name, fileAction_) << "\n" << std::flush;
}

bool ConsoleHost::ShowsProgress() const {
  return terminal_.redrawsLine && verbosity_ == Verbosity::kNormal && form_ == OutputForm::kLines;
}

bool ConsoleHost::DrawsFileLines() const {
  return terminal_.outIsTerminal && verbosity_ != Verbosity::kQuiet && form_ == OutputForm::kLines;
}

void ConsoleHost::StartFile(const std::string& name) {
  ++fileNumber_;
  fileName_ = name;
  received_ = 0;
  packet_ = 0;
  fileStart_ = lastHeard_ = Clock::now();
  lastDrawn_ = {};  // the first packet draws the line at once
  fileActive_ = true;
  if (!ShowsProgress()) return;
  if (!waitingLine_.joinable()) {
    try {
      waitingLine_ = std::thread([this] { RedrawWhileWaiting(); });
    } catch (const std::system_error&) {
      return;  // no thread to spare: the line goes on without the waiting time
    }
  }
  wake_.notify_all();
}

FileProgress ConsoleHost::Progress(Clock::time_point now) const {
  FileProgress progress;
  progress.number = fileNumber_;
  progress.files = plannedFiles_;
  progress.name = ReadableText(fileName_);
  progress.received = received_;
  progress.packet = packet_;
  if (const auto size = sizes_.find(fileName_); size != sizes_.end()) {
    progress.size = size->second;
  }
  if (const double seconds = std::chrono::duration<double>(now - fileStart_).count(); seconds > 0) {
    progress.bytesPerSecond = static_cast<double>(received_) / seconds;
  }
  if (DeviceSilent(now)) {
    progress.waitingSeconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(now - lastHeard_).count());
  }
  return progress;
}

bool ConsoleHost::DeviceSilent(Clock::time_point now) const {
  return now - lastHeard_ >= kSilentAfter;
}

void ConsoleHost::DrawTransfer() {
  if (!ShowsProgress()) return;
  const Clock::time_point now = Clock::now();
  if (now - lastDrawn_ < kRedrawEvery) return;
  lastDrawn_ = now;
  terminal_.out << "\r" << TransferLine(Progress(now), terminal_.columns) << kClearToLineEnd
                << std::flush;
  lineOpen_ = true;
}

void ConsoleHost::DrawLastLine(const std::string& line) {
  if (terminal_.redrawsLine) {
    terminal_.out << "\r" << line << kClearToLineEnd;
  } else {
    // A terminal that cannot redraw: only the file's last line, which stands alone.
    terminal_.out << line;
  }
  terminal_.out << "\n" << std::flush;
  lineOpen_ = false;
}

void ConsoleHost::EndProgressLine() {
  if (!lineOpen_) return;
  terminal_.out << "\n" << std::flush;
  lineOpen_ = false;
}

void ConsoleHost::RedrawWhileWaiting() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!fileActive_) {
      wake_.wait(lock);  // until a file starts, or the host ends
      continue;
    }
    wake_.wait_for(lock, kRedrawEvery);
    // A file's line whose device has gone silent: the waiting time counts on.
    if (!stopping_ && fileActive_ && DeviceSilent(Clock::now())) DrawTransfer();
  }
}

}  // namespace kavos::console

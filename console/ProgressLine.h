// The text of kavos's progress line for one file, fitted to the terminal's width: what is known
// of the file's transfer in, one line out, so every shape of it can be checked without a
// terminal.
//
// A line uses at most columns - 1 display columns: some terminals wrap as soon as the last
// column is written, and a wrapped line can no longer be redrawn in place. When the line does
// not fit, the name is shortened in its middle, so its end (the extension) stays visible.
// Before it would get shorter than a few columns, the least important fields give way: the
// rate, then the packet number, then the bytes where a percentage stands for them; the waiting
// text shortens to "waiting (3 s)".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavos::console {

struct FileProgress {
  int number = 0;                        // the file's place in the download, from 1
  int files = 0;                         // the files the download fetches
  std::string name;                      // UTF-8, as ReadableText gives the device's name
  std::uint64_t received = 0;            // bytes so far
  std::optional<std::uint64_t> size;     // the size in bytes the list gives (ListEntry::size)
  std::optional<double> bytesPerSecond;  // none before any time has passed
  std::uint16_t packet = 0;              // the last packet taken
  // Seconds without a response from the device; shown in place of the rate and the packet.
  std::optional<int> waitingSeconds;
};

// While the file comes: "[3/5] NAME   42%  420000/1000000 B  1.2 MB/s  packet 411", or
// "[3/5] NAME   42%  420000/1000000 B  waiting for the device (3 s)".
std::string TransferLine(const FileProgress& progress, int columns);

// A stored file's last line: "[3/5] NAME  1000000 B  1.2 MB/s  stored".
std::string StoredLine(const FileProgress& progress, int columns);

// A file that came empty and is not stored: "[3/5] NAME  skipped: 0 bytes".
std::string SkippedLine(const FileProgress& progress, int columns);

// A file the device declined to send: "[3/5] NAME  the device skipped it: not downloaded".
std::string DeviceSkippedLine(const FileProgress& progress, int columns);

// "850 B/s", "42 kB/s" or "1.2 MB/s": the unit that the rate needs.
std::string RateText(double bytesPerSecond);

}  // namespace kavos::console

// The download history: any bytes as the text of history.csv, read into events; any bytes as a
// time.
//
// Checked: every event read has a time that reads back as itself and no line end in its fields;
// each event, written again as a line, reads back as one event with the same fields (control
// characters become blanks); the lines of all of them, after a header, read back as the same
// events in order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "records/DownloadHistory.h"

namespace {

std::string Blanked(std::string text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return text;
}

bool SameEvent(const kavos::HistoryLine& read, const kavos::HistoryLine& written) {
  return read.time == written.time && read.event == written.event && read.by == written.by &&
         read.device == Blanked(written.device) && read.file == Blanked(written.file) &&
         read.bytes == written.bytes && read.folder == Blanked(written.folder) &&
         read.cause == Blanked(written.cause);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  (void)kavos::ParseIsoTime(input);

  const std::vector<kavos::HistoryLine> events = kavos::ParseHistory(input);
  std::string again = kavos::HistoryHeader();
  for (const kavos::HistoryLine& event : events) {
    KAVOS_FUZZ_CHECK(kavos::ParseIsoTime(event.timeText) == event.time);
    for (const std::string* field : {&event.device, &event.file, &event.folder, &event.cause}) {
      KAVOS_FUZZ_CHECK(field->find('\n') == std::string::npos);
    }
    const std::string line = kavos::HistoryText(event);
    const std::vector<kavos::HistoryLine> read = kavos::ParseHistory(line);
    KAVOS_FUZZ_CHECK(read.size() == 1);
    KAVOS_FUZZ_CHECK(SameEvent(read[0], event));
    again += line;
  }
  const std::vector<kavos::HistoryLine> all = kavos::ParseHistory(again);
  KAVOS_FUZZ_CHECK(all.size() == events.size());
  for (std::size_t i = 0; i < all.size(); ++i) KAVOS_FUZZ_CHECK(SameEvent(all[i], events[i]));
  return 0;
}

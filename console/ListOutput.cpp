/*
 * Turns the device's list entries into rows and prints them as aligned text or as JSON.
 * ListedFiles reads each entry and asks the register about it, so both printers work from the same
 * rows and keep the list's order.
 */
#include "console/ListOutput.h"

#include <algorithm>

#include "console/DisplayWidth.h"
#include "console/Json.h"
#include "link/DeviceText.h"
#include "link/ListEntry.h"

namespace kavos::console {
namespace {

constexpr std::size_t kNameColumns = 12;
constexpr std::size_t kSizeColumns = 10;

std::string PaddedTo(std::size_t columns, const std::string& text, bool right) {
  const std::size_t width = DisplayWidth(text);
  // Text as wide as the column or wider stays whole, which also keeps the unsigned subtraction
  // below from wrapping.
  if (width >= columns) return text;
  const std::string blanks(columns - width, ' ');
  return right ? blanks + text : text + blanks;
}

}  // namespace

std::vector<ListedFile> ListedFiles(const EntryList& list, const DownloadedRegister& downloaded) {
  std::vector<ListedFile> files;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string& entry = list.Text(i);
    const ListEntry read = ReadListEntry(entry);
    // The register is asked with the name as read from the entry; the readable form is for
    // display.
    files.push_back({ReadableText(read.fileName), read.furtherText, read.size,
                     downloaded.IsDownloaded(read.fileName)});
  }
  return files;
}

void PrintPlainList(const std::vector<ListedFile>& files, std::ostream& out) {
  std::size_t nameColumns = kNameColumns;
  for (const ListedFile& file : files) nameColumns = std::max(nameColumns, DisplayWidth(file.name));
  for (const ListedFile& file : files) {
    // A registered file shows as downloaded even at size zero; an unregistered one with no known
    // size shows as new, since an absent size never equals zero.
    const char* state = file.downloaded ? "downloaded" : file.Empty() ? "empty" : "new";
    out << PaddedTo(nameColumns, file.name, false) << " "
        << PaddedTo(kSizeColumns, file.sizeText, true) << "  " << state << "\n";
  }
}

void PrintJsonList(const std::vector<ListedFile>& files, std::ostream& out) {
  Json list = Json::array();
  for (const ListedFile& file : files) {
    list.push_back(Json::object({{"name", file.name},
                                 {"size", ValueOrNull(file.size)},
                                 {"downloaded", file.downloaded},
                                 {"empty", file.Empty()}}));
  }
  WriteJson(list, out);
}

}  // namespace kavos::console

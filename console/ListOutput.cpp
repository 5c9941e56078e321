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
    files.push_back({ReadableText(read.fileName), read.furtherText, read.size,
                     downloaded.IsDownloaded(read.fileName)});
  }
  return files;
}

void PrintPlainList(const std::vector<ListedFile>& files, std::ostream& out) {
  std::size_t nameColumns = kNameColumns;
  for (const ListedFile& file : files) nameColumns = std::max(nameColumns, DisplayWidth(file.name));
  for (const ListedFile& file : files) {
    const char* state = file.downloaded ? "downloaded" : file.Empty() ? "empty" : "new";
    out << PaddedTo(nameColumns, file.name, false) << " "
        << PaddedTo(kSizeColumns, file.sizeText, true) << "  " << state << "\n";
  }
}

void PrintJsonList(const std::vector<ListedFile>& files, std::ostream& out) {
  out << "[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const ListedFile& file = files[i];
    out << (i == 0 ? "\n  " : ",\n  ") << "{\"name\": " << JsonString(file.name)
        << ", \"size\": " << (file.size ? std::to_string(*file.size) : "null")
        << ", \"downloaded\": " << (file.downloaded ? "true" : "false")
        << ", \"empty\": " << (file.Empty() ? "true" : "false") << "}";
  }
  out << (files.empty() ? "]\n" : "\n]\n");
}

}  // namespace kavos::console

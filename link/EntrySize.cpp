/*
 * Takes the size from the text behind the name and judges it as characters, without converting it
 * to a number.
 */
#include "link/EntrySize.h"

namespace kavos {

std::string EntrySizeText(const std::string& entry, const std::string& fileName) {
  if (!entry.starts_with(fileName)) return {};
  const std::string rest = entry.substr(fileName.size());
  const auto first = rest.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return rest.substr(first, rest.find_last_not_of(' ') - first + 1);
}

bool ListedAsEmpty(const std::string& entry, const std::string& fileName) {
  const std::string size = EntrySizeText(entry, fileName);
  // A missing size is not zero: "000" counts as empty, "" and "0 B" do not.
  return !size.empty() && size.find_first_not_of('0') == std::string::npos;
}

}  // namespace kavos

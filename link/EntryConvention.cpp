/*
 * Splits a list entry at its first dot and names the first rule it breaks; later checks rely on
 * earlier ones having passed.
 */
#include "link/EntryConvention.h"

#include <string>

#include "common/PlainFileName.h"
#include "link/EntryFileName.h"

namespace kavos {

std::string_view EntryText(std::string_view payload) {
  // Without a zero byte find gives npos, and substr then takes the whole payload.
  return payload.substr(0, payload.find('\0'));
}

std::size_t ExtensionEnd(std::string_view entry) {
  const std::size_t dot = entry.find('.');
  if (dot == std::string_view::npos || entry.size() < dot + 1 + kExtensionSize) {
    return std::string_view::npos;
  }
  return dot + 1 + kExtensionSize;
}

EntryFormFault EntryFormFaultOf(std::string_view entry) {
  if (entry.empty()) return EntryFormFault::kEmpty;
  const std::size_t dot = entry.find('.');
  if (dot == std::string_view::npos) return EntryFormFault::kNoExtension;
  if (dot == 0) return EntryFormFault::kNoName;
  const std::size_t nameEnd = ExtensionEnd(entry);
  if (nameEnd == std::string_view::npos) return EntryFormFault::kShortExtension;
  // Cannot wrap below zero: ExtensionEnd gave a position within the entry.
  if (entry.size() - nameEnd > kFurtherTextSize) return EntryFormFault::kLongFurtherText;
  const std::string name = EntryFileName(std::string(entry));
  // In "A.B.CD" the first dot is at 1, and the search from 2 finds another at 3.
  if (name.find('.', dot + 1) != std::string::npos) return EntryFormFault::kSecondDot;
  if (!IsPlainFileName(name)) return EntryFormFault::kNotPlainFileName;
  return EntryFormFault::kNone;
}

}  // namespace kavos

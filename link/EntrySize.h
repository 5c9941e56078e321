// The size that a list entry shows after its file name.
#pragma once

#include <string>

namespace kavos {

// The entry's text after `fileName` (its EntryFileName) without blanks at either end: the
// size in bytes as the device writes it. Empty when the entry does not start with the name.
std::string EntrySizeText(const std::string& entry, const std::string& fileName);

// True when the entry gives its file's size as zero: a file the client never stores.
bool ListedAsEmpty(const std::string& entry, const std::string& fileName);

}  // namespace kavos

// The file name of a list entry (the entry convention: link/EntryConvention.h): the
// further text that the list shows behind the name is no part of it.
#pragma once

#include <string>

namespace kavos {

// Scans the entry from its first character to its current end and, after every
// ".", keeps the dot and the next kExtensionSize characters and removes up to
// kFurtherTextSize characters behind them.
std::string EntryFileName(std::string entry);

}  // namespace kavos

// The file name of a list entry. An entry is a file name with a 3-character
// extension, followed by up to 10 characters of further text (a size, say)
// that the list shows and that is no part of the name.
#pragma once

#include <string>

namespace kavos {

// Scans the entry from its first character to its current end and, after every
// ".", keeps the dot and the next three characters and removes up to ten
// characters behind them.
std::string EntryFileName(std::string entry);

}  // namespace kavos

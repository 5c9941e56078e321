// The file names of the marked entries, as a delete confirms them: the window asks about them
// and kavos names them, and Engine::DeleteMarked deletes only the names confirmed.
#pragma once

#include <string>
#include <unordered_set>

#include "operations/EntryList.h"

namespace kavos {

// The file names of the entries marked now.
std::unordered_set<std::string> MarkedFileNames(const EntryList& list);

}  // namespace kavos

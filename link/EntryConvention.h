// The convention a list entry follows: a file name with a 3-character extension, then at most
// 10 characters of further text (the file's size) that are no part of the name. Every program
// that reads, builds, serves or checks an entry takes the convention from here: the client
// (EntryFileName.h, ListEntry.h), the emulator that lists a folder and the probe that checks a
// device's list.
#pragma once

#include <cstddef>
#include <string_view>

namespace kavos {

inline constexpr std::size_t kExtensionSize = 3;
inline constexpr std::size_t kFurtherTextSize = 10;

// The entry that a list response's payload carries: its bytes up to the first zero byte, since
// the client's list holds zero-terminated text.
std::string_view EntryText(std::string_view payload);

// The first way an entry departs from the convention's form, in the order they are checked.
enum class EntryFormFault {
  kNone,
  kEmpty,             // no file name at all
  kNoExtension,       // no '.' in the entry
  kNoName,            // nothing before the first '.'
  kShortExtension,    // fewer than kExtensionSize characters after the first '.'
  kLongFurtherText,   // more than kFurtherTextSize characters after the extension
  kSecondDot,         // a '.' in the name's extension, or behind it in the file name
  kNotPlainFileName,  // the file name holds a character that no file name may hold
};

// How `entry` departs from the convention; kNone when it keeps it. The file name is the one
// EntryFileName gives.
EntryFormFault EntryFormFaultOf(std::string_view entry);

// Where the extension after the entry's first '.' ends; npos when the entry has no '.' or
// fewer than kExtensionSize characters follow it.
std::size_t ExtensionEnd(std::string_view entry);

}  // namespace kavos

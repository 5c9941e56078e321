/*
 * Compares list entries with the form the client relies on, and picks from them the file worth
 * downloading. EntryFindings cuts a payload at its first zero byte, then tests the text that is
 * left for its shape, its characters, a name already seen and a listed size of zero.
 * ChooseDownload uses the cut, the shape test and the character test as a filter and ranks what
 * passes by listed size. Both rest on the same two helpers, FormProblem and CodePageProblem, so a
 * stricter rule there also narrows the choice of download.
 */
#include "probe/EntryRules.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "link/DeviceText.h"
#include "link/EntryConvention.h"
#include "link/EntryFileName.h"
#include "link/ListEntry.h"
#include "link/Protocol.h"

namespace kavos::probe {
namespace {

// What the findings on entries say the client expects.
std::string EntryExpected() {
  return "a name with a " + std::to_string(kExtensionSize) + "-character extension, then at most " +
         std::to_string(kFurtherTextSize) +
         " characters; code page 1250 text; each name once; no empty file";
}

std::string Quoted(std::string_view deviceBytes) { return "\"" + ReadableText(deviceBytes) + "\""; }

// The five characters of the buffer are "0x", two digits and the closing zero: byte 129 gives
// "0x81".
std::string Hex(unsigned char byte) {
  char text[5];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte));
  return text;
}

// How the entry's shape departs from "name.ext" and at most 10 characters; none when it keeps it.
std::optional<std::string> FormProblem(const std::string& text) {
  const std::string name = EntryFileName(text);
  switch (EntryFormFaultOf(text)) {
    case EntryFormFault::kNone: return std::nullopt;
    case EntryFormFault::kEmpty: return "an empty entry: no file name";
    case EntryFormFault::kNoExtension:
      return "no '.' and extension: the client takes the whole entry as the file name";
    case EntryFormFault::kNoName: return "no name before the '.'";
    case EntryFormFault::kShortExtension:
      return "fewer than " + std::to_string(kExtensionSize) + " characters after the '.'";
    case EntryFormFault::kLongFurtherText:
      return std::to_string(text.size() - ExtensionEnd(text)) +
             " characters after the extension, more than " + std::to_string(kFurtherTextSize) +
             ": the client takes " + Quoted(name) + " as the file name";
    case EntryFormFault::kSecondDot:
      return "a second '.' in the name or its extension: the client takes " + Quoted(name) +
             " as the file name";
    case EntryFormFault::kNotPlainFileName:
      return "the file name " + Quoted(name) +
             " holds '/', '\\' or ':': the client refuses to store it";
  }
  // Reached only by a value outside the cases above, which then counts as no problem.
  return std::nullopt;
}

// The first byte that is no character of code page 1250, or a control character.
std::optional<std::string> CodePageProblem(const std::string& text) {
  // The loop reads text[i] as the byte behind characters[i], so it depends on one character coming
  // back for each byte.
  const std::u16string characters = DeviceCharacters(text);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char16_t c = characters[i];
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::string where = "byte " + Hex(byte) + " at position " + std::to_string(i + 1);
    // Code page 1250 puts its own characters of bytes 0x80 to 0x9F elsewhere in Unicode: 0x8A is
    // U+0160 and passes. A character still inside this range marks a byte such as 0x81, which has
    // none.
    if (c >= 0x80 && c <= 0x9F) return where + " is no character of code page 1250";
    if (c < 0x20 || c == 0x7F) return where + " is a control character";
  }
  return std::nullopt;
}

std::optional<std::uint64_t> ListedSize(const std::string& text) {
  return ReadListEntry(text).size;
}

// Quotes the payload as it came, not the text cut at a zero byte, and turns the index into a
// number from 1.
Finding EntryDeviation(std::size_t index, const std::string& payload, const std::string& problem) {
  return Overall("entry " + std::to_string(index + 1), EntryExpected(), Verdict::kDeviation,
                 Quoted(payload) + ": " + problem);
}

}  // namespace

std::vector<Finding> EntryFindings(const std::vector<std::string>& entries) {
  std::vector<Finding> findings;
  // Maps a name to the index of the first entry that has it. A failed emplace leaves that index
  // alone, so if entries 2, 5 and 7 share a name, both 5 and 7 are reported against 2.
  std::unordered_map<std::string, std::size_t> firstWithName;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& payload = entries[i];
    const std::string text(EntryText(payload));
    auto deviation = [&](const std::string& problem) {
      findings.push_back(EntryDeviation(i, payload, problem));
    };
    // A shorter text means that the cut took something off: five characters before the zero byte
    // put it at position 6.
    if (text.size() != payload.size()) {
      deviation("a zero byte at position " + std::to_string(text.size() + 1) +
                ": the client's list ends the entry there");
    }
    if (const auto problem = FormProblem(text)) deviation(*problem);
    if (const auto problem = CodePageProblem(text)) deviation(*problem);
    const std::string name = EntryFileName(text);
    // Without a name there is nothing to compare or store, so two nameless entries do not count as
    // duplicates.
    if (name.empty()) continue;
    const auto [first, fresh] = firstWithName.emplace(name, i);
    if (!fresh) deviation("the same file name as entry " + std::to_string(first->second + 1));
    // A missing size does not equal 0, so an entry without digits passes here.
    if (ReadListEntry(text).size == 0u) {
      deviation(
          "listed as 0 bytes: the client never stores an empty file, so the window asks "
          "for it again at every automatic download");
    }
  }
  if (findings.empty()) {
    const std::string count =
        std::to_string(entries.size()) + (entries.size() == 1 ? " entry" : " entries");
    findings.push_back(
        Overall("entries", EntryExpected(), Verdict::kOk,
                entries.empty() ? "the list is empty" : count + ", each as expected"));
  }
  return findings;
}

std::optional<DownloadChoice> ChooseDownload(const std::vector<std::string>& entries) {
  // Lower is better: more than one packet, then some bytes, then none, then unknown.
  auto rank = [](const std::optional<std::uint64_t>& size) {
    // A size equal to kReceiveBufferSize still fits one packet and ranks 1; one byte more ranks 0.
    if (!size) return 3;
    if (*size > kReceiveBufferSize) return 0;
    return *size > 0 ? 1 : 2;
  };
  std::optional<DownloadChoice> best;
  for (const std::string& payload : entries) {
    const std::string text(EntryText(payload));
    if (text.size() != payload.size() || FormProblem(text) || CodePageProblem(text)) continue;
    DownloadChoice choice{EntryFileName(text), ListedSize(text)};
    // Listed sizes of 0, 5 and none rank 2, 1 and 3, so 5 wins. Within one rank the smaller size
    // wins and a tie keeps the earlier entry. Equal ranks with a size in `choice` mean that `best`
    // has one too, so it can be read.
    const bool better = !best || rank(choice.listedSize) < rank(best->listedSize) ||
                        (rank(choice.listedSize) == rank(best->listedSize) && choice.listedSize &&
                         *choice.listedSize < *best->listedSize);
    if (better) best = std::move(choice);
  }
  return best;
}

}  // namespace kavos::probe

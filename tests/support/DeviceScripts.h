// Script pieces that the engine's and the window's tests both give the scripted device.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "link/ListEntry.h"
#include "support/ScriptedDevice.h"

namespace kavos::test {

// The i-th entry of a scripted listing.
inline std::string Entry(int i) { return "f" + std::to_string(i) + ".txt"; }

// A device that lists `count` entries, then ends with `ending`.
inline void ScriptListing(ScriptedDevice& device, int count, const std::string& ending) {
  device.Accept().Expect("NS_ALL");
  for (int i = 0; i < count; ++i) device.Send(Response(9997, Entry(i))).Expect("NS_NEXT");
  device.Send(ending);
}

// A device whose list runs long: `count` entries of `entrySize` bytes (at least 5), sent ahead
// of their requests a batch at a time (one wait per batch, not per entry), then the end code
// when `ends`. A client that stops reading earlier leaves the rest unsent.
inline void ScriptLongListing(ScriptedDevice& device, std::size_t entrySize, std::size_t count,
                              bool ends) {
  device.Accept().Expect("NS_ALL");
  const std::string entry = Response(9997, std::string(entrySize - 4, 'f') + ".txt");
  const std::size_t batch = std::max<std::size_t>(1, 16'000 / entry.size());
  for (std::size_t sent = 0; sent < count;) {
    const std::size_t inBatch = std::min(batch, count - sent);
    std::string entries, requests;
    for (std::size_t i = 0; i < inBatch; ++i) entries += entry;
    sent += inBatch;
    // The last entry's request comes only when the list goes on.
    const std::size_t answered = inBatch - (sent == count && !ends ? 1 : 0);
    for (std::size_t i = 0; i < answered; ++i) requests += "NS_NEXT";
    device.Send(entries).Expect(requests);
  }
  if (ends) device.Send(Response(9998));
}

// A device that lists `entries` and ends the list.
inline void ScriptListingOf(ScriptedDevice& device, const std::vector<std::string>& entries) {
  device.Accept().Expect("NS_ALL");
  for (const std::string& entry : entries) device.Send(Response(9997, entry)).Expect("NS_NEXT");
  device.Send(Response(9998));
}

// A name of 300 bytes, which no disk holds.
inline const std::string kTooLongName = std::string(296, 'n') + ".txt";

// A list of files that an unattended download must get past: a good file, a name no disk
// holds, a file larger than the client takes, one the device is scripted to refuse (r.txt),
// and another good file.
inline std::vector<std::string> ListWithUnstorableFiles() {
  return {MakeListEntry("a.txt", 1), MakeListEntry(kTooLongName, 1),
          MakeListEntry("big.bin", 1'200'000), MakeListEntry("r.txt", 1),
          MakeListEntry("e.txt", 1)};
}

// A device that deletes `name` when asked.
inline void ScriptDeletion(ScriptedDevice& device, const std::string& name) {
  device.Expect("DL_NS").Send(Response(9997)).Expect(name).Send(Response(9998));
}

// The device's side of one granted download: the name, then each response
// sent in turn, each answered by the client.
inline void ScriptFile(
    ScriptedDevice& device, const std::string& name,
    const std::vector<std::pair<std::string, std::string>>& responsesAndAnswers) {
  device.Expect("SS_NS").Send(Response(9997)).Expect(name);
  for (const auto& [response, answer] : responsesAndAnswers) {
    device.Send(response);
    if (!answer.empty()) device.Expect(answer);
  }
}

// The device's side of a granted download of a one-byte file: `name`'s first letter.
inline void ScriptOneByteFile(ScriptedDevice& device, const std::string& name) {
  ScriptFile(device, name, {{Response(1, name.substr(0, 1)), "SS1"}, {Response(9998), ""}});
}

}  // namespace kavos::test

// Script pieces that the engine's and the window's tests both give the scripted device.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

}  // namespace kavos::test

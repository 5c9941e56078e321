// A probe of one device: where it departs from what the client expects, found by talking to
// it the way the client does, while changing nothing on it and leaving nothing on the disk.
//
// Each step runs over a connection of its own, as the client's operations do:
//   1. the connection test: "TEST";
//   2. the list: "NS_ALL", then "NS_NEXT" after each entry;
//   3. a download of one listed file (probe/EntryRules.h ChooseDownload): "SS_NS", its name,
//      "SS1" after each packet, and once, after the first packet, "SS0", which asks for that
//      packet again; the file is stored in a fresh temporary folder, removed at once;
//   4. "DL_NS" alone: after the go-ahead the connection is closed without a file name, so
//      nothing is deleted;
//   5. "TEST" kSeriesLength times on a connection that acknowledges as most clients do, then as
//      often on one that acknowledges at once: whether responses come split, and what that
//      costs a client that delays its acknowledgements.
// Then the response times (every whole response read while acknowledging at once) and the
// list's entries are judged. Every answer is judged by the client's own rules: the response
// reader of link/ and the packet rules of the engine (operations/PacketAssembler.h).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "link/TcpClient.h"
#include "link/WireTrace.h"
#include "operations/Engine.h"
#include "probe/Report.h"

namespace kavos::probe {

inline constexpr int kSeriesLength = 7;

// How many entries the probe reads at most: as many as the client takes
// (operations/EngineState.h), so that a device that lists on without end cannot hold it. The
// rest of the list is left unchecked.
inline constexpr std::size_t kMostEntries = kMostListEntries;

struct ProbeSettings {
  std::string host;  // as the settings give it
  int port = 0;
  std::chrono::milliseconds connectTimeout = kConnectTimeout;
  std::chrono::milliseconds readTimeout = kReadTimeout;
  // Where the temporary folder for the downloaded file is made; empty: the system's folder
  // for temporary files.
  std::filesystem::path temporaryParent;
  // Asked before every request; true ends the probe there (Report::stopped).
  std::function<bool()> stopRequested;
  // Where every exchange goes (link/WireTrace.h); null for nowhere. It outlives the probe.
  WireTrace* trace = nullptr;
  // kMostEntries; a test sets fewer, to see a list cut off without listing 65,535 files.
  std::size_t mostEntries = kMostEntries;
};

// Runs the probe. When the first connection cannot be opened, the report says why
// (Report::unreachable) and holds nothing else. Never throws.
Report RunProbe(const ProbeSettings& settings);

}  // namespace kavos::probe

// The floor the client's exchanges are measured against: the same exchanges
// written on plain sockets (connect, send, recv), with none of the project's
// code, so the cost of the TCP client, the response reader and the engine
// shows in the ratio. A download also stores each file as the client does in
// its simplest durable form (a temporary file written, flushed and renamed,
// the folder flushed, the register rewritten the same way).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kavos::bench {

// "NS_ALL", then "NS_NEXT" after every entry until the end; returns the entries read.
int FloorListing(uint16_t port);

// "SS_NS", the name, then "SS1" after every packet until the end, `files` times;
// each file is stored in `folder` under `name` and registered in folder/register.txt.
void FloorDownload(uint16_t port, int files, const std::string& name,
                   const std::filesystem::path& folder);

}  // namespace kavos::bench

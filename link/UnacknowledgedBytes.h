// How much of what the client wrote the device's TCP has not yet acknowledged. The protocol has
// no delimiter between commands, so a command written while the one before is still on its way
// (a link that drops every frame for a while) would reach the device in one segment with it, to
// be read as one unknown word; the client asks this before it writes after a read has timed out.
// Each platform's way is in a file of its own.
#pragma once

#include <cstddef>
#include <optional>

#include "asio/ip/tcp.hpp"

namespace kavos {

// Bytes written to the open connection `socket` that the peer has not yet acknowledged, sent or
// not yet sent; none where the system cannot tell (an older system, a closed socket).
std::optional<std::size_t> UnacknowledgedBytes(asio::ip::tcp::socket& socket);

}  // namespace kavos

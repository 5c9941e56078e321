// Acknowledging every received segment at once. A device whose network stack writes a
// response's header and its payload apart, with Nagle's algorithm on, sends the payload only
// once the header is acknowledged; a client that delays that acknowledgement (about 40 ms on
// Linux, up to 200 ms on Windows) loses as much on every response of the stop-and-wait
// exchange. This concerns the acknowledgements alone (the client's own writes leave at once by the
// no-delay option, TcpClient.h). Each platform's way is in a file of its own.
#pragma once

#include "asio/ip/tcp.hpp"

namespace kavos {

// Once a connection is open: asks the system to acknowledge each segment at once. Returns
// whether the system took the setting; a refusal (an older system) changes nothing else, and
// the connection works as before, only slower against such a device.
bool AcknowledgeAtOnce(asio::ip::tcp::socket& socket);

// Before a wait for the rest of a response: sets again what the system drops on its own (Linux
// clears its quick acknowledgement after it has acknowledged, or when the program writes), which
// on Linux also sends an acknowledgement that is pending at once; does nothing where the
// setting lasts.
void RearmAcknowledgeAtOnce(asio::ip::tcp::socket& socket);

}  // namespace kavos

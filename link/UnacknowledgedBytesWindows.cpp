// Windows: the connection's TCP statistics (SIO_TCP_INFO, from Windows 10 version 1703), whose
// bytes in flight are those sent and not yet acknowledged; the client's commands are small and
// leave at once (no-delay), so none wait unsent. Systems that do not know the request refuse it
// and cannot tell.
#include "link/UnacknowledgedBytes.h"

#include <mstcpip.h>

namespace kavos {

std::optional<std::size_t> UnacknowledgedBytes(asio::ip::tcp::socket& socket) {
  DWORD version = 0;
  TCP_INFO_v0 info{};
  DWORD returned = 0;
  if (::WSAIoctl(socket.native_handle(), SIO_TCP_INFO, &version, sizeof version, &info, sizeof info,
                 &returned, nullptr, nullptr) != 0 ||
      returned < sizeof info) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(info.BytesInFlight);
}

}  // namespace kavos

// Linux: SIOCOUTQ, the bytes of the send queue from the first unacknowledged one to the last
// written. Systems without it cannot tell.
#include <sys/ioctl.h>
#if __has_include(<linux/sockios.h>)
#include <linux/sockios.h>
#endif

#include "link/UnacknowledgedBytes.h"

namespace kavos {

std::optional<std::size_t> UnacknowledgedBytes(asio::ip::tcp::socket& socket) {
#ifdef SIOCOUTQ
  int queued = 0;
  if (::ioctl(socket.native_handle(), SIOCOUTQ, &queued) != 0 || queued < 0) return std::nullopt;
  return static_cast<std::size_t>(queued);
#else
  (void)socket;
  return std::nullopt;
#endif
}

}  // namespace kavos

// Linux: TCP_QUICKACK, which lasts only until the system next acknowledges or the program
// writes, so it is set again before a wait inside a response; set while an acknowledgement is
// pending, it sends it at once. Systems without it keep their delayed acknowledgements.
#include <netinet/in.h>
#include <netinet/tcp.h>

#include "link/ImmediateAcknowledgement.h"

namespace kavos {

bool AcknowledgeAtOnce(asio::ip::tcp::socket& socket) {
#ifdef TCP_QUICKACK
  using QuickAck = asio::detail::socket_option::boolean<IPPROTO_TCP, TCP_QUICKACK>;
  asio::error_code error;
  socket.set_option(QuickAck(true), error);
  return !error;
#else
  (void)socket;
  return false;
#endif
}

void RearmAcknowledgeAtOnce(asio::ip::tcp::socket& socket) { AcknowledgeAtOnce(socket); }

}  // namespace kavos

// Windows: the socket's acknowledgement frequency set to 1 (SIO_TCP_SET_ACK_FREQUENCY), which
// lasts for the connection. Systems that do not know it refuse it; they keep acknowledging
// every second segment or after their delay.
#include "link/ImmediateAcknowledgement.h"

#include <mstcpip.h>

namespace kavos {

bool AcknowledgeAtOnce(asio::ip::tcp::socket& socket) {
  TCP_ACK_FREQUENCY_PARAMETERS frequency{};
  frequency.TcpDelayedAckFrequency = 1;
  DWORD returned = 0;
  return ::WSAIoctl(socket.native_handle(), SIO_TCP_SET_ACK_FREQUENCY, &frequency, sizeof frequency,
                    nullptr, 0, &returned, nullptr, nullptr) == 0;
}

void RearmAcknowledgeAtOnce(asio::ip::tcp::socket& /*socket*/) {}

}  // namespace kavos

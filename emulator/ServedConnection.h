// One client connection as the server holds it: a session that serves the folder, or one
// that replays a recorded exchange.
#pragma once

namespace kavos::emulator {

class ServedConnection {
 public:
  virtual ~ServedConnection() = default;
  virtual void Start() = 0;
  // Closes the connection; for the server's stop.
  virtual void Stop() = 0;
};

}  // namespace kavos::emulator

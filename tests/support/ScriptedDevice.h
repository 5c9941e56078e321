// A stand-in for the device in tests: a listener on 127.0.0.1 (a port of its
// own) that follows a script on a thread of its own. It sends exact bytes, in
// pieces and with pauses if told, closes when told, and records every byte
// the client wrote. Written on Asio, so the same device serves the tests on Linux and Windows.
//
// After its last step the device sends nothing more: it records what the client writes until
// the client closes (or has written nothing for the step limit, 15 s). So a device that falls
// silent needs no pause at the script's end; one that is silent and then speaks again holds (Hold)
// until the test releases it, after the client's read has timed out, rather than sleeping for
// longer than the time-out and hoping.
//
// A client that waits by the devices' time (ScriptedTime.h) meets a silent device's time-out at
// once, and a pause lasts its length for it without the test waiting it out; a client on the
// steady clock waits for both in real time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ScriptedTime.h"

namespace kavos::test {

// A response as the device sends it: a header of four decimal digits each, then the payload.
std::string Response(int code, const std::string& payload = "");
// A header whose fields are given as they stand on the wire.
std::string RawHeader(const std::string& lengthField, const std::string& codeField);

// A port on 127.0.0.1 that nothing listens on any more: a connect to it is refused.
uint16_t UnusedLoopbackPort();

class ScriptedDevice {
 public:
  ScriptedDevice();
  ~ScriptedDevice();

  uint16_t Port() const { return port_; }

  // Script steps, run in order once Start() is called.
  ScriptedDevice& Accept();                          // wait for the next connection
  ScriptedDevice& Expect(const std::string& bytes);  // read that many bytes from the client
  ScriptedDevice& Send(const std::string& bytes);
  ScriptedDevice& SendInPieces(const std::string& bytes, std::size_t pieceSize,
                               std::chrono::milliseconds pause);
  // Sends nothing for `pause` of the devices' time (ScriptedTime.h).
  ScriptedDevice& Pause(std::chrono::milliseconds pause);
  // Sends nothing, and reads nothing, until a client's wait by the devices' time has timed out
  // (or the step limit has passed); for a device that stays silent and then reads what a client
  // writes after its time-out.
  ScriptedDevice& SilentUntilTimeOut();
  // Sends nothing until Release() (or the step limit). One hold per script: once released,
  // every later hold passes at once.
  ScriptedDevice& Hold();
  ScriptedDevice& Close();  // close the current connection

  // Lets the script's hold go on; callable before the script reaches it.
  void Release();

  void Start();

  // Waits until the script has run and the client has closed its connection
  // (bounded), then returns every byte the client wrote, over all connections.
  std::string Received();
  int Connections() const { return connections_; }
  // False when a step could not run (no connection came, the client went silent).
  bool ScriptCompleted();

  // Whether the device sends nothing until the test releases it or time passes: not started,
  // holding, through its script, pausing, or silent until a time-out. A device that expects
  // bytes is not silent: the client's bytes may be on their way (held back by the client's own
  // system until an acknowledgement comes). Asked by ScriptedTime, from the client's thread.
  bool Silent() const { return silent_; }

 private:
  struct Sockets;  // the listener and the current connection

  void Run();
  // Waits, in short slices, until `done` or the step's limit or the device's end.
  bool Await(const bool& done);
  bool AcceptNext();
  // Bytes received within the step's limit; 0 when none came or the connection ended.
  std::size_t ReceiveSome(char* buffer, std::size_t size);
  void DrainUntilClosed();
  bool ReadExactly(std::size_t n);
  bool SendAll(const char* data, std::size_t n);

  std::unique_ptr<Sockets> sockets_;
  uint16_t port_ = 0;
  std::vector<std::function<bool()>> steps_;
  std::thread thread_;
  std::mutex mutex_;
  std::string received_;
  std::atomic<int> connections_{0};
  std::atomic<bool> completed_{false};
  std::atomic<bool> stopping_{false};
  std::condition_variable released_;
  bool releaseGiven_ = false;  // under mutex_
  bool holding_ = false;       // under mutex_
  // Set by the test's thread, or under the devices' time's lock, whenever the device is to speak
  // again, so that a client's wait never finds it silent then.
  std::atomic<bool> silent_{true};
};

// A listener on 127.0.0.1 whose backlog is full, so a connect to it neither
// succeeds nor is refused: it times out.
class FullBacklogListener {
 public:
  FullBacklogListener();
  ~FullBacklogListener();
  uint16_t Port() const { return port_; }

 private:
  struct Sockets;  // the listener and the connections that fill its queue

  std::unique_ptr<Sockets> sockets_;
  uint16_t port_ = 0;
};

}  // namespace kavos::test

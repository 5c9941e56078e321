// The emulator's settings and their command line.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/Faults.h"
#include "link/Protocol.h"

namespace kavos::emulator {

// This machine alone: the emulator serves its folder to the network only when told to.
inline constexpr std::string_view kDefaultListenAddress = "127.0.0.1";
inline constexpr std::size_t kDefaultPacketSize = 1024;
// How long a file name may pause before it counts as complete. The client
// writes a name in one piece, so on a local or wireless link its pieces
// follow each other within a few milliseconds.
inline constexpr std::chrono::milliseconds kDefaultNameGap{40};

struct EmulatorOptions {
  std::filesystem::path folder;
  std::string address{kDefaultListenAddress};
  // The device's own port, so only the address needs changing in the client's window; 0: any
  // free port, reported at start.
  uint16_t port = kDefaultDevicePort;
  std::size_t packetSize = kDefaultPacketSize;
  std::chrono::milliseconds nameGap = kDefaultNameGap;
  // Each response's header and payload in two writes, with Nagle's algorithm on, as a small
  // network stack may send them: the payload leaves only once the header is acknowledged.
  bool splitWrites = false;
  bool verbose = false;
  FaultSettings faults;
  // A wire trace to answer clients from, as the device answered then, instead of a folder.
  std::filesystem::path replay;
};

// A command line that cannot be used; the text says why.
class OptionsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  EmulatorOptions options;
  bool help = false;     // --help: show HelpText and do nothing else
  bool version = false;  // --version: show VersionText and do nothing else
};

// Reads the arguments that follow the program name. Every option takes its
// value as the next argument or after "=" ("--port 0", "--port=0"). "--" ends
// the options: one argument may follow it, the folder, so that a folder whose
// name starts with "-" can be given. Throws OptionsError for an unknown
// option, a missing or bad value, more than one folder, or a missing folder
// (unless --help or --version is given). --replay FILE takes the folder's place, and the
// options that shape what a folder's device sends (packets, faults) do not go with it.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText(std::string_view program);

// One line: the program's name and version.
std::string VersionText(std::string_view program);

}  // namespace kavos::emulator

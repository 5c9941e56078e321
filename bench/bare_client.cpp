// The bare client on plain sockets (SocketFloor.h) as a program of its own, so its system calls
// can be counted beside kavos's (bench/syscalls.sh):
//   kavos_bare_client list PORT                     the whole list
//   kavos_bare_client get PORT FILES NAME FOLDER    FILES downloads of NAME, stored durably
// Every device is on 127.0.0.1.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "SocketFloor.h"

int main(int argc, char* argv[]) {
  try {
    if (argc == 3 && std::string_view(argv[1]) == "list") {
      std::printf("%d entries\n", kavos::bench::FloorListing(std::atoi(argv[2])));
      return 0;
    }
    if (argc == 6 && std::string_view(argv[1]) == "get") {
      kavos::bench::FloorDownload(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argv[5]);
      return 0;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kavos_bare_client: %s\n", error.what());
    return 1;
  }
  std::fprintf(stderr, "usage: kavos_bare_client list PORT | get PORT FILES NAME FOLDER\n");
  return 2;
}

/*
 * Speaks the client's side of the listing and the download over one blocking connection per call,
 * in strict turns: a command goes out, then one whole response is read. Each response opens with a
 * fixed-size header that gives the length of the payload after it. A failed connection, send,
 * receive or file write throws std::runtime_error and ends the call.
 */
#include "SocketFloor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kavos::bench {
namespace {

constexpr std::size_t kHeader = 8;

class Socket {
 public:
  explicit Socket(uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("floor: cannot connect");
    }
  }
  ~Socket() { ::close(fd_); }

  void Send(std::string_view bytes) {
    if (::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("floor: send failed");
    }
  }
  void Receive(char* into, std::size_t n) {
    while (n > 0) {
      const ssize_t got = ::recv(fd_, into, n, 0);
      if (got <= 0) throw std::runtime_error("floor: receive failed");
      into += got;
      n -= static_cast<std::size_t>(got);
    }
  }
  // Reads a response into `payload`; returns its code.
  int Response(std::vector<char>& payload) {
    char header[kHeader + 1] = {};
    Receive(header, kHeader);
    // The code is read first because the terminator below overwrites its first digit. From
    // "00229997" this takes 9997, and the cut header then gives a length of 22.
    const int code = std::atoi(header + 4);
    header[4] = '\0';
    payload.resize(static_cast<std::size_t>(std::atoi(header)));
    Receive(payload.data(), payload.size());
    return code;
  }

 private:
  int fd_;
};

// The contents are flushed before the rename, so the target's name never stands for a half-written
// file; flushing the folder then makes the rename itself last. The temporary file sits in the same
// folder because a rename cannot cross file systems.
void WriteDurably(const std::filesystem::path& target, const char* data, std::size_t size) {
  const std::filesystem::path temporary = target.parent_path() / ".floor.tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size) || ::fsync(fd) != 0) {
    throw std::runtime_error("floor: cannot write " + temporary.string());
  }
  ::close(fd);
  std::filesystem::rename(temporary, target);
  const int directory = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  ::fsync(directory);
  ::close(directory);
}

}  // namespace

int FloorListing(uint16_t port) {
  Socket device(port);
  std::vector<char> payload;
  device.Send("NS_ALL");
  int entries = 0;
  // The end response carries another code, so it is not counted and gets no "NS_NEXT".
  while (device.Response(payload) == 9997) {
    ++entries;
    device.Send("NS_NEXT");
  }
  return entries;
}

void FloorDownload(uint16_t port, int files, const std::string& name,
                   const std::filesystem::path& folder) {
  Socket device(port);
  std::vector<char> payload;
  std::vector<char> file(1'000'000);
  std::string names;
  for (int i = 0; i < files; ++i) {
    device.Send("SS_NS");
    device.Response(payload);
    device.Send(name);
    std::size_t length = 0;
    for (int code; (code = device.Response(payload)) != 9998;) {
      std::memcpy(file.data() + length, payload.data(), payload.size());
      length += payload.size();
      device.Send("SS1");
    }
    WriteDurably(folder / name, file.data(), length);
    // The name is the same in each round, so with three files the data is stored three times but
    // the register is written once.
    if (names.find(name + "\r\n") != std::string::npos)
      continue;  // registered once, as the client does
    names += name + "\r\n";
    WriteDurably(folder / "register.txt", names.data(), names.size());
  }
}

}  // namespace kavos::bench

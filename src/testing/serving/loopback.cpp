#include "testing/serving/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace omni::testing {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port and address are put into network byte order, as sockaddr_in requires.
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

int ConnectToLoopback(int port) {
  // SOCK_CLOEXEC keeps this socket out of the children that the tests fork and exec.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(port);
  // On success the caller owns the descriptor and must close it.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  ::close(fd);
  return -1;
}

int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 makes bind take any free port, and getsockname then reads back which port it chose.
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

bool LoopbackAccepts(int port) {
  const int fd = ConnectToLoopback(port);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

std::optional<std::string> LoopbackGreeting(int port) {
  const int fd = ConnectToLoopback(port);
  if (fd < 0) return std::nullopt;
  // With SO_RCVTIMEO, recv fails after two seconds of silence, and that gives the empty string.
  const timeval wait{.tv_sec = 2, .tv_usec = 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char buffer[256];
  // Makes a single recv of at most 256 bytes, so a longer or split greeting is cut short.
  const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
  ::close(fd);
  return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

}  // namespace omni::testing

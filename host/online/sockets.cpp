/*
 * Wraps the IPv4 socket calls behind plain descriptors, with -1 for failure. Listening, connecting
 * and UDP sockets all get their address from Resolve, and a descriptor is closed here when a later
 * step of its setup fails. On success the caller owns it and gives it back through CloseSocket.
 * Sockets are opened close-on-exec, so they do not leak into programs the process starts.
 */
#include "host/online/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host::online {

namespace {

bool Resolve(const std::string& host, uint16_t port, sockaddr_in* out) {
  std::memset(out, 0, sizeof *out);
  out->sin_family = AF_INET;
  out->sin_port = htons(port);
  if (host.empty() || host == "0.0.0.0") {
    out->sin_addr.s_addr = htonl(INADDR_ANY);
    return true;
  }
  // A numeric address is taken as it is; only other text goes to the name lookup, which can block.
  if (inet_pton(AF_INET, host.c_str(), &out->sin_addr) == 1) return true;
  addrinfo hints{};
  // Restricting the answer to IPv4 is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
  out->sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
  freeaddrinfo(res);
  return true;
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Asks the system for the port in use, which matters after binding to port 0, when the system
// chose it.
uint16_t BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

}  // namespace

bool ParseHostPort(const std::string& text, uint16_t defaultPort, std::string* host, uint16_t* port) {
  const size_t colon = text.rfind(':');
  *port = defaultPort;
  *host = text.substr(0, colon);
  // Without a colon, substr has taken the whole text as host: "hub" keeps the default port, while
  // "hub:7000" splits into "hub" and 7000.
  if (colon == std::string::npos) return !text.empty();
  char* end = nullptr;
  const long p = std::strtol(text.c_str() + colon + 1, &end, 10);
  // Trailing characters fail, as in "hub:70x", and so does a missing host, as in ":7000". Both
  // outputs have been written by then, so ignore them on false.
  if (*end != 0 || p < 0 || p > 65535 || host->empty()) return false;
  *port = uint16_t(p);
  return true;
}

int ListenTcp(const std::string& host, uint16_t port, uint16_t* boundPort) {
  sockaddr_in a;
  if (!Resolve(host, port, &a)) return -1;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  // Lets a restarted listener bind its port again while old connections still linger in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 64) != 0) {
    close(fd);
    return -1;
  }
  SetNonBlocking(fd);
  if (boundPort) *boundPort = BoundPort(fd);
  return fd;
}

int ConnectTcp(const std::string& host, uint16_t port, int timeoutMs) {
  sockaddr_in a;
  if (!Resolve(host, port, &a)) return -1;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Non-blocking only for the connect, so that poll can bound the wait; blocking mode is restored
  // once connected.
  SetNonBlocking(fd);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
    close(fd);
    return -1;
  }
  pollfd p{fd, POLLOUT, 0};
  int err = 0;
  socklen_t len = sizeof err;
  // A refused connection also wakes the poll, so SO_ERROR decides whether the connect really
  // succeeded.
  if (poll(&p, 1, timeoutMs) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const int one = 1;
  // Small frames go out at once instead of waiting to be joined with later ones.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

int OpenUdp(const std::string& host, uint16_t* boundPort) {
  sockaddr_in a;
  if (!Resolve(host, 0, &a)) return -1;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Asks for 4 MiB so that bursts between two reads are less likely to be lost; the system may
  // grant less, and the result is not checked.
  const int size = 4 << 20;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  SetNonBlocking(fd);
  if (boundPort) *boundPort = BoundPort(fd);
  return fd;
}

bool SendAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL makes a closed peer an error return here instead of a SIGPIPE that would end
    // the process.
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n > 0) {
      data += n;
      size -= size_t(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      pollfd p{fd, POLLOUT, 0};
      // The 5 seconds apply to each stall, not to the whole send. After false, part of the data
      // may have gone out, so the stream can be cut inside a frame.
      if (poll(&p, 1, 5000) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

uint32_t PeerIpv4(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return a.sin_addr.s_addr;
}

void CloseSocket(int fd) {
  // Accepts the -1 of a failed open, so callers need no test of their own.
  if (fd >= 0) close(fd);
}

}  // namespace host::online

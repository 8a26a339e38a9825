/*
 * Turns a setting string into an open port on a POSIX terminal. OpenSerialPort locks and
 * configures the device, connects the side channel if one is named, and hands both descriptors to
 * a TerminalPort, which then owns them. Data travels over the terminal; modem lines go through
 * ioctl calls, or as text messages when there is a side channel. The running count of written
 * bytes ties the two paths together, so the hello must come before the first write.
 */
#include "host/serial/serial_port.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <cstring>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace host {
namespace {

// How long a write may wait for room, and a side-channel answer for the board.
constexpr int kWriteWaitMs = 1000;
constexpr int kLineAnswerWaitMs = 5000;

// Answers 1 when a wanted event holds, 0 on timeout, and -1 when poll fails or reports only
// something else, such as a hangup.
int WaitFor(int fd, short events, int waitMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, waitMs);
    if (n >= 0) return n > 0 && (p.revents & events) ? 1 : (n > 0 ? -1 : 0);
    // An interrupted poll starts again with the full waitMs, so signals can lengthen the wait.
    if (errno != EINTR) return -1;
  }
}

int WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return 0;
    // A full descriptor gets kWriteWaitMs for each stall, not for the whole buffer, so a slow but
    // moving reader does not fail a long write.
    if (WaitFor(fd, POLLOUT, kWriteWaitMs) != 1) return 0;
  }
  return 1;
}

// Raw 115,200-baud 8N1: no parity, no flow control of either kind, no line editing;
// reads answer at once (the port waits with poll instead).
int MakeRaw(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return 0;
  ::cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::cfsetispeed(&t, B115200) != 0 || ::cfsetospeed(&t, B115200) != 0) return 0;
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

class TerminalPort : public SerialPort {
 public:
  TerminalPort(int fd, int lines) : fd_(fd), lines_(lines) {}
  ~TerminalPort() override {
    if (lines_ >= 0) ::close(lines_);
    ::close(fd_);
  }

  int Waiting() override {
    int n = 0;
    return ::ioctl(fd_, FIONREAD, &n) == 0 ? n : -1;
  }

  int Read(uint8_t* out, int capacity, uint32_t waitMs) override {
    if (capacity <= 0) return 0;
    // Skips the poll when bytes already wait; a failed count (-1) goes to the poll as well, which
    // then decides.
    if (Waiting() <= 0) {
      const int ready = WaitFor(fd_, POLLIN, int(waitMs));
      if (ready <= 0) return ready;
    }
    for (;;) {
      const ssize_t n = ::read(fd_, out, size_t(capacity));
      if (n >= 0) return int(n);
      // The descriptor is non-blocking, so EAGAIN means nothing to read rather than a failed port.
      if (errno == EAGAIN) return 0;
      if (errno != EINTR) return -1;
    }
  }

  int Write(const uint8_t* data, int size) override {
    if (size <= 0) return 1;
    if (!WriteAll(fd_, data, size_t(size))) return 0;
    written_ += uint64_t(size);
    return 1;
  }

  int GetCts() override {
    if (lines_ < 0) {
      int bits = 0;
      return ::ioctl(fd_, TIOCMGET, &bits) == 0 ? ((bits & TIOCM_CTS) ? 1 : 0) : -1;
    }
    // After writes of 3 bytes and 1 byte this asks "C 4", and the board holds its answer until it
    // has read 4 bytes of this session.
    const std::string ask = "C " + std::to_string(written_) + "\n";
    if (!WriteAll(lines_, ask.data(), ask.size())) return -1;
    std::string answer;
    if (!ReadLineFromBoard(&answer)) return -1;
    return answer == "1" ? 1 : answer == "0" ? 0 : -1;
  }

  int SetRts(int on) override {
    if (lines_ < 0) {
      // The set and clear calls touch only the bits given, so the other modem lines keep their
      // levels.
      int bit = TIOCM_RTS;
      return ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
    }
    return WriteAll(lines_, on ? "R1\n" : "R0\n", 3);
  }

  // The board counts this session's bytes from the hello it has acknowledged.
  int Hello() {
    std::string answer;
    return WriteAll(lines_, "H\n", 2) && ReadLineFromBoard(&answer) && answer == "ok";
  }

 private:
  // Takes one byte at a time so that nothing after the newline is consumed. The time limit starts
  // afresh for each byte; a closed channel (read of 0) fails.
  int ReadLineFromBoard(std::string* line) {
    line->clear();
    for (;;) {
      if (WaitFor(lines_, POLLIN, kLineAnswerWaitMs) != 1) return 0;
      char c;
      const ssize_t n = ::read(lines_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return 0;
      if (c == '\n') return 1;
      line->push_back(c);
    }
  }

  int fd_;
  int lines_;
  uint64_t written_ = 0;
};

int ConnectSideChannel(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, because the terminating null must fit.
  if (path.size() >= sizeof(address.sun_path)) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

const char* SerialPortSetting(const char* name) {
  if (!name || std::string(name) != "COM2") return nullptr;
  // The answer points into the environment, so changing this variable later can invalidate it.
  const char* setting = ::getenv("KS_JVS_PORT");
  return setting && *setting ? setting : nullptr;
}

std::unique_ptr<SerialPort> OpenSerialPort(const char* setting) {
  if (!setting) return nullptr;
  const std::string text(setting);
  const size_t comma = text.find(',');
  // Without a comma, find gives npos and substr takes the whole text as the device.
  const std::string device = text.substr(0, comma);
  // O_NOCTTY keeps the device from becoming the process's controlling terminal; O_NONBLOCK lets
  // WriteAll and Read see EAGAIN instead of blocking.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Not shared: a second opener of the same device is refused.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !::isatty(fd) || !MakeRaw(fd) || ::tcflush(fd, TCIOFLUSH) != 0) {
    ::close(fd);
    return nullptr;
  }
  int lines = -1;
  if (comma != std::string::npos) {
    lines = ConnectSideChannel(text.substr(comma + 1));
    if (lines < 0) {
      ::close(fd);
      return nullptr;
    }
  }
  auto port = std::make_unique<TerminalPort>(fd, lines);
  // The port owns both descriptors by now, so a failed hello closes them through its destructor.
  if (lines >= 0 && !port->Hello()) return nullptr;
  return port;
}

}  // namespace host

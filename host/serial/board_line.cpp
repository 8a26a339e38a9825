/*
 * Offers a pseudo-terminal as a serial device, with a local socket beside it for line states that
 * travel as text messages. Wait is the centre: it polls the terminal, the listener, standard input
 * and the clients, serves the sockets and input itself, and leaves terminal bytes for the caller
 * to take with Read. Read advances consumed_, which decides when a client's waiting query may be
 * answered, so the caller must keep alternating Wait and Read. A failure in Open undoes everything
 * through Close.
 */
#include "host/serial/board_line.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>

namespace host {
namespace {

// Limits each wait for room, not the whole write.
constexpr int kBoardWriteWaitMs = 1000;

int SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

int SendText(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // Without MSG_NOSIGNAL, a client that has gone away would raise SIGPIPE and end the process.
    const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    done += size_t(n);
  }
  return 1;
}

}  // namespace

BoardLine::~BoardLine() { Close(); }

int BoardLine::Open() {
  Close();
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return Close(), 0;
  char name[256];
  if (::ptsname_r(master_, name, sizeof name) != 0) return Close(), 0;
  device_ = name;
  // Kept open here as well, so that the master does not report a hang-up when another program
  // closes the device.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0) return Close(), 0;
  ::cfmakeraw(&t);
  // Raw mode stops the terminal from echoing or translating bytes, and a non-blocking master lets
  // Read answer 0 when nothing waits.
  if (::tcsetattr(slave_, TCSANOW, &t) != 0 || !SetNonBlocking(master_)) return Close(), 0;

  std::string pattern = (std::filesystem::temp_directory_path() / "jvsboard.XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return Close(), 0;
  folder_ = pattern;
  socket_ = folder_ + "/lines";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must fit with its closing zero, which the copy below includes.
  if (socket_.size() >= sizeof(address.sun_path)) return Close(), 0;
  std::memcpy(address.sun_path, socket_.c_str(), socket_.size() + 1);
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 4) != 0)
    return Close(), 0;
  return 1;
}

void BoardLine::Close() {
  for (Client& c : clients_) ::close(c.fd);
  clients_.clear();
  for (int* fd : {&listener_, &slave_, &master_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (!folder_.empty()) {
    // The error code keeps remove_all from throwing, as Close also runs from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  folder_.clear();
}

std::string BoardLine::Setting() const { return device_ + "," + socket_; }

int BoardLine::Wait(uint32_t waitMs) {
  // Bytes read since the last call may have met a query, which should not wait out the poll.
  AnswerQueries();
  std::vector<pollfd> fds;
  fds.push_back({master_, POLLIN, 0});
  fds.push_back({listener_, POLLIN, 0});
  // When standard input is not watched, inputAt equals clientsAt, and the test below skips
  // ReadInput.
  const size_t inputAt = fds.size();
  if (watchInput_ && !inputClosed_) fds.push_back({0, POLLIN, 0});
  const size_t clientsAt = fds.size();
  for (const Client& c : clients_) fds.push_back({c.fd, POLLIN, 0});
  // A whole line already taken in is ready at once.
  const bool lineWaiting = input_.find('\n') != std::string::npos;
  const int n = ::poll(fds.data(), fds.size(), lineWaiting ? 0 : int(waitMs));
  int ready = 0;
  if (n > 0) {
    if (fds[1].revents & POLLIN) Accept();
    if (inputAt < clientsAt && fds[inputAt].revents) ReadInput();
    // i walks the polled entries and k the live list. If the first of three clients is dropped,
    // the second moves to index 0, so k stays while i goes on. A client just accepted sits past
    // the polled ones and is served on the next call.
    for (size_t i = clientsAt, k = 0; i < fds.size(); ++i) {
      if (fds[i].revents && !ServeClient(clients_[k])) {
        ::close(clients_[k].fd);
        clients_.erase(clients_.begin() + long(k));
        continue;
      }
      ++k;
    }
    if (fds[0].revents & POLLIN) ready |= kHostBytes;
  }
  AnswerQueries();
  if (input_.find('\n') != std::string::npos) ready |= kInputLine;
  if (inputClosed_ && input_.empty()) ready |= kInputClosed;
  return ready;
}

// Answers 0 alike for no capacity, nothing waiting and an error.
int BoardLine::Read(uint8_t* out, int capacity) {
  if (capacity <= 0) return 0;
  for (;;) {
    const ssize_t n = ::read(master_, out, size_t(capacity));
    if (n > 0) {
      consumed_ += uint64_t(n);
      return int(n);
    }
    if (n < 0 && errno == EINTR) continue;
    return 0;
  }
}

int BoardLine::Write(const uint8_t* data, int size) {
  int done = 0;
  while (done < size) {
    const ssize_t n = ::write(master_, data + done, size_t(size - done));
    if (n > 0) {
      done += int(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Only a full buffer is worth waiting for. A failure may come after part of the data has gone
    // out.
    if (n < 0 && errno != EAGAIN) return 0;
    pollfd p{master_, POLLOUT, 0};
    if (::poll(&p, 1, kBoardWriteWaitMs) != 1) return 0;
  }
  return 1;
}

int BoardLine::TakeInputLine(std::string* line) {
  const size_t end = input_.find('\n');
  if (end == std::string::npos) {
    // The last line of a closed input needs no end.
    if (!inputClosed_ || input_.empty()) return 0;
    *line = input_;
    input_.clear();
    return 1;
  }
  *line = input_.substr(0, end);
  // Takes the newline along: "go\r\nx" gives "go" and leaves "x".
  input_.erase(0, end + 1);
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return 1;
}

void BoardLine::Accept() {
  const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  // Queries count from the bytes consumed so far, until the client sends "H".
  if (fd >= 0) clients_.push_back(Client{fd, {}, consumed_, {}});
}

// False tells Wait to close and drop the client. Messages may arrive split or joined, so an
// unfinished one stays in received until its newline comes.
bool BoardLine::ServeClient(Client& client) {
  char buffer[256];
  const ssize_t n = ::read(client.fd, buffer, sizeof buffer);
  if (n <= 0) return n < 0 && errno == EINTR;
  client.received.append(buffer, size_t(n));
  for (size_t end; (end = client.received.find('\n')) != std::string::npos;) {
    const std::string message = client.received.substr(0, end);
    client.received.erase(0, end + 1);
    if (message == "H") {
      // Whatever still waits came from an earlier session.
      int waiting = 0;
      if (::ioctl(master_, FIONREAD, &waiting) != 0) waiting = 0;
      // With 100 bytes consumed and 20 waiting the base is 120, so "C 5" is answered once 125 have
      // been read.
      client.base = consumed_ + uint64_t(waiting);
      if (!SendText(client.fd, "ok\n")) return false;
    } else if (message == "R0" || message == "R1") {
      rts_ = message[1] - '0';
    } else if (message.size() > 2 && message[0] == 'C' && message[1] == ' ') {
      // Text that is no number reads as 0, which asks for an answer as soon as the base is
      // reached.
      client.ctsQueries.push_back(std::strtoull(message.c_str() + 2, nullptr, 10));
    }
  }
  return true;
}

// Answers in the order asked, so an unmet query holds back those behind it. The value sent is
// sense_ at the time of answering, not of asking.
void BoardLine::AnswerQueries() {
  for (Client& c : clients_) {
    size_t answered = 0;
    while (answered < c.ctsQueries.size() && consumed_ >= c.base + c.ctsQueries[answered]) {
      SendText(c.fd, sense_ ? "1\n" : "0\n");
      ++answered;
    }
    c.ctsQueries.erase(c.ctsQueries.begin(), c.ctsQueries.begin() + long(answered));
  }
}

void BoardLine::ReadInput() {
  char buffer[512];
  // Called after poll reports the descriptor, since this read may block. End of file or a lasting
  // error marks the input closed, and Wait stops polling it.
  const ssize_t n = ::read(0, buffer, sizeof buffer);
  if (n > 0)
    input_.append(buffer, size_t(n));
  else if (n == 0 || errno != EINTR)
    inputClosed_ = true;
}

}  // namespace host

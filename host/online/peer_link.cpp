/*
 * Outgoing payloads are sealed with the peer's key and a rising counter, then pass through the
 * fault shim, which calls back into EmitLocked to reach the socket. Incoming datagrams are checked
 * in ReadSocketLocked for header, known sender, fresh counter and tag, in that order. One mutex
 * guards the peers, the held datagrams, the shim and the counts; methods ending in Locked expect
 * the caller to hold it. A peer must be added before anything can be sent to it or accepted from
 * it.
 */
#include "host/online/peer_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

#include "host/online/sockets.h"

namespace host::online {

PeerLink::~PeerLink() { Close(); }

bool PeerLink::Open(const std::string& host, std::string* error) {
  // Close takes the mutex itself, so it has to run before the lock below; the mutex is not
  // recursive. Opening again therefore also forgets the peers.
  Close();
  if (sodium_init() < 0) {
    *error = "the crypto library did not start";
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  fd_ = OpenUdp(host, &port_);
  if (fd_ < 0) {
    *error = "cannot open a datagram socket on " + host;
    return false;
  }
  if (const char* faults = std::getenv("KS_NET_FAULTS"); faults && *faults) {
    FaultConfig config;
    if (!ParseFaultConfig(faults, &config, error)) return false;
    shim_.Configure(config);
  }
  return true;
}

void PeerLink::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  CloseSocket(fd_);
  fd_ = -1;
  // Keys are wiped before clear gives their memory back.
  for (auto& [id, p] : peers_) sodium_memzero(p.key, sizeof p.key);
  peers_.clear();
  held_.clear();
}

void PeerLink::SetSelf(UserId self) {
  std::lock_guard<std::mutex> lock(mutex_);
  self_ = self;
}

void PeerLink::AddPeer(const PeerKeyInfo& info) {
  std::lock_guard<std::mutex> lock(mutex_);
  Peer& p = peers_[info.peer];
  std::memcpy(p.key, info.key, 32);
  p.ipv4 = info.ipv4;
  p.port = info.port;
  // Adding a known peer again starts it over: the next datagram carries counter 1, and the new
  // window has seen nothing yet.
  p.sendCounter = 0;
  p.window = ReplayWindow();
}

void PeerLink::RemovePeer(UserId peer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // What the peer sent before it left (its leave notices, typically) is already in the
  // socket: it is opened with the key while the key is still known, and delivered later.
  uint8_t plain[kMaxDatagram];
  // The drain also takes datagrams from other peers; held_ keeps them in the order they were read.
  size_t got = 0;
  UserId from = 0;
  while (ReadSocketLocked(plain, &got, &from)) held_.push_back(Held{from, std::vector<uint8_t>(plain, plain + got)});
  if (auto it = peers_.find(peer); it != peers_.end()) {
    sodium_memzero(it->second.key, 32);
    peers_.erase(it);
  }
}

bool PeerLink::HasPeer(UserId peer) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return peers_.count(peer) != 0;
}

void PeerLink::EmitLocked(UserId to, const uint8_t* data, size_t size) {
  auto it = peers_.find(to);
  // The peer is looked up again here because the shim may let a datagram out later than Send, when
  // the peer is already gone. It is then dropped silently.
  if (it == peers_.end() || fd_ < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // The address is copied as it is, so it must already be in network byte order; the port is kept
  // in host order and converted.
  a.sin_addr.s_addr = it->second.ipv4;
  a.sin_port = htons(it->second.port);
  sendto(fd_, data, size, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

bool PeerLink::Send(UserId to, const uint8_t* data, size_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = peers_.find(to);
  if (it == peers_.end() || size > kMaxDatagramPayload || fd_ < 0) return false;
  uint8_t out[kMaxDatagram];
  // The counter rises before use, so no two datagrams sealed since AddPeer share one, and the
  // first carries 1.
  const size_t n = SealDatagram(it->second.key, self_, ++it->second.sendCounter, data, size, out);
  // This counts datagrams handed to the shim, whatever the shim then does with them.
  ++counts_.sent;
  shim_.Process(to, out, n, [this](UserId t, const uint8_t* d, size_t s) { EmitLocked(t, d, s); });
  return true;
}

bool PeerLink::Receive(uint8_t* buffer, size_t capacity, size_t* size, UserId* from) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Polling for input also drives the shim's delayed output.
  shim_.Tick([this](UserId t, const uint8_t* d, size_t s) { EmitLocked(t, d, s); });
  uint8_t plain[kMaxDatagram];
  size_t got = 0;
  UserId sender = 0;
  while (true) {
    // Held datagrams were read from the socket earlier, so they go first to keep the arrival
    // order.
    if (!held_.empty()) {
      const Held& h = held_.front();
      sender = h.from;
      got = h.payload.size();
      std::memcpy(plain, h.payload.data(), got);
      held_.pop_front();
    } else if (!ReadSocketLocked(plain, &got, &sender)) {
      return false;
    }
    // A payload too large for the caller's buffer is dropped, not cut, and the next one is tried.
    if (got > capacity) {
      ++counts_.droppedBadLength;
      continue;
    }
    std::memcpy(buffer, plain, got);
    *size = got;
    *from = sender;
    ++counts_.delivered;
    return true;
  }
}

bool PeerLink::ReadSocketLocked(uint8_t* plain, size_t* size, UserId* from) {
  // The extra byte makes an overlong datagram show a length above kMaxDatagram, where recv would
  // otherwise cut it to a size that looks right.
  uint8_t in[kMaxDatagram + 1];
  while (fd_ >= 0) {
    const ssize_t n = recv(fd_, in, sizeof in, 0);
    if (n < 0) return false;
    UserId sender = 0;
    uint64_t counter = 0;
    if (!ReadDatagramHeader(in, size_t(n), &sender, &counter)) {
      ++counts_.droppedBadLength;
      continue;
    }
    auto it = peers_.find(sender);
    if (it == peers_.end()) {
      ++counts_.droppedNonMember;
      continue;
    }
    if (!it->second.window.IsFresh(counter)) {
      ++counts_.droppedRepeat;
      continue;
    }
    if (!OpenDatagram(it->second.key, in, size_t(n), plain, size)) {
      ++counts_.droppedBadTag;
      continue;
    }
    // The counter is marked only once the tag has been verified. Marked earlier, a datagram with a
    // bad tag could use up a counter and make the peer's real one look like a repeat.
    it->second.window.Mark(counter);
    *from = sender;
    return true;
  }
  return false;
}

void PeerLink::ConfigureFaults(const FaultConfig& config) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A datagram held back for reordering goes out before the faults change.
  shim_.Tick([this](UserId t, const uint8_t* d, size_t s) { EmitLocked(t, d, s); }, true);
  shim_.Configure(config);
}

FaultConfig PeerLink::FaultSettings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shim_.Config();
}

FaultCounts PeerLink::Faults() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shim_.Counts();
}

PeerCounts PeerLink::Counts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

}  // namespace host::online

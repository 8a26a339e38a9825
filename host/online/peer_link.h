// The peer datagram link of a signed-in client: one UDP socket, the pair keys the hub
// handed out for lobby members, a replay window per peer and the fault shim on the way
// out. A datagram from a peer without a key, of a wrong length, with a bad tag or seen
// before is dropped and counted; what a peer sent before its key was removed is still
// delivered. Safe from any thread.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/online/datagram.h"
#include "host/online/fault_shim.h"
#include "host/online/protocol.h"

namespace host::online {

struct PeerCounts {
  uint64_t sent = 0;
  uint64_t delivered = 0;
  uint64_t droppedNonMember = 0;
  uint64_t droppedBadLength = 0;
  uint64_t droppedBadTag = 0;
  uint64_t droppedRepeat = 0;
};

class PeerLink {
 public:
  PeerLink() = default;
  ~PeerLink();
  PeerLink(const PeerLink&) = delete;
  PeerLink& operator=(const PeerLink&) = delete;

  // Binds the socket (port 0 picks one); KS_NET_FAULTS, when set, configures the shim.
  bool Open(const std::string& host, std::string* error);
  void Close();
  uint16_t Port() const { return port_; }
  void SetSelf(UserId self);

  void AddPeer(const PeerKeyInfo& peer);
  void RemovePeer(UserId peer);
  bool HasPeer(UserId peer) const;

  // Seals and sends; false without a key for the peer or for a payload too long.
  bool Send(UserId to, const uint8_t* data, size_t size);
  // The next valid datagram's payload, or false when none waits.
  bool Receive(uint8_t* buffer, size_t capacity, size_t* size, UserId* from);

  void ConfigureFaults(const FaultConfig& config);
  FaultConfig FaultSettings() const;
  FaultCounts Faults() const;
  PeerCounts Counts() const;

 private:
  struct Peer {
    uint8_t key[32];
    uint32_t ipv4;
    uint16_t port;
    uint64_t sendCounter = 0;
    ReplayWindow window;
  };
  // A datagram opened before its sender's key was removed, waiting for Receive.
  struct Held {
    UserId from;
    std::vector<uint8_t> payload;
  };
  void EmitLocked(UserId to, const uint8_t* data, size_t size);
  // The next valid datagram from the socket, opened into plain (kMaxDatagram bytes).
  bool ReadSocketLocked(uint8_t* plain, size_t* size, UserId* from);

  mutable std::mutex mutex_;
  int fd_ = -1;
  uint16_t port_ = 0;
  UserId self_ = 0;
  std::map<UserId, Peer> peers_;
  std::deque<Held> held_;
  FaultShim shim_;
  PeerCounts counts_;
};

}  // namespace host::online

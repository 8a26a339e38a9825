// A fault shim between sealing and the socket, for tests and soaks: with its own seeded
// generator it loses, burst-loses, duplicates and reorders datagrams, loses one direction
// toward one peer, cuts all traffic in timed partitions and blocks one peer; it counts
// everything it did. Set from KS_NET_FAULTS ("loss=10,dup=5,reorder=5,burst=30:8,
// oneway=20@PEER,partition=2000:500,block=PEER,seed=7"; percentages, milliseconds) or by
// a test; "block=PEER@MS" starts the block MS milliseconds after the shim is configured.
// Not thread-safe: its owner locks.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/online/ids.h"

namespace host::online {

struct FaultConfig {
  uint64_t seed = 1;
  double loss = 0;            // percent of datagrams lost
  double burstStart = 0;      // percent chance that a burst of losses starts
  uint32_t burstLength = 0;   // datagrams lost in a burst
  double duplicate = 0;       // percent sent twice
  double reorder = 0;         // percent held back behind the next one
  double oneWayLoss = 0;      // percent lost toward oneWayPeer only
  UserId oneWayPeer = 0;
  uint32_t partitionEveryMs = 0;  // a partition starts every so many milliseconds...
  uint32_t partitionMs = 0;       // ...and lasts this long
  UserId blockedPeer = 0;
  uint32_t blockAfterMs = 0;      // the block starts this long after Configure

  bool Active() const;
};

struct FaultCounts {
  uint64_t seen = 0;
  uint64_t lost = 0;         // loss, burst and one-way loss
  uint64_t partitioned = 0;
  uint64_t blocked = 0;
  uint64_t duplicated = 0;
  uint64_t reordered = 0;
  uint64_t Dropped() const { return lost + partitioned + blocked; }
};

// Parses the KS_NET_FAULTS text; false with a message for an unknown or bad item.
bool ParseFaultConfig(const std::string& text, FaultConfig* out, std::string* error);

class FaultShim {
 public:
  using Emit = std::function<void(UserId to, const uint8_t* data, size_t size)>;
  void Configure(const FaultConfig& config);
  const FaultConfig& Config() const { return config_; }
  // Passes the datagram on through emit zero, one or two times, now or behind the next.
  void Process(UserId to, const uint8_t* data, size_t size, const Emit& emit);
  // Sends a held datagram that has waited long enough (or any, with force).
  void Tick(const Emit& emit, bool force = false);
  const FaultCounts& Counts() const { return counts_; }

 private:
  double Roll();
  bool InPartition() const;
  bool Blocks(UserId to) const;

  FaultConfig config_;
  FaultCounts counts_;
  uint64_t state_ = 1;
  uint32_t burstLeft_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point heldAt_;
  UserId heldTo_ = 0;
  std::vector<uint8_t> held_;
};

}  // namespace host::online

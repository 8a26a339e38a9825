// Peer datagrams: {u8 version, u64 sender id, u64 counter} in the clear, then the payload
// sealed with ChaCha20-Poly1305 under the key the hub gave the pair (the header is
// authenticated too; the nonce is the sender's account and the counter, so the two sides
// of a pair never reuse one). A window of the last 64 counters per sender drops repeats.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/online/ids.h"

namespace host::online {

constexpr uint8_t kDatagramVersion = 1;
constexpr size_t kDatagramHeader = 17;
constexpr size_t kDatagramTag = 16;
constexpr size_t kMaxDatagramPayload = 1280;
constexpr size_t kMaxDatagram = kDatagramHeader + kMaxDatagramPayload + kDatagramTag;

// Writes the sealed datagram into out (room for size + 33 bytes); answers its length.
size_t SealDatagram(const uint8_t key[32], UserId sender, uint64_t counter, const uint8_t* payload, size_t size,
                    uint8_t* out);
// Reads the clear header; false for a datagram too short or too long, or of another version.
bool ReadDatagramHeader(const uint8_t* data, size_t size, UserId* sender, uint64_t* counter);
// Opens a datagram whose header was read; false when the tag does not match.
bool OpenDatagram(const uint8_t key[32], const uint8_t* data, size_t size, uint8_t* payload, size_t* payloadSize);

// The counters seen of one sender: the highest and a bitmap of the 64 below it.
class ReplayWindow {
 public:
  // True when the counter is new (not seen, not older than the window).
  bool IsFresh(uint64_t counter) const;
  void Mark(uint64_t counter);

 private:
  uint64_t highest_ = 0;
  uint64_t seen_ = 0;  // bit n: highest - n was seen
};

}  // namespace host::online

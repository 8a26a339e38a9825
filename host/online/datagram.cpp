/*
 * Seals and opens the datagrams two peers exchange, and tells repeated counters apart. The clear
 * header is passed as associated data and the ciphertext with its tag follows; opening rebuilds
 * the nonce from that header. On receipt the order matters: read the header, ask IsFresh, open,
 * and Mark only once the tag matched, or a forged counter could move the window.
 */
#include "host/online/datagram.h"

#include <sodium.h>

#include <cstring>

namespace host::online {

namespace {

// Four bytes of account, then eight of counter. A sender must not repeat a counter under one key,
// as that would reuse a nonce.
void Nonce(UserId sender, uint64_t counter, uint8_t out[12]) {
  const uint32_t account = AccountOf(sender);
  std::memcpy(out, &account, 4);
  std::memcpy(out + 4, &counter, 8);
}

}  // namespace

size_t SealDatagram(const uint8_t key[32], UserId sender, uint64_t counter, const uint8_t* payload, size_t size,
                    uint8_t* out) {
  out[0] = kDatagramVersion;
  std::memcpy(out + 1, &sender, 8);
  std::memcpy(out + 9, &counter, 8);
  uint8_t nonce[12];
  Nonce(sender, counter, nonce);
  unsigned long long len = 0;
  crypto_aead_chacha20poly1305_ietf_encrypt(out + kDatagramHeader, &len, payload, size, out, kDatagramHeader, nullptr,
                                            nonce, key);
  return kDatagramHeader + size_t(len);
}

bool ReadDatagramHeader(const uint8_t* data, size_t size, UserId* sender, uint64_t* counter) {
  if (size < kDatagramHeader + kDatagramTag || size > kMaxDatagram || data[0] != kDatagramVersion) return false;
  std::memcpy(sender, data + 1, 8);
  std::memcpy(counter, data + 9, 8);
  return true;
}

bool OpenDatagram(const uint8_t key[32], const uint8_t* data, size_t size, uint8_t* payload, size_t* payloadSize) {
  UserId sender = 0;
  uint64_t counter = 0;
  if (!ReadDatagramHeader(data, size, &sender, &counter)) return false;
  uint8_t nonce[12];
  Nonce(sender, counter, nonce);
  unsigned long long len = 0;
  if (crypto_aead_chacha20poly1305_ietf_decrypt(payload, &len, nullptr, data + kDatagramHeader,
                                                size - kDatagramHeader, data, kDatagramHeader, nonce, key) != 0)
    return false;
  *payloadSize = size_t(len);
  return true;
}

bool ReplayWindow::IsFresh(uint64_t counter) const {
  if (counter > highest_) return true;
  const uint64_t back = highest_ - counter;
  if (back >= 64) return false;
  return (seen_ >> back & 1) == 0;
}

void ReplayWindow::Mark(uint64_t counter) {
  if (counter > highest_) {
    const uint64_t shift = counter - highest_;
    // Going from highest 10 to 13 shifts by 3, so bit 3 now stands for 10. Shifting 64 bits by 64
    // or more is undefined, hence the reset to 0.
    seen_ = shift >= 64 ? 0 : seen_ << shift;
    highest_ = counter;
    seen_ |= 1;
  } else if (highest_ - counter < 64) {
    seen_ |= 1ull << (highest_ - counter);
  }
}

}  // namespace host::online

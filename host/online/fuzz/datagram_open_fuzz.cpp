#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/online/datagram.h"

// The receiving side of a peer link: header, replay window, then the tag under a fixed
// key. The first input byte picks whether the rest is sealed properly first, so the
// fuzzer also reaches the window and the opened payload.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace host::online;
  static const uint8_t key[32] = {7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5, 2};
  static ReplayWindow window;
  if (size == 0) return 0;
  uint8_t datagram[kMaxDatagram + 64];
  size_t n = 0;
  if (data[0] & 1) {
    if (size - 1 < 9) return 0;
    uint64_t counter = 0;
    std::memcpy(&counter, data + 1, 8);
    const size_t payload = size - 9 > kMaxDatagramPayload ? kMaxDatagramPayload : size - 9;
    n = SealDatagram(key, MakeUserId(2), counter, data + 9, payload, datagram);
  } else {
    n = size - 1 > sizeof datagram ? sizeof datagram : size - 1;
    std::memcpy(datagram, data + 1, n);
  }
  UserId sender = 0;
  uint64_t counter = 0;
  if (!ReadDatagramHeader(datagram, n, &sender, &counter) || !window.IsFresh(counter)) return 0;
  uint8_t out[kMaxDatagram];
  size_t got = 0;
  if (OpenDatagram(key, datagram, n, out, &got)) window.Mark(counter);
  return 0;
}

// Arbitrary bytes offered as a peer datagram: a datagram the check lets through must be a
// message the packet queue takes whole, with the size its head gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/net_packet_queue.h"
#include "game/online/datagram_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1290) return 0;
  if (GAME_CheckDatagram(data, uint32_t(size)) != nullptr) return 0;
  static VX_NetPacketQueue queue;
  static const int ready = queue.Init(4096, 4096, 0);
  (void)ready;
  queue.ResetReceived();
  if (!queue.PushReceived(data + 2, VX_NetAddress::FromId(1))) abort();
  const uint8_t* message;
  VX_NetAddress from;
  if (queue.PopReceived(&message, &from) != 16 + size - 2) abort();
  if (VX_NetMessageSize(message) != size - 2) abort();
  return 0;
}

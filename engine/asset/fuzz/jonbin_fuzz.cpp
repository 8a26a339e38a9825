/*
 * Feeds arbitrary bytes to the collision reader and, once Attach accepts them, reads names, chunks
 * and boxes, storing into a volatile so the results count as used.
 */
#include <cstddef>
#include <cstdint>

#include "engine/asset/collision.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VX_CCollision_JON jon;
  if (!jon.Attach(data, size)) return 0;
  volatile float sink = 0;
  for (int32_t i = 0; i < jon.GetImageNameCount(); ++i) sink = sink + jon.GetImageName(i)[0];
  VX_CollisionRect a, b;
  // With 3 chunks i runs 0 to 3, the last out of range on purpose.
  for (uint32_t i = 0; i <= jon.GetChunkCount() && i < 64; ++i) {
    jon.GetChunkSource(&a, i);
    jon.GetChunkDest(&a, i);
    jon.GetClippedChunk(i, &a, &b, 1, 2, 30, 40);
    for (uint32_t w = 8; w <= 18; ++w) sink = sink + jon.GetChunkFloat(i, w) + float(jon.GetChunkWord(i, w));
  }
  for (uint32_t k = 0; k <= kCollisionBoxKinds; ++k)
    for (uint32_t i = 0; i <= jon.GetBoxCount(k) && i < 64; ++i) {
      jon.GetBox(&a, k, i);
      sink = sink + a.x;
    }
  return 0;
}

/*
 * Builds lip files in memory; WriteLip passes the true frame count, while WriteLipClaiming stores
 * whatever count it is handed.
 */
#include "tools/kit/lip_file.h"

namespace kit {

Bytes WriteLipClaiming(const std::vector<uint8_t>& frames, uint32_t claimedFrames) {
  ByteWriter w;
  w.Zeros(8);
  w.U32(claimedFrames);
  w.Zeros(4);
  for (uint8_t f : frames) w.U8(f);
  return w.Take();
}

Bytes WriteLip(const std::vector<uint8_t>& frames) { return WriteLipClaiming(frames, uint32_t(frames.size())); }

}  // namespace kit

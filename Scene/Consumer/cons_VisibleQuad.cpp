#include "Scene/Consumer/cons_VisibleQuad.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/asset/texture_list.h"

namespace {

// A kept cut: the list's cells stamp and the image rectangle asked (the quad's first and
// last image coordinates, as bits), what shows of it and where its edges lie along the
// quad's sides. Stamps start at 1, so a stamp of 0 is an empty entry.
struct KeptCut {
  uint64_t stamp = 0;
  uint32_t asked[4] = {};
  bool shows = false;
  bool flatU = false, flatV = false;  // a side along one texel line keeps its edges
  float uvs[4] = {};                  // the first and last image coordinates shown
  float along[4] = {};                // each edge's share of the way along its side
};

// One cut a slot, by a hash of its key: a frame's pieces are a few hundred.
constexpr uint32_t kKeptCutBits = 10;
std::array<KeptCut, size_t(1) << kKeptCutBits> g_kept;

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

uint32_t Slot(uint64_t stamp, const uint32_t asked[4]) {
  uint64_t h = stamp * 0x9E3779B97F4A7C15ull;
  h ^= (uint64_t(asked[0]) | uint64_t(asked[1]) << 32) * 0xC2B2AE3D27D4EB4Full;
  h ^= (uint64_t(asked[2]) | uint64_t(asked[3]) << 32) * 0x165667B19E3779F9ull;
  return uint32_t(h >> (64 - kKeptCutBits));
}

// Works out the cut of the image rectangle u0..u1 x v0..v1 (v positive downwards).
void Cut(const VXSTEAM_CTextureList& platform, float u0, float v0, float u1, float v1, KeptCut* kept) {
  float nu0 = std::min(u0, u1), nu1 = std::max(u0, u1), nv0 = std::min(v0, v1), nv1 = std::max(v0, v1);
  kept->shows = platform.NarrowToVisible(&nu0, &nv0, &nu1, &nv1);
  if (!kept->shows) return;
  const float ua = u0 <= u1 ? nu0 : nu1, ub = u0 <= u1 ? nu1 : nu0, va = v0 <= v1 ? nv0 : nv1, vb = v0 <= v1 ? nv1 : nv0;
  kept->uvs[0] = ua, kept->uvs[1] = va, kept->uvs[2] = ub, kept->uvs[3] = vb;
  kept->flatU = u1 == u0, kept->flatV = v1 == v0;
  // Each edge moves with its coordinate.
  if (!kept->flatU) kept->along[0] = (ua - u0) / (u1 - u0), kept->along[2] = (ub - u0) / (u1 - u0);
  if (!kept->flatV) kept->along[1] = (va - v0) / (v1 - v0), kept->along[3] = (vb - v0) / (v1 - v0);
}

}  // namespace

bool NarrowUIQuadToVisible(uint32_t list, UIQuad* q) {
  VX_CTextureList* entry = VX_TextureListTable::Get()->Get(list);
  const VXSTEAM_CTextureList* platform = entry ? entry->Platform() : nullptr;
  if (!platform) return true;
  const uint64_t stamp = platform->CellsStamp();
  const uint32_t asked[4] = {Bits(q->uvs[0].x), Bits(q->uvs[0].y), Bits(q->uvs[3].x), Bits(q->uvs[3].y)};
  KeptCut& kept = g_kept[Slot(stamp, asked)];
  if (kept.stamp != stamp || std::memcmp(kept.asked, asked, sizeof asked) != 0) {
    kept.stamp = stamp;
    std::memcpy(kept.asked, asked, sizeof asked);
    Cut(*platform, q->uvs[0].x, -q->uvs[0].y, q->uvs[3].x, -q->uvs[3].y, &kept);
  }
  if (!kept.shows) return false;
  const float x0 = q->corners[0].x, y0 = q->corners[0].y, x1 = q->corners[3].x, y1 = q->corners[3].y;
  const float* along = kept.along;
  *q = MakeUIQuad(kept.flatU ? x0 : x0 + along[0] * (x1 - x0), kept.flatV ? y0 : y0 + along[1] * (y1 - y0),
                  kept.flatU ? x1 : x0 + along[2] * (x1 - x0), kept.flatV ? y1 : y0 + along[3] * (y1 - y0),
                  kept.uvs[0], kept.uvs[1], kept.uvs[2], kept.uvs[3]);
  return true;
}

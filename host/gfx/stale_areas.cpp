/*
 * Keeps a bounded list of drawn rectangles that may cover more than was added but never less, and
 * clips and measures them against a surface. Add skips what one rectangle already covers, appends
 * while there is room and then merges; once whole_ is set, rectangles are ignored until Clear.
 */
#include "host/gfx/stale_areas.h"

#include <algorithm>

namespace host::gfx {
namespace {

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

int64_t AreaOf(const Rect& r) {
  return r.right > r.left && r.bottom > r.top ? int64_t(r.right - r.left) * (r.bottom - r.top) : 0;
}

bool Contains(const Rect& outer, const Rect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

Rect ClipRect(const Rect& r, uint32_t width, uint32_t height) {
  const int32_t w = int32_t(std::min<uint32_t>(width, INT32_MAX)), h = int32_t(std::min<uint32_t>(height, INT32_MAX));
  Rect c = {std::clamp(r.left, 0, w), std::clamp(r.top, 0, h), std::clamp(r.right, 0, w), std::clamp(r.bottom, 0, h)};
  // An area empty on either axis ends up with zero width, so testing right <= left is enough.
  if (c.right <= c.left || c.bottom <= c.top) c.right = c.left;
  return c;
}

void StaleAreas::Add(const Rect& r) {
  if (whole_ || AreaOf(r) == 0) return;
  for (uint32_t i = 0; i < count_; ++i)
    if (Contains(rects_[i], r)) return;
  if (count_ < kCapacity) {
    rects_[count_++] = r;
    return;
  }
  uint32_t best = 0;
  int64_t growth = INT64_MAX;
  for (uint32_t i = 0; i < count_; ++i) {
    // Adding {10,0,12,10} would grow {0,0,10,10} by 20 and {20,0,30,10} by 100, so the first is
    // the better choice; on a tie the earlier one stays.
    const int64_t g = AreaOf(Union(rects_[i], r)) - AreaOf(rects_[i]);
    if (g < growth) growth = g, best = i;
  }
  rects_[best] = Union(rects_[best], r);
}

void StaleAreas::AddAll(const StaleAreas& other) {
  if (other.whole_) return AddWhole();
  for (uint32_t i = 0; i < other.count_; ++i) Add(other.rects_[i]);
}

uint64_t StaleAreas::Area(uint32_t width, uint32_t height) const {
  if (whole_) return uint64_t(width) * height;
  uint64_t total = 0;
  for (uint32_t i = 0; i < count_; ++i) total += uint64_t(AreaOf(ClipRect(rects_[i], width, height)));
  return total;
}

}  // namespace host::gfx

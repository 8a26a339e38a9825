// The parts of a multisampled surface drawn since its last resolve, as a few rectangles
// (pixels, top row first), so that the next resolve redoes only those. Add one per draw;
// past the capacity a rectangle merges into the one it grows least. Whole() stands for
// the whole surface.
#pragma once
#include <cstdint>

#include "host/gfx/gfx_types.h"

namespace host::gfx {

class StaleAreas {
 public:
  static constexpr uint32_t kCapacity = 8;

  void Clear() {
    count_ = 0;
    whole_ = false;
  }
  void AddWhole() {
    count_ = 0;
    whole_ = true;
  }
  void Add(const Rect& r);
  void AddAll(const StaleAreas& other);
  bool Whole() const { return whole_; }
  bool Empty() const { return !whole_ && count_ == 0; }
  uint32_t Count() const { return count_; }
  const Rect& operator[](uint32_t i) const { return rects_[i]; }
  // Pixels inside a width x height surface the rectangles cover (overlaps counted twice).
  uint64_t Area(uint32_t width, uint32_t height) const;

 private:
  Rect rects_[kCapacity] = {};
  uint32_t count_ = 0;
  bool whole_ = false;
};

// The rectangle clipped to a width x height surface; empty (right <= left) when outside.
Rect ClipRect(const Rect& r, uint32_t width, uint32_t height);

}  // namespace host::gfx

/*
 * Takes in the frame's texts: StoreText copies the string into the byte pool, then AddText3D fills
 * an entry pointing at that copy, so the caller's string need not outlive the call. Entries and
 * pool grow by appending until Clear empties both. Stored pointers hold until then, or until Init
 * replaces the pool.
 */
#include "engine/render/text_queue.h"

#include <cstring>

VX_TextQueue* VX_TextQueue::Get() {
  static VX_TextQueue queue;
  return &queue;
}

int VX_TextQueue::Init(uint32_t entries, uint32_t fonts) {
  entries_ = std::make_unique<VX_TextQueueEntry[]>(entries);
  capacity_ = entries;
  poolSize_ = entries * kPoolBytesPerEntry;
  pool_ = std::make_unique<uint8_t[]>(poolSize_);
  fonts_.Create(fonts);
  Clear();
  return 1;
}

int VX_TextQueue::AddFont(VX_CFontBaseFactory* factory, uint32_t* index) {
  if (!factory) return 0;
  return fonts_.Add(factory, index);
}

const void* VX_TextQueue::StoreText(const void* text, const VX_TextDrawParam* param) {
  if (!pool_ || poolUsed_ + 2 >= poolSize_) return nullptr;
  uint8_t* start = pool_.get() + poolUsed_;
  // Two bytes stay free for the terminator, wide or narrow with its pad.
  uint32_t limit = poolSize_ - 2;
  if (param->flags & kTextWide) {
    const uint8_t* src = static_cast<const uint8_t*>(text);
    for (; poolUsed_ < limit && (src[0] || src[1]); src += 2, poolUsed_ += 2) std::memcpy(pool_.get() + poolUsed_, src, 2);
    pool_[poolUsed_++] = 0;
    pool_[poolUsed_++] = 0;
    return start;
  }
  const char* src = static_cast<const char*>(text);
  for (; poolUsed_ < limit && *src; ++src) pool_[poolUsed_++] = static_cast<uint8_t>(*src);
  pool_[poolUsed_++] = 0;
  // The pad keeps offsets even for a later wide string: "abc" takes 4 bytes, "ab" takes 3 plus 1
  // of padding.
  if (poolUsed_ & 1) pool_[poolUsed_++] = 0;
  return start;
}

uint32_t VX_TextQueue::AddText3D(float x, float y, float z, const void* text, const VX_TextDrawParam* param) {
  if (count_ >= capacity_ || !text || !param) return 0;
  const void* stored = StoreText(text, param);
  if (!stored) return 0;
  VX_TextQueueEntry& e = entries_[count_];
  e.text = stored;
  e.x = x;
  e.y = y;
  e.z = z;
  e.param.Assign(*param);
  // The count moves last, so a refused text leaves no entry behind.
  return ++count_;
}

uint32_t KS_DrawSystemText(const void* text, float x, float y, const VX_TextDrawParam* param) {
  return VX_TextQueue::Get()->AddText(x, y, text, param);
}

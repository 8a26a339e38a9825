/*
 * Ties the lifetime and locking of surfaces, textures and buffers to their Device. A Texture owns
 * one Surface per level and forwards locks to it, while the texture itself holds the device
 * object. A lock on memory-backed pixels points straight into them; a lock on a device level
 * borrows rows that UnlockRect uploads; a Buffer maps its device storage. A second lock is refused
 * until the first is unlocked, and destructors ask Device::Alive first so that they leave a device
 * that has gone alone.
 */
#include "host/gfx/resources.h"

#include <algorithm>
#include <cstring>

#include "host/gfx/backend.h"
#include "host/gfx/device.h"

namespace host::gfx {

Resource::Resource(Device* device, Pool pool, int counted) : device_(device), pool_(pool), counted_(counted) {
  // Texture levels pass counted 0 and so stay out of the tally, which makes a texture count once
  // however many levels it has.
  if (counted_) device_->ResourceMade(pool_);
}

Resource::~Resource() {
  if (counted_ && Device::Alive(device_)) device_->ResourceGone(this, pool_);
}

namespace {

// Levels on the device lock their rectangle in blocks when the format is compressed.
Rect CellsOf(Format f, const Rect& r) {
  if (!IsCompressed(f)) return r;
  // Left and top round down, right and bottom round up, so partly touched blocks are included:
  // pixels 2 to 6 become blocks 0 to 2, end exclusive.
  return {r.left / 4, r.top / 4, (r.right + 3) / 4, (r.bottom + 3) / 4};
}

}  // namespace

Surface::Surface(Device* device, const SurfaceDesc& desc, const SurfaceStore& store, int counted)
    : Resource(device, desc.pool, counted), desc_(desc), store_(store) {
  if (store_.kind == SurfaceStore::Kind::Memory) memory_ = PageMemory(size_t(Pitch()) * RowCount(desc_.format, desc_.height));
}

Surface::Surface(Texture* owner, const SurfaceDesc& desc, const SurfaceStore& store)
    : Resource(owner->GetDevice(), desc.pool, 0), desc_(desc), store_(store), texture_(owner) {
  if (desc_.pool == Pool::SystemMem) memory_ = PageMemory(size_t(Pitch()) * RowCount(desc_.format, desc_.height));
}

Surface::~Surface() {
  if (!Device::Alive(device_)) return;
  // A surface deleted while locked still hands its borrowed rows back.
  if (lockRows_) device_->GiveLockRows(lockRows_);
  // A level's store_ names the texture's device object, which the Texture destructor destroys, so
  // the level must not.
  if (texture_) return;
  Backend& backend = device_->GetBackend();
  if (store_.kind == SurfaceStore::Kind::Renderbuffer) backend.DestroyRenderbuffer(store_.name);
}

Result Surface::LockRect(LockedRect* out, const Rect* rect, uint32_t) {
  if (!out || locked_) return Result::InvalidCall;
  Rect r = {0, 0, int32_t(desc_.width), int32_t(desc_.height)};
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right > int32_t(desc_.width) || rect->bottom > int32_t(desc_.height) ||
        rect->left > rect->right || rect->top > rect->bottom)
      return Result::InvalidCall;
    r = *rect;
  }
  if (!memory_.Data()) {
    // Without memory, only a texture level that is not a render target can lock; renderbuffers and
    // the back buffer are refused.
    const bool onDevice = texture_ && desc_.pool != Pool::SystemMem && !(desc_.usage & kUsageRenderTarget);
    return onDevice ? LockDeviceLevel(out, r) : Result::InvalidCall;
  }
  uint32_t pitch = Pitch();
  Rect cells = CellsOf(desc_.format, r);
  out->pitch = int32_t(pitch);
  // With 4-byte pixels and a pitch of 16, a rectangle starting at (1, 1) begins at byte 16 + 4 =
  // 20.
  out->bits = memory_.Data() + size_t(cells.top) * pitch + size_t(cells.left) * FormatUnitBytes(desc_.format);
  locked_ = 1;
  return Result::Ok;
}

Result Surface::LockDeviceLevel(LockedRect* out, const Rect& rect) {
  const Rect cells = CellsOf(desc_.format, rect);
  const uint32_t unit = FormatUnitBytes(desc_.format);
  lockPitch_ = uint32_t(cells.right - cells.left) * unit;
  const size_t rows = size_t(cells.bottom - cells.top);
  // At least one byte is asked for even when the rectangle is empty, since a null lockRows_ means
  // failure here and a memory-backed lock in UnlockRect.
  lockRows_ = device_->TakeLockRows(std::max<size_t>(1, rows * lockPitch_), &lockOwn_);
  if (!lockRows_) return Result::OutOfMemory;
  if (written_ && rows && lockPitch_ && Device::Alive(device_)) {
    // The level's current pixels, so a partial write keeps the rest of the rectangle.
    PageMemory level(size_t(Pitch()) * RowCount(desc_.format, desc_.height));
    // The read covers the whole level, so the rectangle's rows are copied out one by one, going
    // from the level's pitch to lockPitch_.
    if (level.Data() && device_->GetBackend().ReadTexture(store_.name, desc_.format, store_.level, level.Data()))
      for (size_t y = 0; y < rows; ++y)
        std::memcpy(lockRows_ + y * lockPitch_,
                    level.Data() + (size_t(cells.top) + y) * Pitch() + size_t(cells.left) * unit, lockPitch_);
  }
  lockRect_ = cells;
  out->pitch = int32_t(lockPitch_);
  out->bits = lockRows_;
  locked_ = 1;
  return Result::Ok;
}

Result Surface::UnlockRect() {
  if (!locked_) return Result::InvalidCall;
  locked_ = 0;
  // A memory-backed lock wrote the surface's own pixels, so there is nothing to send.
  if (!lockRows_) return Result::Ok;
  Rect pixels = lockRect_;
  // Blocks turn back into pixels, cut to the level's size: in a level 6 pixels wide, block end 2
  // gives 8, cut to 6.
  if (IsCompressed(desc_.format))
    pixels = {lockRect_.left * 4, lockRect_.top * 4, std::min(lockRect_.right * 4, int32_t(desc_.width)),
              std::min(lockRect_.bottom * 4, int32_t(desc_.height))};
  if (pixels.right > pixels.left && pixels.bottom > pixels.top && Device::Alive(device_)) {
    device_->GetBackend().UploadTexture(store_.name, desc_.format, store_.level, pixels, lockRows_, lockPitch_);
    written_ = 1;
  }
  // lockRows_ may point into lockOwn_, so it is given back before lockOwn_ is emptied.
  if (Device::Alive(device_)) device_->GiveLockRows(lockRows_);
  lockRows_ = nullptr;
  lockOwn_ = PageMemory();
  return Result::Ok;
}

Texture::Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                 Pool pool, uint32_t deviceName)
    : Resource(device, pool), format_(format), usage_(usage), name_(deviceName) {
  // Each level halves the one before, but no side goes below 1: 8 x 2 is followed by 4 x 1, 2 x 1
  // and 1 x 1.
  for (uint32_t l = 0; l < levels; ++l) {
    SurfaceDesc desc = {format, std::max(1u, width >> l), std::max(1u, height >> l), pool, usage,
                        MultiSample::None};
    SurfaceStore store;
    if (pool != Pool::SystemMem) store = {SurfaceStore::Kind::TextureLevel, deviceName, l};
    levels_.push_back(std::unique_ptr<Surface>(new Surface(this, desc, store)));
  }
}

Texture::~Texture() {
  if (name_ && Device::Alive(device_)) device_->GetBackend().DestroyTexture(name_);
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc* out) const {
  if (level >= levels_.size() || !out) return Result::InvalidCall;
  *out = levels_[level]->GetDesc();
  return Result::Ok;
}

Surface* Texture::GetSurfaceLevel(uint32_t level) const { return level < levels_.size() ? levels_[level].get() : nullptr; }

Result Texture::LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags) {
  if (level >= levels_.size()) return Result::InvalidCall;
  return levels_[level]->LockRect(out, rect, flags);
}

Result Texture::UnlockRect(uint32_t level) {
  if (level >= levels_.size()) return Result::InvalidCall;
  return levels_[level]->UnlockRect();
}

Result Texture::DiscardMemory() {
  if (pool_ != Pool::SystemMem) return Result::InvalidCall;
  for (auto& level : levels_) level->DiscardMemory();
  return Result::Ok;
}

Buffer::Buffer(Device* device, uint32_t size, uint32_t usage, Pool pool, int isIndex, Format indexFormat,
               uint32_t deviceName)
    : Resource(device, pool), usage_(usage), isIndex_(isIndex), indexFormat_(indexFormat), name_(deviceName),
      size_(size) {}

Buffer::~Buffer() {
  if (name_ && Device::Alive(device_)) device_->GetBackend().DestroyBuffer(name_);
}

Result Buffer::Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) {
  static uint8_t nothing;
  if (!out || locked_ || (flags & kLockReadOnly)) return Result::InvalidCall;
  if (offset == 0 && size == 0) size = size_;
  // Subtracting avoids the wrap that offset + size could have: in a 100-byte buffer, offset 60
  // with size 50 fails because 50 > 40.
  if (offset > size_ || size > size_ - offset) return Result::InvalidCall;
  if (!name_ || !Device::Alive(device_)) return Result::InvalidCall;
  if (size == 0) {
    *out = &nothing;  // nothing to write: no storage is touched
    locked_ = 1;
    return Result::Ok;
  }
  // Discarding from offset 0 gives up the whole buffer even when the range is shorter; from
  // further in, only the range is given up.
  BufferWrite mode = !(flags & kLockDiscard) ? BufferWrite::Keep
                     : offset == 0            ? BufferWrite::DiscardAll
                                              : BufferWrite::DiscardRange;
  uint8_t* bits = device_->GetBackend().MapBuffer(name_, offset, size, mode);
  if (!bits) return Result::Fail;
  *out = bits;
  locked_ = 1;
  mapped_ = 1;
  return Result::Ok;
}

Result Buffer::Unlock() {
  if (!locked_) return Result::InvalidCall;
  // An empty lock mapped nothing, so it has nothing to unmap.
  if (mapped_ && Device::Alive(device_)) device_->GetBackend().UnmapBuffer(name_);
  locked_ = mapped_ = 0;
  return Result::Ok;
}

namespace {

bool SameElements(const std::vector<VertexElement>& a, const std::vector<VertexElement>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].stream != b[i].stream || a[i].offset != b[i].offset || a[i].type != b[i].type ||
        a[i].method != b[i].method || a[i].usage != b[i].usage || a[i].usageIndex != b[i].usageIndex)
      return false;
  return true;
}

// Every distinct element list seen, numbered in order of first use. Never destroyed:
// declarations owned by other process-wide objects may go after it.
uint32_t LayoutNumber(const std::vector<VertexElement>& elements) {
  static auto* layouts = new std::vector<std::vector<VertexElement>>();
  // The list only grows, so a number once given keeps its meaning. Lists are compared position by
  // position, so the same elements in another order get another number.
  for (size_t i = 0; i < layouts->size(); ++i)
    if (SameElements((*layouts)[i], elements)) return uint32_t(i);
  layouts->push_back(elements);
  return uint32_t(layouts->size() - 1);
}

}  // namespace

VertexDeclaration::VertexDeclaration(const VertexElement* elements) {
  // The terminator, stream 0xFF, is not stored; a null pointer gives an empty list, which gets a
  // layout number too.
  for (const VertexElement* e = elements; e && e->stream != 0xFF; ++e) elements_.push_back(*e);
  layout_ = LayoutNumber(elements_);
}

}  // namespace host::gfx

#include "host/gfx/resources.h"

#include <algorithm>

#include "host/gfx/backend.h"
#include "host/gfx/device.h"

namespace host::gfx {

Resource::Resource(Device* device, Pool pool, int counted) : device_(device), pool_(pool), counted_(counted) {
  if (counted_) device_->ResourceMade(pool_);
}

Resource::~Resource() {
  if (counted_ && Device::Alive(device_)) device_->ResourceGone(this, pool_);
}

Surface::Surface(Device* device, const SurfaceDesc& desc, const SurfaceStore& store, int counted)
    : Resource(device, desc.pool, counted), desc_(desc), store_(store) {
  if (store_.kind == SurfaceStore::Kind::Memory) memory_.resize(size_t(Pitch()) * RowCount(desc_.format, desc_.height));
}

Surface::Surface(Texture* owner, const SurfaceDesc& desc, const SurfaceStore& store)
    : Resource(owner->GetDevice(), desc.pool, 0), desc_(desc), store_(store), texture_(owner) {
  if (!(desc_.usage & kUsageRenderTarget)) memory_.resize(size_t(Pitch()) * RowCount(desc_.format, desc_.height));
}

Surface::~Surface() {
  if (texture_ || !Device::Alive(device_)) return;
  Backend& backend = device_->GetBackend();
  if (store_.kind == SurfaceStore::Kind::Renderbuffer) backend.DestroyRenderbuffer(store_.name);
}

Result Surface::LockRect(LockedRect* out, const Rect* rect, uint32_t) {
  if (!out || locked_ || memory_.empty()) return Result::InvalidCall;
  uint32_t x = 0, y = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right > int32_t(desc_.width) || rect->bottom > int32_t(desc_.height) ||
        rect->left > rect->right || rect->top > rect->bottom)
      return Result::InvalidCall;
    x = uint32_t(rect->left);
    y = uint32_t(rect->top);
  }
  uint32_t pitch = Pitch();
  size_t offset = IsCompressed(desc_.format) ? size_t(y / 4) * pitch + size_t(x / 4) * FormatUnitBytes(desc_.format)
                                             : size_t(y) * pitch + size_t(x) * FormatUnitBytes(desc_.format);
  out->pitch = int32_t(pitch);
  out->bits = memory_.data() + offset;
  locked_ = 1;
  return Result::Ok;
}

Result Surface::UnlockRect() {
  if (!locked_) return Result::InvalidCall;
  locked_ = 0;
  if (texture_ && texture_->GetPool() != Pool::SystemMem && Device::Alive(device_))
    device_->GetBackend().UploadTexture(texture_->DeviceName(), desc_.format, store_.level, desc_.width,
                                        desc_.height, memory_.data());
  return Result::Ok;
}

Texture::Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                 Pool pool, uint32_t deviceName)
    : Resource(device, pool), format_(format), usage_(usage), name_(deviceName) {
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

Buffer::Buffer(Device* device, uint32_t size, uint32_t usage, Pool pool, int isIndex, Format indexFormat,
               uint32_t deviceName)
    : Resource(device, pool), usage_(usage), isIndex_(isIndex), indexFormat_(indexFormat), name_(deviceName),
      memory_(size) {}

Buffer::~Buffer() {
  if (name_ && Device::Alive(device_)) device_->GetBackend().DestroyBuffer(name_);
}

Result Buffer::Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) {
  if (!out || locked_) return Result::InvalidCall;
  if (offset == 0 && size == 0) size = GetSize();
  if (offset > GetSize() || size > GetSize() - offset) return Result::InvalidCall;
  lockOffset_ = offset;
  lockSize_ = size;
  lockFlags_ = flags;
  locked_ = 1;
  *out = memory_.data() + offset;
  return Result::Ok;
}

Result Buffer::Unlock() {
  if (!locked_) return Result::InvalidCall;
  locked_ = 0;
  if (name_ && lockSize_ && Device::Alive(device_))
    device_->GetBackend().UploadBuffer(name_, isIndex_, lockOffset_, lockSize_, memory_.data() + lockOffset_,
                                       (lockFlags_ & kLockDiscard) != 0, GetSize());
  return Result::Ok;
}

VertexDeclaration::VertexDeclaration(const VertexElement* elements) {
  for (const VertexElement* e = elements; e && e->stream != 0xFF; ++e) elements_.push_back(*e);
}

}  // namespace host::gfx

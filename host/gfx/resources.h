// Objects the graphics device makes: textures with their level surfaces, stand-alone
// surfaces (render targets, depth-stencil, system-memory), vertex and index buffers and
// vertex declarations. The creator owns each object and deletes it (host::gfx::Release)
// before the device goes; default-pool objects must all be gone before a Reset succeeds.
// System-memory surfaces are memory; everything else lives on the device only. A texture
// level lock hands out memory for the rectangle that the unlock sends to the device; a
// buffer lock writes the device's storage of the range directly.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/app/page_memory.h"
#include "host/gfx/gfx_types.h"

namespace host::gfx {

class Device;
class Texture;

// What a surface is made of on the device; a back-end detail callers never need.
struct SurfaceStore {
  enum class Kind : uint8_t { Memory, TextureLevel, Renderbuffer, BackBuffer } kind = Kind::Memory;
  uint32_t name = 0;  // device object of the texture or renderbuffer
  uint32_t level = 0;
};

class Resource {
 public:
  // Counted resources take part in the device's default-pool tally.
  Resource(Device* device, Pool pool, int counted = 1);
  virtual ~Resource();
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  Device* GetDevice() const { return device_; }
  Pool GetPool() const { return pool_; }

 protected:
  Device* device_;
  Pool pool_;
  int counted_;
};

class Surface : public Resource {
 public:
  // A stand-alone surface (render target, depth-stencil or system memory).
  Surface(Device* device, const SurfaceDesc& desc, const SurfaceStore& store, int counted = 1);
  ~Surface() override;

  const SurfaceDesc& GetDesc() const { return desc_; }
  const SurfaceStore& Store() const { return store_; }
  Texture* OwnerTexture() const { return texture_; }

  // Whole surface when rect is null. Memory-backed surfaces and texture levels lock; a
  // level on the device hands out the rectangle's rows (its pitch), holding what the
  // level held there (zeros before the first write).
  Result LockRect(LockedRect* out, const Rect* rect, uint32_t flags);
  Result UnlockRect();

  // The device wrote a level of this surface's texture: its next lock reads it back.
  void NoteDeviceWrite() { written_ = 1; }
  // The pixels of a memory-backed surface or system-memory level; null otherwise.
  uint8_t* Memory() const { return memory_.Data(); }
  // A memory-backed surface's pixels all read as zero again, its pages back with the system.
  void DiscardMemory() { memory_.Discard(); }
  uint32_t Pitch() const { return RowPitch(desc_.format, desc_.width); }

 private:
  friend class Texture;
  Surface(Texture* owner, const SurfaceDesc& desc, const SurfaceStore& store);
  Result LockDeviceLevel(LockedRect* out, const Rect& rect);

  SurfaceDesc desc_;
  SurfaceStore store_;
  Texture* texture_ = nullptr;
  PageMemory memory_;
  // A device level's lock: the rectangle (in blocks for compressed formats) and its rows,
  // the device's kept rows or, when those are in use, lockOwn_.
  uint8_t* lockRows_ = nullptr;
  PageMemory lockOwn_;
  Rect lockRect_ = {0, 0, 0, 0};
  uint32_t lockPitch_ = 0;
  int written_ = 0;  // the device level has been written since it was made
  int locked_ = 0;
};

class Texture : public Resource {
 public:
  Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
          uint32_t deviceName);
  ~Texture() override;

  uint32_t GetLevelCount() const { return static_cast<uint32_t>(levels_.size()); }
  Result GetLevelDesc(uint32_t level, SurfaceDesc* out) const;
  // The level's surface; owned by the texture.
  Surface* GetSurfaceLevel(uint32_t level) const;
  Result LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags);
  Result UnlockRect(uint32_t level);
  // A system-memory texture's levels read as zeros again, their pages back with the system
  // until next written (a staging texture between uploads).
  Result DiscardMemory();

  Format GetFormat() const { return format_; }
  uint32_t GetUsage() const { return usage_; }
  uint32_t DeviceName() const { return name_; }

 private:
  friend class Device;
  Format format_;
  uint32_t usage_;
  uint32_t name_;
  std::vector<std::unique_ptr<Surface>> levels_;
};

class Buffer : public Resource {
 public:
  Buffer(Device* device, uint32_t size, uint32_t usage, Pool pool, int isIndex, Format indexFormat, uint32_t deviceName);
  ~Buffer() override;

  // Locks size bytes from offset (0 and 0: the whole buffer) for writing; what the range
  // held is kept unless the lock discards. A discarding lock from 0 renews the whole
  // buffer; one further in keeps what lies before it.
  Result Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags);
  Result Unlock();

  uint32_t GetSize() const { return size_; }
  uint32_t GetUsage() const { return usage_; }
  int IsIndex() const { return isIndex_; }
  Format IndexFormat() const { return indexFormat_; }
  uint32_t DeviceName() const { return name_; }

 private:
  uint32_t usage_;
  int isIndex_;
  Format indexFormat_;
  uint32_t name_;
  uint32_t size_;
  int locked_ = 0;
  int mapped_ = 0;  // the lock holds the device's storage of the range
};

class VertexBuffer : public Buffer {
 public:
  using Buffer::Buffer;
};

class IndexBuffer : public Buffer {
 public:
  using Buffer::Buffer;
};

class VertexDeclaration {
 public:
  explicit VertexDeclaration(const VertexElement* elements);
  const std::vector<VertexElement>& Elements() const { return elements_; }
  // Equal element lists share one layout number, so devices keep one vertex setup each.
  uint32_t Layout() const { return layout_; }

 private:
  std::vector<VertexElement> elements_;
  uint32_t layout_;
};

// Deletes the object and forgets it.
template <typename T>
void Release(T*& object) {
  delete object;
  object = nullptr;
}

}  // namespace host::gfx

// Vertex and strip (16-bit index) buffers: every vertex is written into the buffer's
// memory copy and then copied to the device buffer in bulk (UploadAll from 0, UploadNew
// from the mark). The memory copy is the master: after a device reset the device buffer
// is made again and refilled up to the cursor; a static buffer's device storage grows with
// what it holds. Buffers come from one factory per layout;
// the render stream table reserves runs of vertices in them. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "host/app/page_memory.h"
#include "host/gfx/resources.h"

struct VX_VertexBufferDesc {
  uint32_t count;
  uint32_t stride;
  uint32_t isStatic;
};

class VXSTEAM_CBaseVertexBuffer;

class VX_CVertexBuffer {
 public:
  virtual ~VX_CVertexBuffer();
  // The platform buffer this is, without a type query per draw; null for other kinds.
  virtual VXSTEAM_CBaseVertexBuffer* Platform() { return nullptr; }
  virtual int Create(const VX_VertexBufferDesc& desc);
  virtual int ReallocMemory();
  virtual int UploadAll() { return 1; }
  virtual int UploadNew() { return 1; }
  virtual int ReleaseDevice() { return 1; }

  // Passes the cursor out; answers 0 (cursor kept) when cursor + n reaches the count.
  int Reserve(uint32_t n, uint32_t* first);
  int SetMark() {
    mark_ = cursor_;
    return 1;
  }
  int Rewind() {
    cursor_ = mark_;
    return 1;
  }
  int Clear() {
    cursor_ = mark_ = 0;
    return 1;
  }

  uint8_t* Memory() const { return memory_.Data(); }
  uint32_t Count() const { return count_; }
  uint32_t Stride() const { return stride_; }
  uint32_t Cursor() const { return cursor_; }
  uint32_t Mark() const { return mark_; }

 protected:
  host::PageMemory memory_;  // zero pages until written: a stream costs what it holds
  uint32_t count_ = 0;
  uint32_t stride_ = 0;
  uint32_t cursor_ = 0;
  uint32_t mark_ = 0;
};

// The device side shared by vertex and strip buffers.
class VXSTEAM_CBaseVertexBuffer : public VX_CVertexBuffer {
 public:
  ~VXSTEAM_CBaseVertexBuffer() override;
  VXSTEAM_CBaseVertexBuffer* Platform() override { return this; }
  int Create(const VX_VertexBufferDesc& desc) override;
  int UploadAll() override;
  int UploadNew() override;
  int ReleaseDevice() override;
  // Makes the device buffer again and refills it up to the cursor.
  int RestoreDevice();

  host::gfx::Buffer* DeviceBuffer() const { return device_; }
  uint32_t IsStatic() const { return static_; }

 protected:
  virtual host::gfx::Buffer* MakeDeviceBuffer(uint32_t bytes, uint32_t usage) = 0;

 private:
  int Upload(uint32_t from, uint32_t to);
  // The device storage for the first `vertices`: the whole buffer unless static.
  uint32_t DeviceBytesFor(uint32_t vertices) const;

  host::gfx::Buffer* device_ = nullptr;
  uint32_t static_ = 0;
  uint32_t size_ = 0;
  uint32_t deviceBytes_ = 0;
};

class VXSTEAM_CVertexBuffer final : public VXSTEAM_CBaseVertexBuffer {
 protected:
  host::gfx::Buffer* MakeDeviceBuffer(uint32_t bytes, uint32_t usage) override;
};

class VXSTEAM_CStripBuffer final : public VXSTEAM_CBaseVertexBuffer {
 protected:
  host::gfx::Buffer* MakeDeviceBuffer(uint32_t bytes, uint32_t usage) override;
};

class VX_CVertexBufferFactory {
 public:
  virtual ~VX_CVertexBufferFactory() = default;
  // A buffer for count vertices, or null when its device buffer cannot be made.
  virtual VX_CVertexBuffer* Create(uint32_t count) = 0;
};

// One factory per layout: stride, static flag and whether the device object is indices.
template <uint32_t Stride, uint32_t Static, bool Strip>
class VX_LayoutBufferFactory : public VX_CVertexBufferFactory {
 public:
  VX_CVertexBuffer* Create(uint32_t count) override {
    VX_CVertexBuffer* buffer = Strip ? static_cast<VX_CVertexBuffer*>(new VXSTEAM_CStripBuffer())
                                     : static_cast<VX_CVertexBuffer*>(new VXSTEAM_CVertexBuffer());
    if (!buffer->Create({count, Stride, Static})) {
      delete buffer;
      return nullptr;
    }
    return buffer;
  }
};

class VXSTEAM_CVertexBufferFactory_Simple final : public VX_LayoutBufferFactory<16, 0, false> {};
class VXSTEAM_CVertexBufferFactory_BASIC3D final : public VX_LayoutBufferFactory<80, 1, false> {};
class VXSTEAM_CVertexBufferFactory_BASIC3D_Dynamic final : public VX_LayoutBufferFactory<80, 0, false> {};
class VXSTEAM_CVertexBufferFactory_Sprite final : public VX_LayoutBufferFactory<48, 0, false> {};
class VXSTEAM_CVertexBufferFactory_PostEffect final : public VX_LayoutBufferFactory<20, 0, false> {};
class VXSTEAM_CVertexBufferFactory_Particle final : public VX_LayoutBufferFactory<44, 0, false> {};
class VXSTEAM_CStripBufferFactory final : public VX_LayoutBufferFactory<2, 1, true> {};
class VXSTEAM_CStripBufferFactory_Dynamic final : public VX_LayoutBufferFactory<2, 0, true> {};

// Vertex setters: fill one vertex in place (colours are ARGB words, stored last).
void VX_SetSimpleVertex(void* vertex, float x, float y, float z, uint32_t color);
void VX_SetSpriteVertex(void* vertex, float x, float y, float z, float u0, float v0, uint32_t color, float u1,
                        float v1, float u2, float v2, float u3, float v3);
void VX_SetBasic3DVertex(void* vertex, const float* thirteen, uint32_t color, const float* six);

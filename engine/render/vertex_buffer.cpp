/*
 * Keeps the contents of a buffer twice, in memory and on the device. Callers take a run with
 * Reserve, write it through Memory, and UploadAll or UploadNew copies it over; the cursor marks
 * the end of what is reserved. RestoreDevice makes the device object in every case: at creation,
 * after a reset and when a static buffer outgrows its storage. Vertex and strip buffers differ
 * only in MakeDeviceBuffer.
 */
#include "engine/render/vertex_buffer.h"

#include <algorithm>
#include <cstring>

#include "engine/render/device_renderer.h"
#include "engine/render/device_resource_registry.h"

using namespace host::gfx;

namespace {

// A static buffer's device storage starts this large and doubles as its contents grow:
// the software rasterizer clears a buffer's whole storage, and a stage seldom fills the
// worst case its stream is made for.
constexpr uint64_t kFirstStaticBytes = 64 * 1024;

}  // namespace

using VtxReleaseDelegate = VX_MemberDelegate<VXSTEAM_CBaseVertexBuffer, &VXSTEAM_CBaseVertexBuffer::ReleaseDevice>;
using VtxRestoreDelegate = VX_MemberDelegate<VXSTEAM_CBaseVertexBuffer, &VXSTEAM_CBaseVertexBuffer::RestoreDevice>;

VX_CVertexBuffer::~VX_CVertexBuffer() = default;

int VX_CVertexBuffer::Create(const VX_VertexBufferDesc& desc) {
  count_ = desc.count;
  stride_ = desc.stride;
  cursor_ = mark_ = 0;
  memory_ = host::PageMemory(size_t(count_) * stride_);
  return 1;
}

int VX_CVertexBuffer::ReallocMemory() {
  if (!memory_.Data()) return 0;
  memory_ = host::PageMemory(size_t(count_) * stride_);
  return 1;
}

int VX_CVertexBuffer::Reserve(uint32_t n, uint32_t* first) {
  *first = cursor_;
  // The sum is 64-bit so it cannot wrap, and >= leaves the last slot unused: with count 100 and
  // cursor 90, 9 fit and 10 are refused.
  if (uint64_t(cursor_) + n >= count_) return 0;
  cursor_ += n;
  return 1;
}

VXSTEAM_CBaseVertexBuffer::~VXSTEAM_CBaseVertexBuffer() {
  Release(device_);
  // The registered delegates point at this object, so they must not outlive it.
  VX_UnregisterDeviceResource(this);
}

int VXSTEAM_CBaseVertexBuffer::Create(const VX_VertexBufferDesc& desc) {
  VX_CVertexBuffer::Create(desc);
  static_ = desc.isStatic;
  size_ = desc.count * desc.stride;
  if (!RestoreDevice()) return 0;
  VX_RegisterDeviceResource(new VtxReleaseDelegate(this), new VtxRestoreDelegate(this));
  return 1;
}

// 1000 static vertices of 80 bytes need 80000, so 65536 doubles once to 131072; a smaller full
// size caps the result.
uint32_t VXSTEAM_CBaseVertexBuffer::DeviceBytesFor(uint32_t vertices) const {
  if (!static_) return size_;
  const uint64_t needed = uint64_t(vertices) * Stride();
  uint64_t bytes = kFirstStaticBytes;
  while (bytes < needed) bytes *= 2;
  return uint32_t(std::min<uint64_t>(bytes, size_));
}

int VXSTEAM_CBaseVertexBuffer::RestoreDevice() {
  if (!device_) {
    // Sized for the cursor first, so the upload below fits and does not come back here through the
    // growth path.
    deviceBytes_ = DeviceBytesFor(Cursor());
    device_ = MakeDeviceBuffer(deviceBytes_, static_ ? uint32_t(kUsageWriteOnly) : uint32_t(kUsageDynamic | kUsageWriteOnly));
  }
  if (!device_) return 0;
  return UploadAll();
}

int VXSTEAM_CBaseVertexBuffer::Upload(uint32_t from, uint32_t to) {
  if (to == from) return 1;
  if (!device_) return 0;
  // Grown past its device storage (static buffers only, while a scene loads): made again
  // larger and refilled from the memory copy.
  if (uint64_t(to) * Stride() > deviceBytes_) {
    // RestoreDevice makes a buffer only when device_ is null, so the release has to come first.
    Release(device_);
    return RestoreDevice();
  }
  void* bits = nullptr;
  if (!Succeeded(device_->Lock(from * Stride(), (to - from) * Stride(), &bits, static_ ? 0u : uint32_t(kLockDiscard)))) return 0;
  std::memcpy(bits, Memory() + size_t(from) * Stride(), size_t(to - from) * Stride());
  return Succeeded(device_->Unlock()) ? 1 : 0;
}

int VXSTEAM_CBaseVertexBuffer::UploadAll() { return Upload(0, Cursor()); }

// The mark stays put: until SetMark moves it, another call sends the same run again.
int VXSTEAM_CBaseVertexBuffer::UploadNew() {
  if (Cursor() == Mark()) return 1;
  // A rewound cursor below the mark has nothing new to send.
  return Cursor() > Mark() ? Upload(Mark(), Cursor()) : 1;
}

int VXSTEAM_CBaseVertexBuffer::ReleaseDevice() {
  Release(device_);
  return 1;
}

Buffer* VXSTEAM_CVertexBuffer::MakeDeviceBuffer(uint32_t bytes, uint32_t usage) {
  Device* device = VXSTEAM_CRenderer::Get()->GetDevice();
  VertexBuffer* buffer = nullptr;
  if (!device || !Succeeded(device->CreateVertexBuffer(bytes, usage, Pool::Default, &buffer))) return nullptr;
  return buffer;
}

Buffer* VXSTEAM_CStripBuffer::MakeDeviceBuffer(uint32_t bytes, uint32_t usage) {
  Device* device = VXSTEAM_CRenderer::Get()->GetDevice();
  IndexBuffer* buffer = nullptr;
  if (!device || !Succeeded(device->CreateIndexBuffer(bytes, usage, kFmtIndex16, Pool::Default, &buffer))) return nullptr;
  return buffer;
}

void VX_SetSimpleVertex(void* vertex, float x, float y, float z, uint32_t color) {
  float p[3] = {x, y, z};
  std::memcpy(vertex, p, 12);
  std::memcpy(static_cast<uint8_t*>(vertex) + 12, &color, 4);
}

// The colour comes before the last three UV pairs in the arguments but after them in the vertex,
// at byte 44.
void VX_SetSpriteVertex(void* vertex, float x, float y, float z, float u0, float v0, uint32_t color, float u1,
                        float v1, float u2, float v2, float u3, float v3) {
  float f[11] = {x, y, z, u0, v0, u1, v1, u2, v2, u3, v3};
  std::memcpy(vertex, f, 44);
  std::memcpy(static_cast<uint8_t*>(vertex) + 44, &color, 4);
}

// By kVX_ModelLayout the thirteen floats are position, normal, tangent and two UV pairs (bytes 0
// to 51), and the six are blend indices and weights (56 to 79), with the colour between them.
void VX_SetBasic3DVertex(void* vertex, const float* thirteen, uint32_t color, const float* six) {
  auto* v = static_cast<uint8_t*>(vertex);
  std::memcpy(v, thirteen, 52);
  std::memcpy(v + 52, &color, 4);
  std::memcpy(v + 56, six, 24);
}

/*
 * Carries out Direct3D-style device calls on top of a Backend: it checks arguments, remembers what
 * is bound, and passes on complete requests. Open and Reset both go through MakeBackBuffer, which
 * rebuilds the device's own surfaces and puts targets, viewport and render states back to their
 * starting values. The draw entry points turn the bound buffers or user pointers into a DrawCall,
 * which DrawCommon completes and sends with the current states. Bound objects are plain pointers
 * the device does not own, so resources and effects report their end here and the device drops
 * them. While the device is lost, valid draws, clears and blits answer Ok without reaching the
 * back end.
 */
#include "host/gfx/device.h"

#include <algorithm>
#include <cstring>

#include "host/gfx/backend.h"
#include "host/gfx/png_writer.h"

namespace host::gfx {
namespace {

// Never destroyed: devices owned by other process-wide objects may go after it.
std::vector<const Device*>& LiveDevices() {
  static auto* devices = new std::vector<const Device*>();
  return *devices;
}

// The enum's numeric value serves directly as the sample count given to the back end.
uint32_t SamplesOf(MultiSample ms) { return uint32_t(ms); }

}  // namespace

// Does no back-end work: Open must succeed before the device has a back buffer, a target or
// default states.
Device::Device(std::unique_ptr<Backend> backend, const PresentParams& params)
    : backend_(std::move(backend)), params_(params) {
  LiveDevices().push_back(this);
}

// Releases the device's own surfaces while the device is still listed, so Alive still holds for
// them as they go. Left to the member destructors, they would go after the body had taken the
// device off the list. The backend_ member is declared first and so is destroyed last of the
// members.
Device::~Device() {
  backBuffer_.reset();
  autoDepth_.reset();
  auto& live = LiveDevices();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Compares addresses without following the pointer, so it may be asked about a device that has
// already been destroyed. Null answers false.
bool Device::Alive(const Device* device) {
  const auto& live = LiveDevices();
  return device && std::find(live.begin(), live.end(), device) != live.end();
}

// Answers nonzero on success. MakeBackBuffer needs the opened back end, since it creates the depth
// renderbuffer and binds targets.
int Device::Open(void* window) {
  if (!backend_->Open(window, params_.backBufferWidth, params_.backBufferHeight)) return 0;
  return Succeeded(MakeBackBuffer());
}

// Shared by Open and Reset; reads sizes and formats from params_, so Reset must store the new
// parameters before calling it. The two surfaces made here have to stay out of liveDefault_, or
// Reset would find a live default-pool object each time and refuse.
Result Device::MakeBackBuffer() {
  autoDepth_.reset();
  backBuffer_.reset();
  SurfaceDesc color = {kFmtA8R8G8B8, params_.backBufferWidth, params_.backBufferHeight, Pool::Default,
                       kUsageRenderTarget, MultiSample::None};
  backBuffer_ = std::make_unique<Surface>(this, color, SurfaceStore{SurfaceStore::Kind::BackBuffer, 0, 0}, 0);
  if (params_.enableAutoDepthStencil) {
    // An automatic depth surface asked for without a format gets 16-bit depth.
    Format f = params_.autoDepthStencilFormat == kFmtUnknown ? kFmtD16 : params_.autoDepthStencilFormat;
    uint32_t name = backend_->CreateRenderbuffer(f, params_.backBufferWidth, params_.backBufferHeight, 0);
    if (!name) return Result::OutOfMemory;
    SurfaceDesc depth = {f, params_.backBufferWidth, params_.backBufferHeight, Pool::Default, kUsageDepthStencil,
                         MultiSample::None};
    autoDepth_ = std::make_unique<Surface>(this, depth, SurfaceStore{SurfaceStore::Kind::Renderbuffer, name, 0}, 0);
  }
  // The pointers are set before BindTargets, which reads them. With no automatic depth surface,
  // depth_ becomes null here and RefOf turns that into an empty reference.
  target_ = backBuffer_.get();
  targetOwner_ = target_;
  depth_ = autoDepth_.get();
  viewport_ = {0, 0, params_.backBufferWidth, params_.backBufferHeight, 0.0f, 1.0f};
  DefaultStates();
  BindTargets();
  return Result::Ok;
}

// Clears the whole table first, so states not named below start at 0: alpha test, alpha blending
// and fog are therefore off. Depth testing starts on only when the device was given an automatic
// depth surface.
void Device::DefaultStates() {
  std::memset(rs_, 0, sizeof(rs_));
  rs_[kRsZEnable] = params_.enableAutoDepthStencil ? 1 : 0;
  rs_[kRsFillMode] = kFillSolid;
  rs_[kRsZWriteEnable] = 1;
  rs_[kRsSrcBlend] = kBlendOne;
  rs_[kRsDestBlend] = kBlendZero;
  rs_[kRsCullMode] = kCullCCW;
  rs_[kRsZFunc] = kCmpLessEqual;
  rs_[kRsAlphaFunc] = kCmpAlways;
  rs_[kRsFogEnd] = 0x3F800000;  // 1.0f
  rs_[kRsLighting] = 1;
  rs_[kRsMultisampleAntialias] = 1;
  rs_[kRsMultisampleMask] = 0xFFFFFFFF;
  rs_[kRsColorWriteEnable] = 0xF;
  rs_[kRsBlendOp] = kBlendOpAdd;
  rs_[kRsBlendFactor] = 0xFFFFFFFF;
}

// Counts down by being asked. After SimulateLost(2), two calls answer DeviceLost, and the third
// and later ones answer DeviceNotReset until a Reset succeeds.
Result Device::TestCooperativeLevel() {
  if (!lost_) return Result::Ok;
  if (lostChecks_ > 0) {
    --lostChecks_;
    return Result::DeviceLost;
  }
  return Result::DeviceNotReset;
}

// Works on a lost device and on one that is not lost. Refusals come before anything is changed,
// apart from the attempt count and the failResets_ countdown, so a caller can release its
// default-pool objects and try again.
Result Device::Reset(PresentParams* params) {
  ++stats_.resetAttempts;
  if (!params) return Result::InvalidCall;
  if (failResets_ > 0) {
    --failResets_;
    return Result::InvalidCall;
  }
  // Reset does not run the lostChecks_ countdown down itself; the caller has to poll
  // TestCooperativeLevel until it reaches 0.
  if (lost_ && lostChecks_ > 0) return Result::DeviceLost;
  if (liveDefault_ > 0) return Result::InvalidCall;
  // The resize comes before params_ is overwritten, so a refused size leaves the old parameters in
  // place.
  if (!backend_->ResizeBackBuffer(params->backBufferWidth, params->backBufferHeight)) return Result::Fail;
  params_ = *params;
  Result r = MakeBackBuffer();
  if (!Succeeded(r)) return r;
  // Cleared only once the new surfaces exist: if MakeBackBuffer fails, a lost device stays lost.
  // Buffers and the declaration are unbound, so the caller must set them again before drawing.
  lost_ = 0;
  inScene_ = 0;
  decl_ = nullptr;
  stream_ = nullptr;
  indices_ = nullptr;
  ++stats_.resets;
  return Result::Ok;
}

// Hands out the shared buffer to one lock at a time. A lock taken while it is in use gets pages
// held by the caller's `own`, which must live as long as the rows are used.
uint8_t* Device::TakeLockRows(size_t bytes, PageMemory* own) {
  if (lockRowsTaken_) {
    *own = PageMemory(bytes);
    return own->Data();
  }
  if (lockRows_.Size() < bytes) {
    // Lets the old pages go before mapping the larger block, so both are not held at once. Fresh
    // pages are not cleared here, which relies on PageMemory supplying zeroed ones; the reused
    // buffer needs the memset below, over the requested bytes alone.
    lockRows_ = PageMemory();
    lockRows_ = PageMemory(bytes);
  } else {
    std::memset(lockRows_.Data(), 0, bytes);
  }
  // A failed allocation leaves lockRowsTaken_ at 0, so a later lock can try the shared buffer
  // again.
  if (!lockRows_.Data()) return nullptr;
  lockRowsTaken_ = 1;
  return lockRows_.Data();
}

// Callers may pass any rows from TakeLockRows: those in an `own` block do not match the shared
// buffer and are left to their holder.
void Device::GiveLockRows(const uint8_t* rows) {
  if (rows && rows == lockRows_.Data()) lockRowsTaken_ = 0;
}

Result Device::Present() {
  if (inScene_) return Result::InvalidCall;
  if (lost_) return Result::DeviceLost;
  // Pages still held by a lock must stay mapped, so the buffer is kept until a Present that finds
  // it free.
  if (!lockRowsTaken_) lockRows_ = PageMemory();
  // Every setting other than immediate becomes an interval of 1.
  uint32_t interval = params_.presentationInterval == kPresentIntervalImmediate ? 0 : 1;
  if (!backend_->Present(interval)) return Result::Fail;
  ++stats_.presents;
  return Result::Ok;
}

Result Device::BeginScene() {
  if (inScene_) return Result::InvalidCall;
  inScene_ = 1;
  return Result::Ok;
}

Result Device::EndScene() {
  if (!inScene_) return Result::InvalidCall;
  inScene_ = 0;
  return Result::Ok;
}

Result Device::GetBackBuffer(Surface** out) {
  if (!out || !backBuffer_) return Result::InvalidCall;
  *out = backBuffer_.get();
  return Result::Ok;
}

// Without an automatic depth surface this answers NotAvailable and still writes null to `out`. It
// reports the device's own surface, not the one set by SetDepthStencilSurface.
Result Device::GetDepthStencilSurface(Surface** out) {
  if (!out) return Result::InvalidCall;
  *out = autoDepth_.get();
  return autoDepth_ ? Result::Ok : Result::NotAvailable;
}

int Device::HasCompressedTextures() const { return backend_->HasCompressedTextures(); }

int Device::IsSoftware() const { return backend_->IsSoftware(); }

uint64_t Device::DrawCallsSent() const { return backend_->DrawCallsSent(); }

uint64_t Device::CopiesMade() const { return backend_->CopiesMade(); }

Result Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                             Pool pool, Texture** out) {
  if (!out || width == 0 || height == 0 || width > 8192 || height > 8192) return Result::InvalidCall;
  if ((usage & kUsageRenderTarget) && (pool != Pool::Default || IsCompressed(format))) return Result::InvalidCall;
  if (IsDepthFormat(format) || format == kFmtIndex16 || format == kFmtUnknown) return Result::InvalidCall;
  // System-memory textures may hold compressed data even when the back end cannot use it, because
  // no device texture is made for them.
  if (IsCompressed(format) && pool != Pool::SystemMem && !backend_->HasCompressedTextures()) return Result::NotAvailable;
  // Counts the levels down to 1x1. For 256x64, 256 >> 8 is 1 and 256 >> 9 is 0, so `full` ends at
  // 9; a request for 0 or 12 levels then becomes 9. The 8192 limit keeps the count at 14 or less.
  uint32_t full = 1;
  while ((width >> full) || (height >> full)) ++full;
  if (levels == 0 || levels > full) levels = full;
  uint32_t name = 0;
  // A system-memory texture keeps the name 0 and has no storage in the back end; UpdateTexture is
  // the way to get its pixels into a device texture.
  if (pool != Pool::SystemMem) {
    name = backend_->CreateTexture(format, width, height, levels);
    if (!name) return Result::OutOfMemory;
  }
  *out = new Texture(this, width, height, levels, usage, format, pool, name);
  return Result::Ok;
}

// The two unnamed parameters, quality and lockable, have no effect.
Result Device::CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultiSample ms, uint32_t,
                                  uint32_t, Surface** out) {
  if (!out || width == 0 || height == 0 || IsDepthFormat(format) || IsCompressed(format)) return Result::InvalidCall;
  uint32_t name = backend_->CreateRenderbuffer(format, width, height, SamplesOf(ms));
  if (!name) return Result::OutOfMemory;
  SurfaceDesc desc = {format, width, height, Pool::Default, kUsageRenderTarget, ms};
  *out = new Surface(this, desc, SurfaceStore{SurfaceStore::Kind::Renderbuffer, name, 0});
  return Result::Ok;
}

Result Device::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultiSample ms, uint32_t,
                                         uint32_t, Surface** out) {
  if (!out || width == 0 || height == 0 || !IsDepthFormat(format)) return Result::InvalidCall;
  uint32_t name = backend_->CreateRenderbuffer(format, width, height, SamplesOf(ms));
  if (!name) return Result::OutOfMemory;
  SurfaceDesc desc = {format, width, height, Pool::Default, kUsageDepthStencil, ms};
  *out = new Surface(this, desc, SurfaceStore{SurfaceStore::Kind::Renderbuffer, name, 0});
  return Result::Ok;
}

// Asks the back end for nothing: the surface gets a default SurfaceStore, and the pool is just
// recorded in its description.
Result Device::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                          Surface** out) {
  if (!out || width == 0 || height == 0 || IsDepthFormat(format)) return Result::InvalidCall;
  SurfaceDesc desc = {format, width, height, pool, 0, MultiSample::None};
  *out = new Surface(this, desc, SurfaceStore{});
  return Result::Ok;
}

Result Device::CreateVertexBuffer(uint32_t bytes, uint32_t usage, Pool pool, VertexBuffer** out) {
  if (!out || bytes == 0) return Result::InvalidCall;
  uint32_t name = backend_->CreateBuffer(bytes, 0);
  if (!name) return Result::OutOfMemory;
  *out = new VertexBuffer(this, bytes, usage, pool, 0, kFmtUnknown, name);
  return Result::Ok;
}

// Accepts 16-bit indices alone; DrawIndexedPrimitive depends on this when it counts two bytes per
// index.
Result Device::CreateIndexBuffer(uint32_t bytes, uint32_t usage, Format format, Pool pool, IndexBuffer** out) {
  if (!out || bytes == 0 || format != kFmtIndex16) return Result::InvalidCall;
  uint32_t name = backend_->CreateBuffer(bytes, 1);
  if (!name) return Result::OutOfMemory;
  *out = new IndexBuffer(this, bytes, usage, pool, 1, format, name);
  return Result::Ok;
}

Result Device::CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** out) {
  if (!elements || !out) return Result::InvalidCall;
  *out = new VertexDeclaration(elements);
  return Result::Ok;
}

Result Device::CreateEffect(const EffectSource& source, EffectPool* pool, Effect** out) {
  if (!out || source.techniqueCount == 0) return Result::InvalidCall;
  // Programs are built when a pass first needs them: what is never drawn costs nothing.
  *out = new Effect(this, source, pool);
  return Result::Ok;
}

// Describes a surface to the back end by value. Null is valid and gives a Memory reference without
// pixels, which is how BindTargets says that there is no depth surface. The pixel pointer is
// filled in for memory surfaces alone.
TargetRef Device::RefOf(Surface* s) const {
  TargetRef ref;
  if (!s) {
    ref.store.kind = SurfaceStore::Kind::Memory;
    return ref;
  }
  const SurfaceDesc& d = s->GetDesc();
  ref.store = s->Store();
  ref.width = d.width;
  ref.height = d.height;
  ref.samples = SamplesOf(d.multiSample);
  ref.format = d.format;
  if (ref.store.kind == SurfaceStore::Kind::Memory) ref.memory = s->Memory();
  return ref;
}

void Device::BindTargets() { backend_->SetTargets(RefOf(target_), RefOf(depth_)); }

// Setting a target also resets the viewport to the whole surface, so a smaller viewport must be
// set afterwards. The depth surface stays as it was.
Result Device::SetRenderTarget(uint32_t index, Surface* surface) {
  if (index != 0 || !surface || surface->Store().kind == SurfaceStore::Kind::Memory ||
      !(surface->GetDesc().usage & kUsageRenderTarget))
    return Result::InvalidCall;
  target_ = surface;
  // A texture level goes away with its texture, so the texture is remembered as the owner.
  // ResourceGone compares against it and can then drop a target whose texture is destroyed.
  targetOwner_ = surface->OwnerTexture() ? static_cast<const Resource*>(surface->OwnerTexture()) : surface;
  viewport_ = {0, 0, surface->GetDesc().width, surface->GetDesc().height, 0.0f, 1.0f};
  BindTargets();
  return Result::Ok;
}

Result Device::SetDepthStencilSurface(Surface* surface) {
  if (surface && !IsDepthFormat(surface->GetDesc().format)) return Result::InvalidCall;
  depth_ = surface;
  BindTargets();
  return Result::Ok;
}

Result Device::SetViewport(const Viewport& viewport) {
  if (!target_) return Result::InvalidCall;
  const SurfaceDesc& d = target_->GetDesc();
  // The sums are made in 64 bits, so a huge x plus a width cannot wrap to a small number and pass
  // the check.
  if (uint64_t(viewport.x) + viewport.width > d.width || uint64_t(viewport.y) + viewport.height > d.height)
    return Result::InvalidCall;
  viewport_ = viewport;
  return Result::Ok;
}

DrawState Device::StateNow() const { return DrawState{rs_, viewport_}; }

Result Device::Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
  // Without a depth surface, the depth and stencil flags are dropped. A call that asked for
  // nothing else then succeeds without being counted in the statistics.
  if (!depth_) flags &= kClearTarget;
  if (!flags) return Result::Ok;
  if (lost_) return Result::Ok;
  ++stats_.clears;
  backend_->Clear(flags, color, z, stencil, StateNow());
  return Result::Ok;
}

Result Device::SetRenderState(uint32_t state, uint32_t value) {
  if (state >= kRenderStateCount) return Result::InvalidCall;
  rs_[state] = value;
  ++stats_.stateChanges;
  return Result::Ok;
}

uint32_t Device::GetRenderState(uint32_t state) const { return state < kRenderStateCount ? rs_[state] : 0; }

// Works by ruling cases out, and answers true where it cannot show that the epilogue is without
// effect. For example, greater-than 0 with source alpha, inverse source alpha, add and depth
// writes off gives false; turning depth writes on gives true.
bool Device::EpilogueMatters(const uint32_t* rs) {
  if (rs[kRsFogEnable]) return true;
  if (!rs[kRsAlphaTestEnable] || rs[kRsAlphaFunc] == kCmpAlways) return false;
  // Alpha is compared as a byte, so "greater than 0", "not equal 0" and "at least 1" all drop
  // exactly the value 0. With blending off, even such a fragment would overwrite the target if it
  // were kept, so the test matters.
  const uint32_t ref = rs[kRsAlphaRef] & 0xFF, func = rs[kRsAlphaFunc];
  const bool dropsOnlyZero = ((func == kCmpGreater || func == kCmpNotEqual) && ref == 0) ||
                             (func == kCmpGreaterEqual && ref == 1);
  if (!dropsOnlyZero || !rs[kRsAlphaBlendEnable]) return true;
  // Alpha 0 makes the source term 0 and keeps the target's whole.
  const uint32_t src = rs[kRsSrcBlend], dest = rs[kRsDestBlend], op = rs[kRsBlendOp];
  // Add gives 0 + target and reverse subtract gives target - 0, both the old target. Plain
  // subtract would give 0 - target, so it is not in the list.
  const bool keepsTarget = (src == kBlendSrcAlpha || src == kBlendZero) &&
                           (dest == kBlendOne || dest == kBlendInvSrcAlpha) &&
                           (op == kBlendOpAdd || op == kBlendOpRevSubtract);
  const bool writesDepth = rs[kRsZEnable] && rs[kRsZWriteEnable];
  return !keepsTarget || writesDepth;
}

// The device does not own the declaration, which is made without a device pointer to report its
// end through. It must therefore stay alive while it is bound.
Result Device::SetVertexDeclaration(VertexDeclaration* decl) {
  decl_ = decl;
  return Result::Ok;
}

// A null buffer unbinds the stream, and its offset is then not checked. A stride of 0 is stored,
// but the draws that use the stream refuse it.
Result Device::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
  if (stream != 0) return Result::InvalidCall;
  if (buffer && offset > buffer->GetSize()) return Result::InvalidCall;
  stream_ = buffer;
  streamOffset_ = offset;
  streamStride_ = stride;
  return Result::Ok;
}

Result Device::SetIndices(IndexBuffer* buffer) {
  indices_ = buffer;
  return Result::Ok;
}

// The common end of the four draw calls, which have already filled in where vertices and indices
// come from. Arguments are checked before the lost test, so a bad call fails on a lost device too.
Result Device::DrawCommon(Primitive type, uint32_t primCount, DrawCall call) {
  if (!decl_ || primCount == 0) return Result::InvalidCall;
  call.primitive = type;
  call.count = VertexCountFor(type, primCount);
  call.decl = decl_;
  if (lost_) return Result::Ok;
  ++stats_.draws;
  // Must come before the draw is sent, so that the effect's program fits the render states as they
  // are now.
  if (inPass_) inPass_->SuitStates();
  backend_->Draw(call, StateNow());
  return Result::Ok;
}

Result Device::DrawPrimitive(Primitive type, uint32_t startVertex, uint32_t primCount) {
  if (!stream_ || !streamStride_) return Result::InvalidCall;
  // The end of the vertices read, in bytes. With stream offset 64, stride 32, start vertex 4 and
  // two listed triangles, it is 64 + (4 + 6) * 32 = 384, which the buffer must hold. The start
  // vertex is then folded into vertexOffset: 64 + 4 * 32 = 192.
  uint64_t end = streamOffset_ + uint64_t(startVertex + VertexCountFor(type, primCount)) * streamStride_;
  if (end > stream_->GetSize()) return Result::InvalidCall;
  DrawCall call{};
  call.vertexBuffer = stream_->DeviceName();
  call.vertexOffset = streamOffset_ + startVertex * streamStride_;
  call.stride = streamStride_;
  return DrawCommon(type, primCount, call);
}

Result Device::DrawIndexedPrimitive(Primitive type, int32_t baseVertex, uint32_t, uint32_t, uint32_t startIndex,
                                    uint32_t primCount) {
  if (!stream_ || !indices_ || !streamStride_ || baseVertex < 0) return Result::InvalidCall;
  if (uint64_t(startIndex + VertexCountFor(type, primCount)) * 2 > indices_->GetSize()) return Result::InvalidCall;
  // The base vertex becomes part of the byte offset: base 10, stride 32 and stream offset 64 give
  // 384. The back end gets no separate base vertex, which is why negative ones are refused.
  uint64_t offset = streamOffset_ + uint64_t(baseVertex) * streamStride_;
  if (offset > stream_->GetSize()) return Result::InvalidCall;
  DrawCall call{};
  call.vertexBuffer = stream_->DeviceName();
  call.vertexOffset = uint32_t(offset);
  call.stride = streamStride_;
  call.indexBuffer = indices_->DeviceName();
  call.indexOffset = startIndex * 2;
  return DrawCommon(type, primCount, call);
}

// Draws from the caller's memory and neither uses nor changes the bound stream.
Result Device::DrawPrimitiveUP(Primitive type, uint32_t primCount, const void* vertices, uint32_t stride) {
  if (!vertices || !stride) return Result::InvalidCall;
  DrawCall call{};
  call.userVertices = vertices;
  call.userVertexBytes = VertexCountFor(type, primCount) * stride;
  call.stride = stride;
  return DrawCommon(type, primCount, call);
}

Result Device::DrawIndexedPrimitiveUP(Primitive type, uint32_t minIndex, uint32_t numVertices, uint32_t primCount,
                                      const uint16_t* indices, const void* vertices, uint32_t stride) {
  if (!vertices || !indices || !stride) return Result::InvalidCall;
  DrawCall call{};
  call.userVertices = vertices;
  // Indices count from the start of `vertices`, so the vertices before minIndex belong to the size
  // as well: minIndex 4, 8 vertices and stride 16 make (4 + 8) * 16 = 192 bytes.
  call.userVertexBytes = (minIndex + numVertices) * stride;
  call.stride = stride;
  call.userIndices = indices;
  return DrawCommon(type, primCount, call);
}

namespace {

Rect WholeOr(const Rect* r, const SurfaceDesc& d) {
  return r ? *r : Rect{0, 0, int32_t(d.width), int32_t(d.height)};
}

// Right and bottom are exclusive, so a rectangle may end exactly at the surface's size. Empty and
// reversed rectangles are refused.
bool Inside(const Rect& r, const SurfaceDesc& d) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= int32_t(d.width) &&
         r.bottom <= int32_t(d.height);
}

}  // namespace

Result Device::StretchRect(Surface* src, const Rect* srcRect, Surface* dst, const Rect* dstRect, TexFilter filter) {
  if (!src || !dst || src == dst) return Result::InvalidCall;
  if (src->Store().kind == SurfaceStore::Kind::Memory || dst->Store().kind == SurfaceStore::Kind::Memory)
    return Result::InvalidCall;
  Rect s = WholeOr(srcRect, src->GetDesc());
  Rect d = WholeOr(dstRect, dst->GetDesc());
  if (!Inside(s, src->GetDesc()) || !Inside(d, dst->GetDesc())) return Result::InvalidCall;
  if (lost_) return Result::Ok;
  if (!backend_->Blit(RefOf(src), s, RefOf(dst), d, filter == TexFilter::Linear)) return Result::Fail;
  // Binds the device's own targets again, so the next draw does not depend on what the copy left
  // bound.
  BindTargets();
  return Result::Ok;
}

Result Device::UpdateTexture(Texture* source, Texture* destination) {
  if (!source || !destination || source->GetPool() != Pool::SystemMem || destination->GetPool() == Pool::SystemMem ||
      source->GetFormat() != destination->GetFormat())
    return Result::InvalidCall;
  // Copies the levels both textures have: 9 levels into a texture with 1 copies just the top one.
  uint32_t levels = std::min(source->GetLevelCount(), destination->GetLevelCount());
  // Sizes are compared for all copied levels before the first upload, so a mismatch changes
  // nothing in the destination.
  for (uint32_t l = 0; l < levels; ++l) {
    Surface* from = source->GetSurfaceLevel(l);
    Surface* to = destination->GetSurfaceLevel(l);
    if (from->GetDesc().width != to->GetDesc().width || from->GetDesc().height != to->GetDesc().height)
      return Result::InvalidCall;
  }
  for (uint32_t l = 0; l < levels; ++l) {
    Surface* from = source->GetSurfaceLevel(l);
    if (!from->Memory()) return Result::OutOfMemory;
    const SurfaceDesc& d = from->GetDesc();
    backend_->UploadTexture(destination->DeviceName(), destination->GetFormat(), l,
                            Rect{0, 0, int32_t(d.width), int32_t(d.height)}, from->Memory(), from->Pitch());
    // The upload goes to the texture's device name, past the level's Surface object, so the level
    // has to be told.
    destination->GetSurfaceLevel(l)->NoteDeviceWrite();
  }
  return Result::Ok;
}

// Size and format must match because ReadPixels copies without scaling or converting.
Result Device::GetRenderTargetData(Surface* target, Surface* destination) {
  if (!target || !destination || destination->Store().kind != SurfaceStore::Kind::Memory) return Result::InvalidCall;
  const SurfaceDesc& a = target->GetDesc();
  const SurfaceDesc& b = destination->GetDesc();
  if (a.width != b.width || a.height != b.height || a.format != b.format) return Result::InvalidCall;
  return ReadPixels(target, nullptr, destination->Memory(), destination->Pitch());
}

Result Device::ReadPixels(Surface* surface, const Rect* rect, void* out, uint32_t pitch) {
  if (!surface || !out) return Result::InvalidCall;
  const SurfaceDesc& d = surface->GetDesc();
  if (IsCompressed(d.format) || IsDepthFormat(d.format)) return Result::InvalidCall;
  Rect r = WholeOr(rect, d);
  if (!Inside(r, d)) return Result::InvalidCall;
  // Rows are addressed pixel by pixel, which is why compressed and depth formats are turned away
  // above. Reading 4 pixels of 4 bytes needs a pitch of at least 16.
  uint32_t unit = FormatUnitBytes(d.format);
  if (pitch < uint32_t(r.right - r.left) * unit) return Result::InvalidCall;
  auto* dst = static_cast<uint8_t*>(out);
  // A system-memory texture level has no device copy, so its pixels must come from memory. A level
  // of a device texture is read through the back end even if it has memory, since draws may have
  // changed the device's pixels. In the copy, a rectangle starting at (2, 1) with 4-byte pixels
  // begins one source pitch plus 8 bytes in.
  if (surface->Memory() && (surface->Store().kind == SurfaceStore::Kind::Memory ||
                            surface->OwnerTexture()->GetPool() == Pool::SystemMem)) {
    for (int32_t y = r.top; y < r.bottom; ++y)
      std::memcpy(dst + size_t(y - r.top) * pitch, surface->Memory() + size_t(y) * surface->Pitch() + r.left * unit,
                  size_t(r.right - r.left) * unit);
    return Result::Ok;
  }
  if (!backend_->Read(RefOf(surface), r, dst, pitch)) return Result::Fail;
  BindTargets();
  return Result::Ok;
}

Result Device::SaveSurfaceToPng(Surface* surface, const std::string& path, bool opaque) {
  if (!surface) return Result::InvalidCall;
  const SurfaceDesc& d = surface->GetDesc();
  if (FormatUnitBytes(d.format) != 4 || IsCompressed(d.format) || IsDepthFormat(d.format)) return Result::InvalidCall;
  std::vector<uint8_t> pixels(size_t(d.width) * d.height * 4);
  Result r = ReadPixels(surface, nullptr, pixels.data(), d.width * 4);
  if (!Succeeded(r)) return r;
  if (opaque)
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xFF;
  return WritePngBgra(path, d.width, d.height, pixels.data(), d.width * 4) ? Result::Ok : Result::Fail;
}

void Device::BeginEvent(const char* name) { backend_->PushGroup(name ? name : ""); }
void Device::EndEvent() { backend_->PopGroup(); }
void Device::BeginPixelCount() { backend_->BeginPixelCount(); }
void Device::EndPixelCount() { backend_->EndPixelCount(); }
void Device::SetDrawCondition(int on) { backend_->SetDrawCondition(on); }
void Device::SetDrawArea(const Rect* area) { backend_->SetDrawArea(area); }

// The lost state lasts until a Reset succeeds; running out of checks only makes that Reset
// possible.
void Device::SimulateLost(uint32_t lostChecks) {
  lost_ = 1;
  lostChecks_ = lostChecks;
}

// Replaces the number of failures still pending and does not add to it.
void Device::FailResets(uint32_t count) { failResets_ = count; }

void Device::ResourceMade(Pool pool) {
  if (pool == Pool::Default) ++liveDefault_;
}

// Removes what the device remembers of a resource that is going. It compares the pointer and
// passes it on to the effects, without reading through it here.
void Device::ResourceGone(const Resource* resource, Pool pool) {
  if (pool == Pool::Default && liveDefault_ > 0) --liveDefault_;
  int rebind = 0;
  if (resource == targetOwner_) {
    // When the back buffer itself is going, unique_ptr::reset has already stored null, so the
    // target becomes null and RefOf must cope with that.
    target_ = backBuffer_.get();
    targetOwner_ = target_;
    rebind = 1;
  }
  if (resource == depth_) {
    depth_ = nullptr;
    rebind = 1;
  }
  if (resource == stream_) stream_ = nullptr;
  if (resource == indices_) indices_ = nullptr;
  for (Effect* effect : effects_) effect->ForgetTexture(resource);
  // Comes last, after both pointers are corrected, because BindTargets reads the surfaces they
  // point to.
  if (rebind) BindTargets();
}

void Device::EffectMade(Effect* effect) { effects_.push_back(effect); }

// Clearing inPass_ keeps DrawCommon from calling SuitStates on an effect that no longer exists.
void Device::EffectGone(Effect* effect) {
  if (inPass_ == effect) inPass_ = nullptr;
  effects_.erase(std::remove(effects_.begin(), effects_.end(), effect), effects_.end());
}

}  // namespace host::gfx

// The graphics device in the shape the renderer expects of Direct3D 9: the adapter
// (Direct3D) answers capability and format questions and makes the device; the device
// presents a back buffer, makes resources, keeps render states and draws. All targets
// hold their rows top first; depth runs 0..1; colours are ARGB words. A device can be
// made "lost" by a test hook: Present then answers DeviceLost, TestCooperativeLevel
// answers DeviceLost and then DeviceNotReset, and Reset succeeds only once every
// default-pool object has been released. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/gfx/effect.h"
#include "host/gfx/gfx_types.h"
#include "host/gfx/resources.h"

namespace host::gfx {

class Backend;
struct TargetRef;
struct DrawState;
struct DrawCall;

enum class DeviceBackend { Gl, Null };
// Chooses the back end of devices made from now on (default Gl).
void SelectDeviceBackend(DeviceBackend backend);
DeviceBackend CurrentDeviceBackend();
// With KS_RENDERER=null in the environment: no window and the null device from now on
// (headless whole runs). Answers whether it chose so.
bool SelectNullBackendsWhenAsked();

// Adapter answers that tests can change: refused formats, sample limit, display modes.
struct AdapterOverrides {
  std::vector<Format> refusedBackBufferFormats;
  std::vector<Format> refusedTextureFormats;  // render-target and plain texture checks
  int refuseDepthStencil = 0;
  int refuseHardwareVertexProcessing = 0;
  int refuseDevice = 0;
  uint32_t maxSamples = 4;
  std::vector<DisplayMode> modes;  // empty: the display's own modes
  DisplayMode desktop = {0, 0, 0, kFmtUnknown};  // width 0: the display's own
};
AdapterOverrides& Overrides();
void ResetOverrides();

class Device;

class Direct3D {
 public:
  // The adapter; null when no display system is there.
  static std::unique_ptr<Direct3D> Create();

  Result GetDeviceCaps(Caps* out) const;
  Result GetAdapterDisplayMode(DisplayMode* out) const;
  Result CheckDeviceType(Format adapterFormat, Format backBufferFormat, uint32_t windowed) const;
  Result CheckDeviceFormat(Format adapterFormat, uint32_t usage, ResourceType type, Format format) const;
  Result CheckDepthStencilMatch(Format adapterFormat, Format targetFormat, Format depthFormat) const;
  Result CheckDeviceMultiSampleType(Format format, uint32_t windowed, MultiSample type) const;
  uint32_t GetAdapterModeCount(Format format) const;
  Result EnumAdapterModes(Format format, uint32_t index, DisplayMode* out) const;
  // Makes the device on the window (null: an off-screen context of its own).
  Result CreateDevice(void* window, uint32_t behaviorFlags, PresentParams* params, std::unique_ptr<Device>* out);

 private:
  std::vector<DisplayMode> Modes() const;
};

struct DeviceStats {
  uint64_t draws = 0;
  uint64_t clears = 0;
  uint64_t presents = 0;
  uint64_t resets = 0;
  uint64_t resetAttempts = 0;
  uint64_t stateChanges = 0;
  uint64_t programsBuilt = 0;  // effect techniques built (on first use, or asked for)
  uint64_t plainProgramsBuilt = 0;  // their plain programs (software rasterizer, first drawn)
};

class Device {
 public:
  Device(std::unique_ptr<Backend> backend, const PresentParams& params);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  int Open(void* window);
  // Whether the device still exists (resources that outlive it skip their device work).
  static bool Alive(const Device* device);

  Result TestCooperativeLevel();
  Result Reset(PresentParams* params);
  Result Present();
  Result BeginScene();
  Result EndScene();
  const PresentParams& Params() const { return params_; }

  // The back buffer and the automatic depth-stencil surface (owned by the device).
  Result GetBackBuffer(Surface** out);
  Result GetDepthStencilSurface(Surface** out);
  Surface* GetRenderTarget() const { return target_; }

  Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                       Texture** out);
  Result CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultiSample ms, uint32_t quality,
                            uint32_t lockable, Surface** out);
  Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultiSample ms, uint32_t quality,
                                   uint32_t discard, Surface** out);
  Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool, Surface** out);
  Result CreateVertexBuffer(uint32_t bytes, uint32_t usage, Pool pool, VertexBuffer** out);
  Result CreateIndexBuffer(uint32_t bytes, uint32_t usage, Format format, Pool pool, IndexBuffer** out);
  Result CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** out);
  Result CreateEffect(const EffectSource& source, EffectPool* pool, Effect** out);

  Result SetRenderTarget(uint32_t index, Surface* surface);
  Result SetDepthStencilSurface(Surface* surface);
  Result SetViewport(const Viewport& viewport);
  const Viewport& GetViewport() const { return viewport_; }
  Result Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil);
  Result SetRenderState(uint32_t state, uint32_t value);
  uint32_t GetRenderState(uint32_t state) const;

  Result SetVertexDeclaration(VertexDeclaration* decl);
  Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride);
  Result SetIndices(IndexBuffer* buffer);
  Result DrawPrimitive(Primitive type, uint32_t startVertex, uint32_t primCount);
  Result DrawIndexedPrimitive(Primitive type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                              uint32_t startIndex, uint32_t primCount);
  Result DrawPrimitiveUP(Primitive type, uint32_t primCount, const void* vertices, uint32_t stride);
  Result DrawIndexedPrimitiveUP(Primitive type, uint32_t minIndex, uint32_t numVertices, uint32_t primCount,
                                const uint16_t* indices, const void* vertices, uint32_t stride);

  // Copies a rectangle between device surfaces, scaling with the filter (null: whole).
  Result StretchRect(Surface* src, const Rect* srcRect, Surface* dst, const Rect* dstRect, TexFilter filter);
  // Copies every level of a system-memory texture into a device texture of the same shape.
  Result UpdateTexture(Texture* source, Texture* destination);
  // Copies a render target into a system-memory surface of the same size and format.
  Result GetRenderTargetData(Surface* target, Surface* destination);
  // Reads pixels (rows top first, in the surface's format) of any surface.
  Result ReadPixels(Surface* surface, const Rect* rect, void* out, uint32_t pitch);
  // Writes a 32-bit surface as a PNG file. `opaque` writes every alpha as 255: a window shows
  // its back buffer's colours without their alpha, which the frame's blending leaves below 1.
  Result SaveSurfaceToPng(Surface* surface, const std::string& path, bool opaque = false);
  // Performance markers: a named group around the calls until EndEvent.
  void BeginEvent(const char* name);
  void EndEvent();
  // Whether the draws between BeginPixelCount and EndPixelCount let any pixel through (a
  // fragment its shader discards does not count); while SetDrawCondition(1) holds, a draw
  // is carried out only when the last count found one, without the processor waiting for
  // it. A device that cannot count carries out every draw.
  void BeginPixelCount();
  void EndPixelCount();
  void SetDrawCondition(int on);
  // The pixels of the render target (top row first) that the draws from now on can touch;
  // null: any. After a multisampled target was resolved (copied or read), its next resolve
  // then redoes only the parts drawn since.
  void SetDrawArea(const Rect* area);

  // Test hooks: lose the device (TestCooperativeLevel then answers DeviceLost this many
  // times before DeviceNotReset); make the next n Resets fail.
  void SimulateLost(uint32_t lostChecks);
  void FailResets(uint32_t count);
  const DeviceStats& Stats() const { return stats_; }
  // Draw calls the back end has sent: consecutive draws of equal state count once.
  uint64_t DrawCallsSent() const;
  // Copies the back end has made between surfaces (blits, resolves, presents).
  uint64_t CopiesMade() const;
  uint32_t LiveDefaultResources() const { return liveDefault_; }
  int HasCompressedTextures() const;
  // Whether the device draws with the processor (Mesa's llvmpipe, softpipe or swrast).
  int IsSoftware() const;
  // Whether a draw under these render states needs the fragment epilogue: fog is on, or
  // the alpha test could keep a fragment from changing the target. A test that drops only
  // fragments of alpha 0 changes nothing when such a fragment's blend leaves the target as
  // it was and it writes no depth.
  static bool EpilogueMatters(const uint32_t* rs);
  bool EpilogueMatters() const { return EpilogueMatters(rs_); }

  // Bookkeeping of the resources and effects (called by them).
  Backend& GetBackend() { return *backend_; }
  void ResourceMade(Pool pool);
  void ResourceGone(const Resource* resource, Pool pool);
  void EffectMade(Effect* effect);
  void ProgramBuilt() { ++stats_.programsBuilt; }
  void PlainProgramBuilt() { ++stats_.plainProgramsBuilt; }
  void EffectGone(Effect* effect);
  // Rows for a level's lock, zeroed: one buffer kept between locks, so a run of texture
  // loads does not map fresh pages for every image; a second lock at once gets its own.
  // Present gives the buffer back to the system. Null when no memory is left.
  uint8_t* TakeLockRows(size_t bytes, PageMemory* own);
  void GiveLockRows(const uint8_t* rows);
  // The effect in a pass, told of each draw so its program suits the draw's states.
  void EffectInPass(Effect* effect) { inPass_ = effect; }
  Effect* EffectInPass() const { return inPass_; }

 private:
  TargetRef RefOf(Surface* s) const;
  DrawState StateNow() const;
  Result DrawCommon(Primitive type, uint32_t primCount, DrawCall call);
  Result MakeBackBuffer();
  void BindTargets();
  void DefaultStates();

  std::unique_ptr<Backend> backend_;
  PresentParams params_;
  std::unique_ptr<Surface> backBuffer_;
  std::unique_ptr<Surface> autoDepth_;
  Surface* target_ = nullptr;
  Surface* depth_ = nullptr;
  const Resource* targetOwner_ = nullptr;  // the target surface or its texture
  Viewport viewport_ = {0, 0, 0, 0, 0.0f, 1.0f};
  uint32_t rs_[kRenderStateCount] = {};
  VertexDeclaration* decl_ = nullptr;
  VertexBuffer* stream_ = nullptr;
  uint32_t streamOffset_ = 0, streamStride_ = 0;
  IndexBuffer* indices_ = nullptr;
  int inScene_ = 0;
  int lost_ = 0;
  uint32_t lostChecks_ = 0;
  uint32_t failResets_ = 0;
  uint32_t liveDefault_ = 0;
  std::vector<Effect*> effects_;
  Effect* inPass_ = nullptr;
  DeviceStats stats_;
  PageMemory lockRows_;
  int lockRowsTaken_ = 0;
};

}  // namespace host::gfx

/*
 * Creates the Direct3D device, brings it back after loss or a mode change, and runs each frame
 * from scene start to present. Layers are drawn into an offscreen colour and depth pair sized by
 * source_, and DrawFrame stretches that picture onto the back buffer, so drawing size and window
 * size are independent. One present record serves windowed mode and one full screen; current_
 * points at the one in use. Each Reset needs ReleaseDeviceResources before it and
 * RestoreDeviceResources after it. BeginFrame must precede EndFrame, and sceneBegun_ tells
 * EndFrame whether there is a scene to finish.
 */
#include "engine/render/device_renderer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/asset/texture_list.h"
#include "engine/core/fatal_error.h"
#include "engine/core/profiler.h"
#include "engine/render/device_resource_registry.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/stream_table.h"
#include "host/app/window.h"

using namespace host::gfx;

// Changes together with current_: 1 while that points at the windowed record, 0 for full screen.
uint8_t g_VX_Windowed = 1;
// Raised by SetDisplayMode and cleared by BeginFrame once ApplyDisplayMode has run, so the reset
// falls between scenes.
uint8_t g_VX_ModeChangePending = 0;

namespace {

// In order of preference: BuildPresentParams takes the first format the device accepts, once for
// the back buffer and once for render target textures.
constexpr Format kCandidates[] = {kFmtA8R8G8B8, kFmtX8R8G8B8, kFmtA1R5G5B5, kFmtX1R5G5B5, kFmtR5G6B5, kFmtA2R10G10B10};
// Indexed by multisample level 0 to 4. Levels 2 and 3 both mean two samples, and level 1 means
// none. ChooseMultiSample clamps to 4, so a longer table needs that clamp raised too.
constexpr MultiSample kSamplesByLevel[] = {MultiSample::None, MultiSample::None, MultiSample::Two, MultiSample::Two,
                                           MultiSample::Four};
constexpr int kProfilerSlot = 5;

Direct3D* Adapter() {
  VX_DeviceResourceRegistry* registry = VX_DeviceResourceRegistry::Instance();
  return registry ? registry->Direct3D() : nullptr;
}

}  // namespace

VXSTEAM_CRenderer* VXSTEAM_CRenderer::Get() {
  static VXSTEAM_CRenderer renderer;
  return &renderer;
}

VXSTEAM_CRenderer::VXSTEAM_CRenderer() {
  for (VX_Matrix& m : bones_) m.SetIdentity();
}

VXSTEAM_CRenderer::~VXSTEAM_CRenderer() { Shutdown(); }

void VXSTEAM_CRenderer::Shutdown() {
  ReleaseKeptFrame();
  Release(offscreen_);
  Release(offscreenDepth_);
  backBuffer_ = backDepth_ = nullptr;
  currentIndices_ = nullptr;
  device_.reset();
  lost_ = sceneBegun_ = keepFrameDrawn_ = fellBack_ = 0;
}

uint32_t* VXSTEAM_CRenderer::GetPostEffectTarget(uint32_t n) {
  return n < kPostEffectTargets ? &postEffectTargets_[n] : nullptr;
}

int VXSTEAM_CRenderer::InitDevice(const VX_RendererInitParam& param) {
  if (VX_DeviceResourceRegistry* old = VX_DeviceResourceRegistry::Instance()) {
    old->InvokeRestore();
    VX_DeviceResourceRegistry::Destroy();
  }
  Shutdown();
  // With KS_DRAW set to "pictures", EndFrame still builds every frame but draws only those to be
  // saved or kept.
  const char* draw = std::getenv("KS_DRAW");
  drawOnDemand_ = draw && std::strcmp(draw, "pictures") == 0;
  window_ = param.window;
  requestedWidth_ = param.width;
  requestedHeight_ = param.height;
  clearColor_ = param.clearColor;
  multisample_ = param.multisample;
  stretchToFull_ = param.stretchToFull;
  for (int i = 0; i < 4; ++i) source_[i] = param.source[i];
  // Entries 2 and 3 are the right and bottom edges of the source rectangle and also the size of
  // the offscreen surfaces. Zero stands for the requested size.
  if (!source_[2]) source_[2] = param.width;
  if (!source_[3]) source_[3] = param.height;
  SetDestinationRect(param.destination[0], param.destination[1], param.destination[2], param.destination[3]);

  if (!VX_DeviceResourceRegistry::GetDirect3D()) {
    VX_LogError("InitializeD3D function failed.\n");
    return 0;
  }
  Direct3D* d3d = Adapter();
  if (!Succeeded(d3d->GetDeviceCaps(&caps_))) {
    VX_LogError("GetDeviceCaps function failed.\n");
    return 0;
  }
  DisplayMode mode;
  // At least three streams are required, and primitive counts and vertex indices must reach
  // 0xFFFF.
  if (caps_.maxStreams <= 2 || caps_.maxPrimitiveCount <= 0xFFFE || caps_.maxVertexIndex <= 0xFFFE ||
      !Succeeded(d3d->GetAdapterDisplayMode(&mode)))
    return 0;
  // Both records are built now, so SetDisplayMode can later switch by moving current_ without
  // checking formats again.
  if (!BuildPresentParams(&windowedParams_, mode, 1) || !BuildPresentParams(&fullScreenParams_, mode, 0)) return 0;
  g_VX_Windowed = param.windowed ? 1 : 0;
  if (param.windowed) {
    current_ = &windowedParams_;
  } else {
    current_ = &fullScreenParams_;
    // The display may have no mode of the requested size, so the size follows the mode that was
    // chosen.
    requestedWidth_ = current_->backBufferWidth;
    requestedHeight_ = current_->backBufferHeight;
  }
  Result r = d3d->CreateDevice(window_, kCreateHardwareVertexProcessing, current_, &device_);
  if (!Succeeded(r)) {
    VX_LogError("CreateDevice function failed %08x.\n", uint32_t(r));
    if (!Succeeded(d3d->CreateDevice(window_, kCreateSoftwareVertexProcessing, current_, &device_))) return 0;
  }
  if (!RestoreDeviceResources()) {
    VX_LogError("RestoreAllDeviceResource function failed.\n");
    return 0;
  }
  lost_ = sceneBegun_ = 0;
  return 1;
}

int VXSTEAM_CRenderer::BuildPresentParams(PresentParams* record, const DisplayMode& mode, uint32_t windowed) {
  Direct3D* d3d = Adapter();
  *record = PresentParams();
  record->backBufferCount = 1;
  // Direct3D allows multisampling only with the discard swap effect. It also leaves the back
  // buffer undefined after Present.
  record->swapEffect = SwapEffect::Discard;
  record->window = window_;
  record->windowed = windowed;
  record->presentationInterval = kPresentIntervalDefault;
  Format backFormat = kFmtUnknown;
  // A windowed device keeps the desktop's display format, so each candidate is tested against
  // that. In full screen the candidate is display and back buffer format at once.
  for (Format f : kCandidates)
    if (Succeeded(d3d->CheckDeviceType(windowed ? mode.format : f, f, windowed))) {
      backFormat = f;
      break;
    }
  if (backFormat == kFmtUnknown) return 0;
  record->backBufferFormat = backFormat;
  Format check = windowed ? mode.format : backFormat;
  if (!Succeeded(d3d->CheckDeviceFormat(check, kUsageDepthStencil, ResourceType::Surface, kFmtD24S8)) ||
      !Succeeded(d3d->CheckDepthStencilMatch(check, backFormat, kFmtD24S8)))
    return 0;
  // D24S8, checked above, is for the offscreen depth surface. The automatic one that comes with
  // the back buffer is D16.
  record->enableAutoDepthStencil = 1;
  record->autoDepthStencilFormat = kFmtD16;
  Format target = kFmtUnknown;
  for (Format f : kCandidates)
    if (Succeeded(d3d->CheckDeviceFormat(check, kUsageRenderTarget, ResourceType::Texture, f)) &&
        Succeeded(d3d->CheckDepthStencilMatch(check, f, kFmtD24S8))) {
      target = f;
      break;
    }
  if (target == kFmtUnknown) return 0;
  targetFormat_ = target;
  a8_ = Succeeded(d3d->CheckDeviceFormat(check, 0, ResourceType::Texture, kFmtA8)) ? 1 : 0;
  record->backBufferWidth = requestedWidth_;
  record->backBufferHeight = requestedHeight_;
  // Must follow the format and size fields: this reads the back buffer and depth formats, and the
  // mode choice after it may overwrite the size.
  ChooseMultiSample(record, multisample_, windowed);
  ChooseFullScreenMode(record, windowed);
  return 1;
}

// Steps down from the wanted level to the first sample type that both the colour and the depth
// format accept. Level 4 tries four samples, then two; if both are refused it ends at none. Level
// 0 skips the loop, and a level above 4 counts as 4.
void VXSTEAM_CRenderer::ChooseMultiSample(PresentParams* record, uint32_t level, uint32_t windowed) {
  Direct3D* d3d = Adapter();
  level = std::min(level, 4u);
  record->multiSampleType = MultiSample::None;
  record->multiSampleQuality = 0;
  for (uint32_t l = level; l >= 1 && d3d; --l) {
    MultiSample type = kSamplesByLevel[l];
    if (record->enableAutoDepthStencil == 1 &&
        Succeeded(d3d->CheckDeviceMultiSampleType(record->backBufferFormat, windowed, type)) &&
        Succeeded(d3d->CheckDeviceMultiSampleType(record->autoDepthStencilFormat, windowed, type))) {
      record->multiSampleType = type;
      return;
    }
  }
}

// Picks the mode nearest the requested size, by width difference plus height difference. For 1280
// x 768, a 1280 x 720 mode is 48 away and beats 1024 x 768 at 256. On a tie the mode listed first
// stays. Modes below 60 Hz are passed over, and if none is left the record keeps its size with
// refresh rate 0. A windowed record must have rate 0, hence the early return.
void VXSTEAM_CRenderer::ChooseFullScreenMode(PresentParams* record, uint32_t windowed) {
  record->fullScreenRefreshRate = 0;
  Direct3D* d3d = Adapter();
  if (windowed || !d3d) return;
  uint32_t best = 1000000;
  DisplayMode chosen = {0, 0, 0, kFmtUnknown};
  uint32_t count = d3d->GetAdapterModeCount(record->backBufferFormat);
  for (uint32_t i = 0; i < count; ++i) {
    DisplayMode m;
    if (!Succeeded(d3d->EnumAdapterModes(record->backBufferFormat, i, &m)) || m.refreshRate < 60) continue;
    // Widened to signed 64 bits because the unsigned difference would wrap when the mode is larger
    // than the request.
    uint32_t distance = uint32_t(std::abs(int64_t(requestedHeight_) - m.height) + std::abs(int64_t(requestedWidth_) - m.width));
    if (distance < best) {
      best = distance;
      chosen = m;
    }
  }
  if (chosen.width) {
    record->backBufferWidth = chosen.width;
    record->backBufferHeight = chosen.height;
    record->fullScreenRefreshRate = chosen.refreshRate;
  }
}

// Takes edges, not a size. A right or bottom of 0 means the requested width or height, so those
// must be set first.
void VXSTEAM_CRenderer::SetDestinationRect(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
  destination_[0] = left;
  destination_[1] = top;
  destination_[2] = right ? right : requestedWidth_;
  destination_[3] = bottom ? bottom : requestedHeight_;
}

// Finds the largest centred rectangle with the source's proportions, as left, top, right, bottom.
// The shapes are compared by cross products in 64 bits. For 1280 x 768 in 1920 x 1080, 1474560
// exceeds 1382400, so the width shrinks to 1382400 / 768 = 1800 and the result is 60, 0, 1860,
// 1080. A source of 0 by 0 gives the whole destination.
void VXSTEAM_CRenderer::FitRect(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight,
                                uint32_t* rect) {
  uint64_t w = dstWidth, h = dstHeight;
  if (uint64_t(dstWidth) * srcHeight > uint64_t(dstHeight) * srcWidth)
    w = srcHeight ? uint64_t(dstHeight) * srcWidth / srcHeight : dstWidth;
  else
    h = srcWidth ? uint64_t(dstWidth) * srcHeight / srcWidth : dstHeight;
  rect[0] = uint32_t((dstWidth - w) / 2);
  rect[1] = uint32_t((dstHeight - h) / 2);
  rect[2] = rect[0] + uint32_t(w);
  rect[3] = rect[1] + uint32_t(h);
}

int VXSTEAM_CRenderer::RestoreDeviceResources() {
  if (VX_DeviceResourceRegistry* registry = VX_DeviceResourceRegistry::Instance()) registry->InvokeRestore();
  if (!device_) return 0;
  device_->GetBackBuffer(&backBuffer_);
  device_->GetDepthStencilSurface(&backDepth_);
  // A colour and a depth surface must have the same sample type to be bound together, so both take
  // the back buffer's.
  MultiSample ms = current_->multiSampleType;
  if (!Succeeded(device_->CreateRenderTarget(source_[2], source_[3], current_->backBufferFormat, ms, 0, 0, &offscreen_)) ||
      !Succeeded(device_->CreateDepthStencilSurface(source_[2], source_[3], kFmtD24S8, ms, 0, 0, &offscreenDepth_)))
    return 0;
  device_->SetRenderTarget(0, offscreen_);
  device_->SetDepthStencilSurface(offscreenDepth_);
  if (!SetViewport(0, 0, source_[2], source_[3], 0.0f, 1.0f)) return 0;
  // Creating or resetting a device puts its render states back to defaults, so each one is sent
  // again here, and SetState brings the cached copies into line.
  SetState(kRsZEnable, current_->enableAutoDepthStencil ? 1 : 0, &zEnable_);
  SetState(kRsZWriteEnable, 1, &zWrite_);
  device_->SetRenderState(kRsLighting, 0);
  device_->SetRenderState(kRsCullMode, kCullNone);
  device_->SetRenderState(kRsFillMode, kFillSolid);
  device_->SetRenderState(kRsColorWriteEnable, 0xF);
  device_->SetRenderState(kRsAlphaBlendEnable, 1);
  blendMode_ = 0;
  SetState(kRsSrcBlend, kBlendOne, &srcBlend_);
  SetState(kRsDestBlend, kBlendZero, &destBlend_);
  SetState(kRsBlendOp, kBlendOpAdd, &blendOp_);
  SetState(kRsBlendFactor, 0xFFFFFFFF, &blendFactor_);
  SetState(kRsAlphaTestEnable, 1, &alphaTest_);
  // With the greater-than test below, pixels of alpha 0 are dropped and leave no depth behind.
  device_->SetRenderState(kRsAlphaRef, 0);
  device_->SetRenderState(kRsAlphaFunc, kCmpGreater);
  SetState(kRsFogEnable, 0, &fogOn_);
  device_->SetRenderState(kRsFogColor, fogColor_);
  device_->SetRenderState(kRsFogStart, 0);
  // Fog distances are passed as the bits of a float; this is 1.0.
  device_->SetRenderState(kRsFogEnd, 0x3F800000);
  PlaceWindow();
  return 1;
}

void VXSTEAM_CRenderer::PlaceWindow() {
  if (host::HasWindow() && window_) host::SetWindowClientSize(int(requestedWidth_), int(requestedHeight_), !g_VX_Windowed);
}

// Reset fails while surfaces such as these are still held, so this has to come before it.
int VXSTEAM_CRenderer::ReleaseDeviceResources() {
  currentIndices_ = nullptr;
  ReleaseKeptFrame();
  Release(offscreen_);
  Release(offscreenDepth_);
  backBuffer_ = backDepth_ = nullptr;
  if (VX_DeviceResourceRegistry* registry = VX_DeviceResourceRegistry::Instance()) registry->InvokeRelease();
  return 1;
}

// Answers 0 when the device can be used, 1 while it is still lost and should be tried again later,
// and 2 on another error. BeginFrame opens a scene only on 0.
int VXSTEAM_CRenderer::CheckDevice() {
  if (!lost_) return 0;
  Result r = device_->TestCooperativeLevel();
  // A device whose resources are gone (a failed mode change) still needs its reset.
  if (Succeeded(r) && offscreen_) {
    lost_ = 0;
    return 0;
  }
  if (r == Result::DeviceLost) return 1;
  if (!Succeeded(r) && r != Result::DeviceNotReset) return 2;
  ReleaseDeviceResources();
  r = device_->Reset(current_);
  if (!Succeeded(r)) return r == Result::DeviceLost ? 1 : 2;
  RestoreDeviceResources();
  lost_ = 0;
  return 0;
}

// Only records the choice; the device is untouched until the next BeginFrame. The sizes are stored
// before the two choosers run because the mode search reads them.
int VXSTEAM_CRenderer::SetDisplayMode(uint32_t width, uint32_t height, uint32_t windowed, uint32_t level) {
  current_ = windowed ? &windowedParams_ : &fullScreenParams_;
  g_VX_Windowed = windowed ? 1 : 0;
  multisample_ = level;
  requestedWidth_ = width;
  requestedHeight_ = height;
  current_->backBufferWidth = width;
  current_->backBufferHeight = height;
  ChooseMultiSample(current_, level, windowed);
  ChooseFullScreenMode(current_, windowed);
  g_VX_ModeChangePending = 1;
  return 1;
}

void VXSTEAM_CRenderer::ApplyDisplayMode() {
  if (!device_) return;
  ReleaseDeviceResources();
  Result r = device_->Reset(current_);
  // Tells how the first reset went, so it stays 1 even when the fallback window then succeeds.
  fellBack_ = Succeeded(r) ? 0 : 1;
  // Fall back to a 1280 x 768 window a bounded number of times; a device that still
  // refuses is left lost for CheckDevice to retry on later frames.
  for (uint32_t tries = 0; !Succeeded(r) && tries < kFallbackResetTries; ++tries) {
    current_ = &windowedParams_;
    multisample_ = 0;
    current_->backBufferWidth = requestedWidth_ = 1280;
    current_->backBufferHeight = requestedHeight_ = 768;
    g_VX_Windowed = 1;
    ChooseMultiSample(current_, 0, 1);
    ChooseFullScreenMode(current_, 1);
    g_VX_ModeChangePending = 1;
    r = device_->Reset(current_);
  }
  if (!Succeeded(r)) {
    lost_ = 1;
    return;
  }
  RestoreDeviceResources();
}

int VXSTEAM_CRenderer::BeginFrame() {
  sceneBegun_ = 0;
  // A request to keep holds for one frame: it is taken over here and must be made again for the
  // next.
  keepBelow_ = keepAsked_;
  keepAsked_ = 0;
  // Goes before CheckDevice, so a mode change that failed is retried at once in this same frame.
  if (g_VX_ModeChangePending) {
    ApplyDisplayMode();
    g_VX_ModeChangePending = 0;
  }
  if (device_ && VX_DeviceResourceRegistry::Instance()) {
    if (CheckDevice() == 0 && Succeeded(device_->BeginScene())) {
      sceneBegun_ = 1;
      VX_Profiler::Get().BeginSlot(kProfilerSlot);
    }
  }
  ClearLayers();
  return int(sceneBegun_);
}

int VXSTEAM_CRenderer::EndFrame() {
  VX_FrameTimer& timer = frameTimer_ ? *frameTimer_ : VX_FrameTimer::Get();
  if (textNodeBuilder_) textNodeBuilder_(this);
  if (!sceneBegun_) {
    // Without a scene the frame still waits its time, which keeps the game's pace while the device
    // is lost.
    keepFrameDrawn_ = 0;
    timer.WaitNextFrame();
    timer.CountFrame(0);
    return 1;
  }
  // The streams must reach the device before DrawFrame, whose layers draw from them.
  VX_StreamTable::Get()->UploadAll();
  VXSTEAM_CJointTextureDevice::GetInstance()->Age();
  const uint32_t draw = !drawOnDemand_ || savePath_[0] || keepFrameDrawn_;
  keepFrameDrawn_ = 0;
  if (!draw) {
    // Built, not drawn: the layers are given up as a draw would leave them.
    ResetLayerOrder();
    device_->EndScene();
    sceneBegun_ = 0;
    VX_Profiler::Get().EndSlot(kProfilerSlot);
    timer.WaitNextFrame();
    timer.CountFrame(1);
    return 1;
  }
  DrawFrame();
  device_->EndScene();
  sceneBegun_ = 0;
  // Saved before Present, after which the back buffer's contents are undefined. Clearing the path
  // limits the request to one picture.
  if (savePath_[0]) {
    device_->SaveSurfaceToPng(backBuffer_, savePath_, true);  // the picture the window shows
    savePath_[0] = 0;
  }
  // The slot ends before the wait, so idle time is not measured as rendering.
  VX_Profiler::Get().EndSlot(kProfilerSlot);
  timer.WaitNextFrame();
  Result r = device_->Present();
  // Loss is not reported as a failure: BeginFrame sees lost_ and starts recovery. Other errors
  // answer 0 and the frame is not counted.
  if (r == Result::DeviceLost) {
    lost_ = 1;
  } else if (!Succeeded(r)) {
    return 0;
  }
  timer.CountFrame(1);
  return 1;
}

void VXSTEAM_CRenderer::DrawFrame() {
  DrawAllLayers();
  SetViewport(0, 0, current_->backBufferWidth, current_->backBufferHeight, 0.0f, 1.0f);
  Rect src = {int32_t(source_[0]), int32_t(source_[1]), int32_t(source_[2]), int32_t(source_[3])};
  // A null destination rectangle covers the whole back buffer; otherwise the picture goes to
  // destination_ only.
  if (stretchToFull_) {
    device_->StretchRect(offscreen_, &src, backBuffer_, nullptr, TexFilter::Point);
  } else {
    device_->Clear(kClearTarget, 0, 0.0f, 0);
    Rect dst = {int32_t(destination_[0]), int32_t(destination_[1]), int32_t(destination_[2]), int32_t(destination_[3])};
    device_->StretchRect(offscreen_, &src, backBuffer_, &dst, TexFilter::Point);
  }
}

// The path is copied, and cut if too long. It waits through frames without a scene until one is
// drawn, and a later call replaces it.
void VXSTEAM_CRenderer::SaveNextFrame(const char* path) {
  // The null device has no picture to give.
  if (host::gfx::CurrentDeviceBackend() == host::gfx::DeviceBackend::Null) return;
  std::snprintf(savePath_, sizeof savePath_, "%s", path);
}

int VXSTEAM_CRenderer::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minZ, float maxZ) {
  return device_ && Succeeded(device_->SetViewport({x, y, width, height, minZ, maxZ})) ? 1 : 0;
}

void VXSTEAM_CRenderer::BeginEvent(const char* format, ...) {
  if (!device_) return;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  device_->BeginEvent(text);
}

void VXSTEAM_CRenderer::EndEvent() {
  if (device_) device_->EndEvent();
}

// Opcodes 0x1000 to 0x1015 have a slot and others are ignored. ExecuteCommand repeats this range,
// so change both together.
void VXSTEAM_CRenderer::SetCommandHandler(uint32_t opcode, CommandHandler handler) {
  if (opcode >= 0x1000 && opcode < 0x1000 + 0x16) handlers_[opcode - 0x1000] = handler;
}

// Answers 0 when the offset holds no command, the opcode is out of range or no handler is set;
// otherwise the handler's own result. Opcode 0x100D, for example, goes to handlers_[13].
int VXSTEAM_CRenderer::ExecuteCommand(uint32_t offset) {
  const VX_RenderCommand* record = nullptr;
  if (!VX_RenderCommandBuffer::Get()->GetCommand(offset, &record)) return 0;
  uint32_t opcode = record->opcode;
  if (opcode < 0x1000 || opcode >= 0x1000 + 0x16 || !handlers_[opcode - 0x1000]) return 0;
  return handlers_[opcode - 0x1000](this, offset);
}

// Always sends the state, even if the value is unchanged. States with a cached copy should be set
// through here, or the copy stops matching the device. Needs a device.
void VXSTEAM_CRenderer::SetState(uint32_t state, uint32_t value, uint32_t* cache) {
  *cache = value;
  device_->SetRenderState(state, value);
}

/*
 * Answers questions about the display adapter and makes devices, working either through SDL and GL
 * or through a null backend. Two pieces of process-wide state steer it: the selected backend and
 * the adapter overrides, both looked up at the time of a call. The backend therefore has to be
 * selected before Create, which starts SDL video for GL only, and before CreateDevice, which makes
 * the matching backend object. Display modes come from the overrides first, then from SDL, then
 * from fixed values, while the format checks combine the overrides with the small format
 * predicates.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/app/window.h"
#include "host/gfx/backend.h"
#include "host/gfx/device.h"

namespace host::gfx {
namespace {

DeviceBackend& SelectedBackend() {
  static DeviceBackend backend = DeviceBackend::Gl;
  return backend;
}

bool Listed(const std::vector<Format>& list, Format f) { return std::find(list.begin(), list.end(), f) != list.end(); }

bool IsColorTarget(Format f) { return f == kFmtA8R8G8B8 || f == kFmtX8R8G8B8; }

bool IsTextureFormat(Format f) {
  return IsColorTarget(f) || f == kFmtA8 || f == kFmtL8 || f == kFmtA8L8 || IsCompressed(f);
}

}  // namespace

void SelectDeviceBackend(DeviceBackend backend) { SelectedBackend() = backend; }
DeviceBackend CurrentDeviceBackend() { return SelectedBackend(); }

// Only the exact word "null" switches, and it moves the host backend and the device backend
// together; an unset or different value leaves both selections as they were.
bool SelectNullBackendsWhenAsked() {
  const char* renderer = std::getenv("KS_RENDERER");
  if (!renderer || std::strcmp(renderer, "null") != 0) return false;
  host::SelectBackend(host::Backend::Null);
  SelectDeviceBackend(DeviceBackend::Null);
  return true;
}

AdapterOverrides& Overrides() {
  static AdapterOverrides overrides;
  return overrides;
}

void ResetOverrides() { Overrides() = AdapterOverrides(); }

// A null pointer means that SDL's video subsystem did not start. With the null backend SDL is not
// touched.
std::unique_ptr<Direct3D> Direct3D::Create() {
  if (SelectedBackend() == DeviceBackend::Gl && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return std::unique_ptr<Direct3D>(new Direct3D());
}

Result Direct3D::GetDeviceCaps(Caps* out) const {
  if (!out) return Result::InvalidCall;
  *out = Caps{16, 0xFFFFF, 0xFFFFFF, 8192, 8192};
  return Result::Ok;
}

Result Direct3D::GetAdapterDisplayMode(DisplayMode* out) const {
  if (!out) return Result::InvalidCall;
  const AdapterOverrides& o = Overrides();
  // A nonzero width alone marks the desktop override as set; its other fields are then handed out
  // unchecked.
  if (o.desktop.width) {
    *out = o.desktop;
    return Result::Ok;
  }
  SDL_DisplayMode mode;
  if (SelectedBackend() == DeviceBackend::Gl && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *out = {uint32_t(mode.w), uint32_t(mode.h), uint32_t(mode.refresh_rate), kFmtX8R8G8B8};
  } else {
    *out = {1920, 1080, 60, kFmtX8R8G8B8};
  }
  return Result::Ok;
}

Result Direct3D::CheckDeviceType(Format, Format backBufferFormat, uint32_t) const {
  if (!IsColorTarget(backBufferFormat) || Listed(Overrides().refusedBackBufferFormats, backBufferFormat))
    return Result::NotAvailable;
  return Result::Ok;
}

Result Direct3D::CheckDeviceFormat(Format, uint32_t usage, ResourceType, Format format) const {
  const AdapterOverrides& o = Overrides();
  // Depth usage is settled first, so refusedTextureFormats has no say here, and a usage with both
  // the depth and render target bits is judged as depth.
  if (usage & kUsageDepthStencil) return IsDepthFormat(format) && !o.refuseDepthStencil ? Result::Ok : Result::NotAvailable;
  if (Listed(o.refusedTextureFormats, format)) return Result::NotAvailable;
  // Narrower than the texture rule below: A8 or DXT1 passes as a plain texture but not as a
  // target.
  if (usage & kUsageRenderTarget) return IsColorTarget(format) ? Result::Ok : Result::NotAvailable;
  return IsTextureFormat(format) ? Result::Ok : Result::NotAvailable;
}

Result Direct3D::CheckDepthStencilMatch(Format, Format targetFormat, Format depthFormat) const {
  if (Overrides().refuseDepthStencil || !IsDepthFormat(depthFormat) || !IsColorTarget(targetFormat))
    return Result::NotAvailable;
  return Result::Ok;
}

Result Direct3D::CheckDeviceMultiSampleType(Format, uint32_t, MultiSample type) const {
  // Kinds are compared by their number: with maxSamples 2, Two passes and Four does not.
  return uint32_t(type) <= Overrides().maxSamples || type == MultiSample::None ? Result::Ok : Result::NotAvailable;
}

std::vector<DisplayMode> Direct3D::Modes() const {
  const AdapterOverrides& o = Overrides();
  if (!o.modes.empty()) return o.modes;
  std::vector<DisplayMode> modes;
  if (SelectedBackend() == DeviceBackend::Gl) {
    // SDL reports failure as a negative count, which skips the loop and leaves the fixed pair
    // below to fill the list.
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) == 0)
        modes.push_back({uint32_t(m.w), uint32_t(m.h), uint32_t(m.refresh_rate), kFmtX8R8G8B8});
    }
  }
  if (modes.empty()) modes = {{1280, 768, 60, kFmtX8R8G8B8}, {1920, 1080, 60, kFmtX8R8G8B8}};
  return modes;
}

uint32_t Direct3D::GetAdapterModeCount(Format format) const {
  return IsColorTarget(format) ? uint32_t(Modes().size()) : 0;
}

Result Direct3D::EnumAdapterModes(Format format, uint32_t index, DisplayMode* out) const {
  std::vector<DisplayMode> modes = Modes();
  if (!out || !IsColorTarget(format) || index >= modes.size()) return Result::InvalidCall;
  *out = modes[index];
  // Both colour formats share one mode list, so the entry's own format gives way to the one asked
  // for.
  out->format = format;
  return Result::Ok;
}

Result Direct3D::CreateDevice(void* window, uint32_t behaviorFlags, PresentParams* params,
                              std::unique_ptr<Device>* out) {
  const AdapterOverrides& o = Overrides();
  if (!params || !out || params->backBufferWidth == 0 || params->backBufferHeight == 0) return Result::InvalidCall;
  if (o.refuseDevice) return Result::NotAvailable;
  if (o.refuseHardwareVertexProcessing && (behaviorFlags & kCreateHardwareVertexProcessing))
    return Result::NotAvailable;
  auto backend = SelectedBackend() == DeviceBackend::Gl ? MakeGlBackend() : MakeNullBackend();
  auto device = std::make_unique<Device>(std::move(backend), *params);
  // The caller's pointer is replaced only once Open succeeds; on failure the new device is
  // destroyed on return and *out keeps what it held.
  if (!device->Open(window)) return Result::NotAvailable;
  *out = std::move(device);
  return Result::Ok;
}

}  // namespace host::gfx

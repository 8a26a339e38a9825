/*
 * Builds and keeps the two resolution lists behind VX_ResolutionLists::GetList. The full-screen
 * list is the adapter's modes filtered by a fixed table, and the windowed list is a second table
 * filtered by the desktop size. Each list is filled on demand and then kept until Reset.
 */
#include "engine/render/display_modes.h"

#include "host/gfx/device.h"

namespace {

struct Size {
  uint32_t width, height;
};

// Only membership counts here: the order of the finished list comes from the adapter's
// enumeration, not from this table.
constexpr Size kFullScreenSizes[] = {{1024, 768},  {1152, 864},  {1280, 960},  {1280, 720},
                                     {1366, 768},  {1600, 900},  {1920, 1080}, {1280, 768},
                                     {1280, 800},  {1360, 850},  {1600, 1000}, {1680, 1050}};
// Unlike the full-screen table, this one sets the order of the finished list.
constexpr Size kWindowSizes[] = {{1024, 576}, {1280, 720}, {1600, 900}, {1024, 614}, {1280, 768}, {1600, 960}};
constexpr uint32_t kMinimumWidth = 1024;

bool Offered(uint32_t width, uint32_t height) {
  for (const Size& s : kFullScreenSizes)
    if (s.width == width && s.height == height) return width >= kMinimumWidth;
  return false;
}

VX_ResolutionEntry Entry(uint32_t w, uint32_t h, uint32_t full, uint32_t refresh, uint32_t fixed) {
  return {static_cast<uint16_t>(w), static_cast<uint16_t>(h), static_cast<uint16_t>(full),
          static_cast<uint16_t>(refresh), static_cast<uint16_t>(fixed)};
}

}  // namespace

void VX_BuildFullScreenResolutions(const host::gfx::Direct3D& direct3d, std::vector<VX_ResolutionEntry>* out) {
  const host::gfx::Format format = host::gfx::kFmtX8R8G8B8;
  uint32_t n = direct3d.GetAdapterModeCount(format);
  for (uint32_t i = 0; i < n; ++i) {
    host::gfx::DisplayMode mode;
    if (!host::gfx::Succeeded(direct3d.EnumAdapterModes(format, i, &mode))) continue;
    if (!Offered(mode.width, mode.height)) continue;
    bool known = false;
    // An adapter can report one size several times with different refresh rates; the first one met
    // is kept, with its rate. Entries already in the output count as known too.
    for (const VX_ResolutionEntry& e : *out) known |= e.width == mode.width && e.height == mode.height;
    if (known) continue;
    out->push_back(Entry(mode.width, mode.height, 1, mode.refreshRate, 1));
    // Whole-number division lets near 16:9 sizes pass: 1366 * 9 / 16 is 768.375, cut to 768, so
    // 1366 x 768 is listed twice. 1280 x 768 gives 720 and is listed once.
    if (mode.width * 9 / 16 == mode.height) out->push_back(Entry(mode.width, mode.height, 1, mode.refreshRate, 0));
  }
}

// Both sides must fit: a 1280 x 768 desktop gets every size but the two 1600 wide ones. Refresh
// rate and fixed aspect are 0 in window entries.
void VX_BuildWindowedResolutions(uint32_t screenWidth, uint32_t screenHeight, std::vector<VX_ResolutionEntry>* out) {
  for (const Size& s : kWindowSizes)
    if (s.width <= screenWidth && s.height <= screenHeight) out->push_back(Entry(s.width, s.height, 0, 0, 0));
}

VX_ResolutionLists& VX_ResolutionLists::Get() {
  static VX_ResolutionLists lists;
  return lists;
}

const VX_ResolutionEntry* VX_ResolutionLists::GetList(uint32_t* count, uint32_t windowed,
                                                      const host::gfx::Direct3D* direct3d) {
  std::vector<VX_ResolutionEntry>& list = windowed ? windowed_ : fullScreen_;
  // A list left empty, by a null adapter or a failed desktop query, is tried again on the next
  // call; a filled one is returned unchanged.
  if (list.empty() && direct3d) {
    if (windowed) {
      host::gfx::DisplayMode desktop;
      if (host::gfx::Succeeded(direct3d->GetAdapterDisplayMode(&desktop)))
        VX_BuildWindowedResolutions(desktop.width, desktop.height, &list);
    } else {
      VX_BuildFullScreenResolutions(*direct3d, &list);
    }
  }
  if (count) *count = static_cast<uint32_t>(list.size());
  // The pointer leads into the list's own storage, so it must not be used after Reset.
  return list.empty() ? nullptr : list.data();
}

void VX_ResolutionLists::Reset() {
  fullScreen_.clear();
  windowed_.clear();
}

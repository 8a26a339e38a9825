// The resolutions the option menus offer: full-screen sizes the adapter can show (a
// 16:9 size twice, the second without the fixed aspect) and the window sizes that fit
// the desktop. Both lists are built the first time they are asked for while empty, and
// dropped when the device is made again. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

namespace host::gfx {
class Direct3D;
}

struct VX_ResolutionEntry {
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t fullScreen = 0;
  uint16_t refreshRate = 0;
  uint16_t fixedAspect = 0;
};

// Appends the adapter's full-screen sizes in its enumeration order.
void VX_BuildFullScreenResolutions(const host::gfx::Direct3D& direct3d, std::vector<VX_ResolutionEntry>* out);
// Appends the window sizes no larger than the screen.
void VX_BuildWindowedResolutions(uint32_t screenWidth, uint32_t screenHeight, std::vector<VX_ResolutionEntry>* out);

class VX_ResolutionLists {
 public:
  static VX_ResolutionLists& Get();
  // The first entry of the full-screen (windowed 0) or windowed list with its count;
  // null and 0 when the list stays empty or no adapter can be had.
  const VX_ResolutionEntry* GetList(uint32_t* count, uint32_t windowed, const host::gfx::Direct3D* direct3d);
  void Reset();

 private:
  std::vector<VX_ResolutionEntry> fullScreen_;
  std::vector<VX_ResolutionEntry> windowed_;
};

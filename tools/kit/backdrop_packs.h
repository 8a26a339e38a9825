// The sample's menu backdrop groups: "gr_background" and the six mode groups ending in
// "_bg", each holding every image the backdrop draws at the sizes its transforms assume
// (rings and "device1.dds" 1024 x 1024, "device2.dds" 2048 x 2048, "device3.dds" 512 x
// 512), in plain shapes and colours of their own so pictures tell the layers apart.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/front_end_packs.h"

namespace kit {

// A screen-sized title board, drawn centred at (640, centreY), centreY 384 or more, and
// reaching from the screen's top row past its bottom: a title band (screen rows titleTop
// to titleBottom) under the screen's title plate and headings, and a foot band (footTop to
// footBottom; none when they are equal) under its control tips and help line; clear
// between them, where the screen's lists are. A name, when given, sits at the title band's
// left with a marker before the menus' titles (for a screen without a plate of its own).
struct ScreenBoardLook {
  const char* group;
  const char* image;
  const char16_t* name;
  uint32_t centreY, titleTop, titleBottom, footTop, footBottom;
  uint32_t panel, edge, accent;
};
// The screen-sized boards of the groups: the story menus', the tutorial's, the network's
// and the abyss's.
const std::vector<ScreenBoardLook>& ScreenBoardLooks();
HipImage ScreenBoard(const ScreenBoardLook& look);
// The gallery group's: its board, centred on y kGalleryBoardY, is a frame whose panels
// cover the screen above and below the grid's window (rows kGalleryWindowTop to
// kGalleryWindowBottom), so the rows the grid dims beyond it stay out of sight.
constexpr uint32_t kGalleryBoardY = 110, kGalleryWindowTop = 196, kGalleryWindowBottom = 596;
HipImage GalleryBoard();
// The backdrop's HIP images as the group holds them: its own boards and named plates.
NamedHips BackdropImages(const std::string& group = "gr_background");
// The DDS images; the network group's page art only when asked.
NamedDds BackdropDds(bool pageArt);

// Writes gr/<group>_cmn.pac (a compressed pack) and an empty gr/<group>_<code>.pac for
// the eight languages under dataRoot, for each of the seven backdrop groups.
bool WriteSampleBackdrops(const std::string& dataRoot);

}  // namespace kit

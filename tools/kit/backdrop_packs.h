// The sample's menu backdrop groups: "gr_background" and the six mode groups ending in
// "_bg", each holding every image the backdrop draws at the sizes its transforms assume
// (rings and "device1.dds" 1024 x 1024, "device2.dds" 2048 x 2048, "device3.dds" 512 x
// 512), in plain shapes and colours of their own so pictures tell the layers apart.
#pragma once
#include <string>

#include "tools/kit/front_end_packs.h"

namespace kit {

// The backdrop's HIP and DDS images; the network group's page art only when asked.
NamedHips BackdropImages();
// The gallery group's: its board, centred on y kGalleryBoardY, is a frame whose panels
// cover the screen above and below the grid's window (rows kGalleryWindowTop to
// kGalleryWindowBottom), so the rows the grid dims beyond it stay out of sight.
constexpr uint32_t kGalleryBoardY = 110, kGalleryWindowTop = 196, kGalleryWindowBottom = 596;
HipImage GalleryBoard();
NamedHips GalleryBackdropImages();
// The network group's: its board, centred on the screen, is the screen's frame: a title
// band (rows kNetworkTitleTop to kNetworkTitleBottom) under the menus' titles and the
// player's plate, with the board's name at its left, and a foot band under the control tips
// and the help line; clear between them, where the menus' lists are.
constexpr uint32_t kNetworkTitleTop = 52, kNetworkTitleBottom = 136, kNetworkFootTop = 604, kNetworkFootBottom = 704;
HipImage NetworkBoard();
NamedHips NetworkBackdropImages();
NamedDds BackdropDds(bool pageArt);

// Writes gr/<group>_cmn.pac (a compressed pack) and an empty gr/<group>_<code>.pac for
// the eight languages under dataRoot, for each of the seven backdrop groups.
bool WriteSampleBackdrops(const std::string& dataRoot);

}  // namespace kit

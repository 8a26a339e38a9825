// The sample character select: "etc/charselect.pac" (a backdrop, the portrait board, the
// pointers, the colour column with its swatches in the colour step, the easy-controls
// toggles, the stage and music preview images, the network rooms' name plates, team windows,
// team order window and VS panels, the portrait hit map with a cell at each fighter's
// portrait and a random cell, the swatch image, layouts and the screen's script),
// its language variants for languages 4 to 7, the portrait, emblem and name packs
// ("etc/cmn_ch_a.pac", "cmn_bl_a.pac", "cmn_nm_a.pac"), the screen's stage (the sample
// stage as "bg/cmn/bg_etc_charsele.pac" and "_img.pac") and the palette pack of fighter
// 11's alternate version ("char/char_old_iv_pal.pac").
#pragma once
#include <cstdint>
#include <string>

#include "tools/kit/byte_writer.h"
#include "tools/kit/hip.h"
#include "tools/kit/localize_pack.h"

namespace kit {

// The large portraits ("cmn_ch_a_" + code + ".hip"): 800 x 800, the size the select flash
// draws, with the fighter's 256 x 256 tile at (272, 272) and clear round it.
constexpr uint32_t kLargePortrait = 800, kPortraitTile = 256, kPortraitTileAt = (kLargePortrait - kPortraitTile) / 2;

// The 640 x 720 hit map: pixel 1 + fighter within a fighter's cell, 255 in the random cell.
HipImage CharSelectHitMap();
Bytes WriteSampleCharSelectPack();
// The same pack not compressed, for tests that load it into the UI manager themselves.
Bytes WriteCharSelectLayoutPack();
// The sample pack's names, layouts and script with 4 x 4 images and a small map, not
// compressed: small enough for the fuzzer to change every part.
Bytes WriteCharSelectFuzzSeed();
bool WriteSampleCharSelect(const std::string& dataRoot);
// The texts of the network windows: team titles, the order window, quick messages and the
// fighters' short names.
LocalizeEntries CharSelectNetworkTexts();

}  // namespace kit

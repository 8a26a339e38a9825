/*
 * Builds one recoloured copy of a shared swatch image per colour number, each with a list holding
 * a small custom palette per fighter pack. The palette indices are settled first, then for each
 * colour the packs are read, three entries are copied out of each decoded palette, and the
 * finished list is registered under its own name. All names share one image list and differ only
 * in their palette list.
 */
#include "game/ui/char_select_swatches.h"

#include <cstdio>

#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/refusal_log.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/game_env.h"
#include "game/framework/scene_resources.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kSwatchHipTexture = 0;
constexpr uint32_t kSwatchDynamicList = 2;
constexpr uint32_t kPaletteEntries = 256;
// One row per pack. Rows 15 to 17 are zero because GAME_SwatchIndices fills them from the settings
// instead.
constexpr uint8_t kIndices[kSwatchPalettePacks][3] = {
    {5, 8, 18}, {11, 15, 21}, {3, 14, 20}, {5, 18, 14}, {15, 5, 9}, {5, 1, 10}, {5, 9, 21},
    {4, 195, 179}, {8, 12, 16}, {1, 10, 19}, {1, 5, 9}, {5, 9, 13}, {5, 9, 13}, {5, 9, 13},
    {5, 9, 13}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 6, 14}, {5, 9, 13}};
constexpr uint32_t kFirstSettingsPack = 15, kLastSettingsPack = 17;
// A palette pack holds eight palettes a colour, as the battle reads it: colour c's first at
// file 8c.
constexpr uint32_t kPalettesPerColour = 8;

// Colour c's first palette file of the pack (the pack's first when it holds 8c files or
// fewer), as 256 colours; black where the file is missing or not a palette.
void ReadPalette(const VX_PacArchive& pack, uint32_t c, uint32_t (&colours)[kPaletteEntries]) {
  // Clearing first means both early returns below leave a black palette.
  for (uint32_t& colour : colours) colour = 0;
  if (!pack.GetCount()) return;
  const uint32_t first = kPalettesPerColour * c;
  // Colour 3 starts at file 24: a pack of 25 files has it, while a pack of 24 falls back to file
  // 0.
  const uint32_t file = pack.GetCount() > first ? first : 0;
  VX_CPalette_HIP palette;
  if (!palette.Load(pack.GetData(file), pack.GetSize(file))) return;
  palette.Decode(colours, kPaletteEntries, 1, sizeof colours, 0);
}

}  // namespace

void GAME_SwatchIndices(uint32_t pack, uint32_t (&indices)[3]) {
  for (uint32_t k = 0; k < 3; ++k) indices[k] = pack < kSwatchPalettePacks ? kIndices[pack][k] : 0;
  if (pack < kFirstSettingsPack || pack > kLastSettingsPack) return;
  const GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  for (uint32_t k = 0; k < 3; ++k) {
    // The settings rows count from pack 15, so pack 16 reads row 1.
    const int32_t value = settings ? settings->PrimalPalette[pack - kFirstSettingsPack][k] : 0;
    // Each index is later used on a 256-entry array without another check, so a value such as -1
    // or 256 must become 0 here.
    indices[k] = value >= 0 && value < int32_t(kPaletteEntries) ? uint32_t(value) : 0;
  }
}

void GAME_BuildColourSwatches(const VX_PacArchive& swatchImages, const VX_PacArchive (&palettePacks)[kSwatchPalettePacks]) {
  uint32_t swatchList = 0;
  if (!swatchImages.GetCount() ||
      !GAME_CreateImageListOfKind(kSwatchHipTexture, swatchImages.GetData(0), swatchImages.GetSize(0), &swatchList)) {
    VX_LogRefusal("charselect.pac", "has no swatch image; the colour swatches stay empty");
    return;
  }
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureListFactory* factory = generator ? generator->GetTextureListFactory(kSwatchDynamicList) : nullptr;
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  VX_CPaletteFactory_Custom custom;
  uint32_t indices[kSwatchPalettePacks][3];
  // The indices do not depend on the colour, so they are worked out once, outside the colour loop.
  for (uint32_t i = 0; i < kSwatchPalettePacks; ++i) GAME_SwatchIndices(i, indices[i]);
  for (uint32_t c = 0; c < kSwatchColours; ++c) {
    uint32_t index = 0;
    // Giving up here ends the whole build; colours registered in earlier rounds stay registered.
    if (!factory || !lists->Add(factory, &index)) return;
    VX_CTextureList* list = lists->Get(index);
    list->Reset(kSwatchPalettePacks);
    for (uint32_t i = 0; i < kSwatchPalettePacks; ++i) {
      uint32_t texture = 0;
      if (!list->AddTexture(nullptr, 0, &custom, &texture)) continue;
      auto* palette = static_cast<VX_CPalette_Custom*>(list->GetTexture(texture));
      palette->Setup(int32_t(kPaletteEntries), 32);
      uint32_t colours[kPaletteEntries];
      ReadPalette(palettePacks[i], c, colours);
      // Entry 0 is left alone. For pack 0 the colours at 5, 8 and 18 go to entries 1, 2 and 3.
      for (uint32_t k = 0; k < 3; ++k) palette->SetEntry(1 + k, colours[indices[i][k]]);
    }
    list->Setup(kPaletteEntries, 1, 32, 1);
    char name[32];
    std::snprintf(name, sizeof name, "charpal%02u.hip", c);
    const int32_t paletteList = int32_t(index);
    GAME_CETCManager::GetInstance()->RegisterTexture(name, &swatchList, 0, &paletteList, 0);
  }
}

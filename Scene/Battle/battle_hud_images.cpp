#include "Scene/Battle/battle_hud_images.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "Scene/Battle/battle_content.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_manager.h"

namespace {

enum : uint32_t { kStaticList = 1, kDynamicList = 2 };
enum : uint32_t { kHipTexture = 0, kHipPalette = 1, kDdsTexture = 2 };
constexpr uint32_t kPaletteDecode = kDecodeClearAlpha0;
constexpr int32_t kNoPalette = -1;
// UI names are 32-byte names: at most 31 characters.
constexpr size_t kNameLength = 31;

VX_PacArchive SlotArchive(uint32_t slot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  return VX_PacArchive(slots->GetBuffer(slot), slots->GetSize(slot));
}

VX_PacArchive EntryArchive(const VX_PacArchive& pack, uint32_t entry) {
  return VX_PacArchive(pack.GetData(entry), pack.GetSize(entry));
}

// A static list of one texture of the kind made from the image, sized by it and built
// with the decode flags; 1 with the list's index, 0 (logged) when it cannot be made.
int MakeImageList(const void* image, uint32_t size, uint32_t textureKind, uint32_t decodeFlags, uint32_t* index) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  VX_CTextureListFactory* listFactory = generator ? generator->GetTextureListFactory(kStaticList) : nullptr;
  VX_CTextureFactory* textureFactory = generator ? generator->GetTextureFactory(textureKind) : nullptr;
  if (!image || !listFactory || !textureFactory || !lists->Add(listFactory, index)) {
    VX_LogError("Battle HUD: no texture list for a picture (table full)\n");
    return 0;
  }
  VX_CTextureList* list = lists->Get(*index);
  uint32_t texture = 0;
  list->Reset(1);
  if (!list->AddTexture(image, size, textureFactory, &texture)) return 0;
  VX_CTexture* loaded = list->GetTexture(texture);
  list->Setup(loaded->GetWidth(), loaded->GetHeight(), loaded->GetFormat(), 1);
  // Many of the pack's pictures never show in a given fight, and the pack is freed once
  // the assets are registered: each picture is kept deflated and decoded when first drawn.
  list->UploadWhenDrawn(texture, decodeFlags, image, size);
  return 1;
}

// The standard registration: entry `entry` of the pack as a texture of the kind, in a list
// of its own, under the name with texture number 0 and no palette. An entry the pack does
// not have registers nothing.
void RegisterEntry(const VX_PacArchive& pack, uint32_t entry, uint32_t textureKind, const char* name,
                   int32_t palette = kNoPalette) {
  uint32_t list = 0;
  if (!name || entry >= pack.GetCount() || !MakeImageList(pack.GetData(entry), pack.GetSize(entry), textureKind, 0, &list)) return;
  GAME_CETCManager::GetInstance()->RegisterTexture(name, &list, 0, &palette, 0);
}

void RegisterEach(const VX_PacArchive& pack, uint32_t textureKind) {
  for (uint32_t i = 0; i < pack.GetCount(); ++i) RegisterEntry(pack, i, textureKind, pack.GetName(i));
}

// The picture of the stage: the last entry whose name holds the stage's code at characters
// 6 to 9, entry 0 when none does.
uint32_t StagePicture(const VX_PacArchive& pack) {
  const char* code = battle_content::FindHudStageCode(GAME_GetGameWork().StageId);
  uint32_t found = 0;
  for (uint32_t i = 0; code && i < pack.GetCount(); ++i) {
    const char* name = pack.GetName(i);
    if (name && std::strlen(name) >= 10 && std::strncmp(name + 6, code, 4) == 0) found = i;
  }
  return found;
}

// The last entry named exactly `name` (kept to 31 characters), else the default.
uint32_t FindPicture(const VX_PacArchive& pack, std::string_view name, uint32_t fallback) {
  name = name.substr(0, kNameLength);
  uint32_t found = fallback;
  for (uint32_t i = 0; i < pack.GetCount(); ++i) {
    const char* entry = pack.GetName(i);
    if (entry && name == entry) found = i;
  }
  return found;
}

// One picture per side: the searched name is prefix + the side's code + suffix.
struct PictureRow {
  uint32_t slot;
  const char* prefix;
  const char* suffix[2];
  uint32_t fallback[2];
  uint32_t textureKind;
  const char* registered[2];
};

}  // namespace

BATTLE_HudForms BATTLE_GetHudForms() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  BATTLE_HudForms forms;
  for (int side = 0; side < 2; ++side)
    forms.bossForm[side] =
        work.IsSideActive(side) && work.BattleSlot[side].Fighter == battle_content::kBossFormFighter ? 1 : 0;
  return forms;
}

void BATTLE_RegisterHudImages() {
  const VX_PacArchive hud = SlotArchive(68);
  RegisterEach(EntryArchive(hud, 0), kHipTexture);

  // Paletted pictures, each with the palette of the same entry number.
  const VX_PacArchive pictures = EntryArchive(hud, 1), palettes = EntryArchive(hud, 2);
  const uint32_t paired = std::min(pictures.GetCount(), palettes.GetCount());
  if (paired < pictures.GetCount())
    VX_LogError("Battle HUD: %u paletted pictures but %u palettes; the rest are left out\n", pictures.GetCount(),
                palettes.GetCount());
  for (uint32_t j = 0; j < paired; ++j) {
    uint32_t palette = 0;
    if (!MakeImageList(palettes.GetData(j), palettes.GetSize(j), kHipPalette, kPaletteDecode, &palette)) continue;
    RegisterEntry(pictures, j, kHipTexture, pictures.GetName(j), static_cast<int32_t>(palette));
  }

  RegisterEach(EntryArchive(hud, 3), kDdsTexture);
  const VX_PacArchive stages = EntryArchive(hud, 4);
  if (stages.GetCount()) RegisterEntry(stages, StagePicture(stages), kHipTexture, "cpstg_mdlt.hip");
  RegisterEach(EntryArchive(hud, 5), kHipTexture);
}

void BATTLE_RegisterFighterPictures(const BATTLE_HudForms& forms) {
  static const PictureRow kRows[] = {
      {69, "cmn15_ch_e_", {"1.hip", "2.hip"}, {0, 1}, kHipTexture, {"cmn_ch_e_1p.hip", "cmn_ch_e_2p.hip"}},
      {70, "cmn_ch_l_", {".hip", ".hip"}, {0, 1}, kHipTexture, {"cmn_ch_l_00.hip", "cmn_ch_l_10.hip"}},
      {71, "cmn_bl_b_", {".dds", ".dds"}, {0, 0}, kDdsTexture, {"cmn_bl_b_1p.dds", "cmn_bl_b_2p.dds"}},
      {72, "cmn_nm_b_", {"0.hip", "0.hip"}, {0, 0}, kHipTexture, {"cmn_nm_b_1pw.hip", "cmn_nm_b_2pw.hip"}},
      {73, "cmn_nm_c_", {".hip", ".hip"}, {0, 1}, kHipTexture, {"cmn_nm_c_1p.hip", "cmn_nm_c_2p.hip"}},
  };
  // Rows with a second picture per side, registered right after the side's own one.
  static const PictureRow kSecond[] = {
      {70, "cmn_ch_l_", {".hip", ".hip"}, {0, 1}, kHipTexture, {"cmn_ch_l_01.hip", "cmn_ch_l_11.hip"}},
      {72, "cmn_nm_b_", {"1.hip", "1.hip"}, {0, 0}, kHipTexture, {"cmn_nm_b_1pl.hip", "cmn_nm_b_2pl.hip"}},
  };
  const GAME_CGameWork& work = GAME_GetGameWork();
  std::string codes[2];
  for (int side = 0; side < 2; ++side)
    codes[side] = forms.bossForm[side] ? battle_content::kHudBossFormCode
                                       : battle_content::FileCode(work.BattleSlot[side].Fighter);
  for (const PictureRow& row : kRows) {
    const VX_PacArchive pack = SlotArchive(row.slot);
    for (int side = 0; side < 2; ++side) {
      const std::string name = row.prefix + codes[side] + row.suffix[side];
      RegisterEntry(pack, FindPicture(pack, name, row.fallback[side]), row.textureKind, row.registered[side]);
      for (const PictureRow& second : kSecond) {
        if (second.slot != row.slot) continue;
        // The name plates' second picture is the extra code's for both sides.
        const std::string& code = row.slot == 70 ? std::string(battle_content::kHudExtraCode) : codes[side];
        const std::string secondName = second.prefix + code + second.suffix[side];
        RegisterEntry(pack, FindPicture(pack, secondName, second.fallback[side]), second.textureKind,
                      second.registered[side]);
      }
    }
  }
}

namespace {

// A dynamic list of one texture per image (kept in order; an image that does not load
// leaves its place to the next); 0 (logged) when no list can be added.
int MakeDynamicList(uint32_t slots, VX_CTextureList** list, uint32_t* index) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  VX_CTextureListFactory* listFactory = generator ? generator->GetTextureListFactory(kDynamicList) : nullptr;
  if (!listFactory || !lists->Add(listFactory, index)) {
    VX_LogError("Battle HUD: no texture list for a picture set (table full)\n");
    return 0;
  }
  *list = lists->Get(*index);
  (*list)->Reset(slots);
  return 1;
}

// Sized by its texture 0 and built from it.
void BuildFromFirst(VX_CTextureList* list) {
  if (VX_CTexture* first = list->GetTexture(0)) {
    list->Setup(first->GetWidth(), first->GetHeight(), first->GetFormat(), 1);
    list->Upload(0, 0);
  }
}

VX_CTextureFactory* HipFactory() {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  return generator ? generator->GetTextureFactory(kHipTexture) : nullptr;
}

}  // namespace

void BATTLE_RegisterDynamicImages() {
  const VX_PacArchive images = EntryArchive(SlotArchive(112), 0);
  VX_CTextureFactory* hip = HipFactory();
  VX_CTextureList* list = nullptr;
  uint32_t index = 0;
  if (!images.GetCount() || !hip || !MakeDynamicList(images.GetCount(), &list, &index)) return;
  const int32_t palette = kNoPalette;
  for (uint32_t j = 0; j < images.GetCount(); ++j) {
    uint32_t texture = 0;
    if (!list->AddTexture(images.GetData(j), images.GetSize(j), hip, &texture))
      continue;
    if (const char* name = images.GetName(j)) GAME_CETCManager::GetInstance()->RegisterTexture(name, &index, texture, &palette, 0);
  }
  BuildFromFirst(list);
}

void BATTLE_RegisterExtraHudImages(uint32_t slot) { RegisterEach(EntryArchive(SlotArchive(slot), 0), kHipTexture); }

void BATTLE_RegisterPortraitPalettes() {
  constexpr uint32_t kRosterEntries = 20, kColours = 8;
  const VX_PacArchive pack = SlotArchive(115);
  uint32_t entries[kRosterEntries * kColours];
  for (uint32_t f = 0; f < kRosterEntries; ++f) {
    const std::string code = f + 1 < kRosterEntries ? battle_content::FileCode(int32_t(f)) : std::string("ex");
    for (uint32_t c = 0; c < kColours; ++c) {
      std::string name = "cmn_ch_p_" + code + "_" + std::to_string(c) + ".hip";
      if (name.size() > kNameLength) name.resize(kNameLength);
      // The first entry of that name, entry 0 when none has it.
      uint32_t found = 0;
      for (uint32_t i = pack.GetCount(); i-- > 0;)
        if (const char* entry = pack.GetName(i); entry && name == entry) found = i;
      entries[f * kColours + c] = found;
    }
  }
  static const char* const kNames[2][2] = {{"cmn_ch_p_00.hip", "cmn_ch_p_01.hip"}, {"cmn_ch_p_10.hip", "cmn_ch_p_11.hip"}};
  VX_CTextureFactory* hip = HipFactory();
  const int32_t palette = kNoPalette;
  for (const auto& names : kNames) {
    VX_CTextureList* list = nullptr;
    uint32_t index = 0;
    if (!hip || !MakeDynamicList(kRosterEntries * kColours, &list, &index)) return;
    for (uint32_t entry : entries) {
      uint32_t texture = 0;
      list->AddTexture(pack.GetData(entry), pack.GetSize(entry), hip, &texture);
    }
    BuildFromFirst(list);
    for (const char* name : names) GAME_CETCManager::GetInstance()->RegisterTexture(name, &index, 0, &palette, 0);
  }
}

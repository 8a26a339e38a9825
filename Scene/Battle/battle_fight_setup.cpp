/*
 * Builds a fight's live objects out of packs already loaded into file slots. Each step wraps its
 * slots as archives and hands the entries to the owner of the result: the sound lists, the object
 * manager's sprite sets and palettes, the layout manager or the event manager. The steps meet only
 * in those owners and in the slot table, so the packs must be loaded before they run. A step that
 * stops half-way leaves in place what it already made.
 */
#include "Scene/Battle/battle_fight_setup.h"

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_hud_images.h"
#include "Scene/Battle/battle_slot_packs.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/refusal_log.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_banks.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training_mode_info.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kDynamicList = 2;
constexpr uint32_t kPaletteDecode = kDecodeClearAlpha0;
// An extra image pack of this many entries or more is not a fighter's.
constexpr uint32_t kMostExtraImages = 10000;
constexpr uint32_t kEventVoiceChannel = 10;

// An empty slot reads as an empty pack, without a word.
bool HoldsBuffer(uint32_t slot) { return GAME_GetFileSlotTable()->GetBuffer(slot) != nullptr; }

int SoundList(uint32_t channel, const VX_PacArchive* packs, uint32_t count) {
  if (CreateSoundList(channel, packs, count, 0)) return 1;
  VX_LogError("Battle set-up: no sound list for routing channel %u (table full)\n", channel);
  return 0;
}

// `packs` picks a column of the slot tables: 1 reads images from slot 88, extra images from 95 and
// palettes from 90. It indexes arrays of three, so the caller checks its range first.
void LoadSpriteSet(BATTLE_CSpriteSet& set, int32_t packs) {
  static constexpr uint32_t kImages[3] = {80, 88, 96}, kExtra[3] = {87, 95, 100}, kPalettes[3] = {82, 90, 98};
  const VX_PacArchive images = BATTLE_SlotPack(kImages[packs]);
  set.BeginSprites(images.GetCount());
  for (uint32_t i = 0; i < images.GetCount(); ++i) set.AddSprite(images.GetName(i), images.GetData(i), images.GetSize(i), 1);
  const VX_PacArchive extra = BATTLE_SlotPack(kExtra[packs]);
  if (extra.GetCount() >= 1 && extra.GetCount() < kMostExtraImages)
    for (uint32_t i = 0; i < extra.GetCount(); ++i) set.AddSprite(extra.GetName(i), extra.GetData(i), extra.GetSize(i), 0);
  set.EndSprites();
  const VX_PacArchive palettes = BATTLE_SlotPack(kPalettes[packs]);
  set.BeginPalettes(palettes.GetCount());
  for (uint32_t i = 0; i < palettes.GetCount(); ++i) set.AddPalette(palettes.GetName(i), palettes.GetData(i), palettes.GetSize(i));
  set.EndPalettes();
  // From here on BATTLE_LoadSpriteSets passes this set over for as long as the flag stays set.
  set.loaded = 1;
}

}  // namespace

int BATTLE_CreateBattleSoundLists() {
  // Pair voices follow the fighter's own when the pair has them.
  const VX_PacArchive voices0[2] = {BATTLE_SlotPack(84), BATTLE_SlotPack(85)};
  const VX_PacArchive voices1[2] = {BATTLE_SlotPack(92), BATTLE_SlotPack(93)};
  const VX_PacArchive effects0 = BATTLE_SlotPack(86), effects1 = BATTLE_SlotPack(94);
  const VX_PacArchive music[5] = {BATTLE_SlotPack(75), BATTLE_SlotPack(76), BATTLE_SlotPack(77), BATTLE_SlotPack(78), BATTLE_SlotPack(79)};
  // The chain stops at the first list that cannot be made, and the channels after it get none. The
  // second archive is counted only when the pair's slot holds a buffer.
  return SoundList(5, voices0, HoldsBuffer(85) ? 2 : 1) && SoundList(6, voices1, HoldsBuffer(93) ? 2 : 1) &&
         SoundList(7, &effects0, 1) && SoundList(8, &effects1, 1) && SoundList(4, music, 5);
}

void BATTLE_LoadSpriteSets() {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  for (int p = 0; p < BATTLE_CObjectManager::kScriptSets; ++p) {
    // Says whose packs set `p` takes, which need not be its own number; a value outside the range,
    // such as -1, leaves the set unfilled.
    const int32_t packs = manager->scriptSetIndex[p];
    if (manager->spriteSets[p].loaded || packs < 0 || packs >= BATTLE_CObjectManager::kScriptSets) continue;
    LoadSpriteSet(manager->spriteSets[p], packs);
  }
}

int BATTLE_CreateCustomPalettes() {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureListFactory* factory = generator ? generator->GetTextureListFactory(kDynamicList) : nullptr;
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  VX_CPaletteFactory_Custom palettes;
  for (int n = 0; n < BATTLE_CObjectManager::kCustomPalettes; ++n) {
    uint32_t index = 0, texture = 0;
    if (!factory || !lists->Add(factory, &index)) {
      VX_LogError("Battle set-up: no texture list for custom palette %d (table full)\n", n);
      return 0;
    }
    manager->customPaletteList[n] = index;
    VX_CTextureList* list = lists->Get(index);
    list->Reset(1);
    list->AddTexture(nullptr, 0, &palettes, &texture);
    // The cast holds because the list's only texture came from the custom palette factory. It is
    // sized before the upload that uses it: 256 colours of 32 bits are 1,024 bytes.
    static_cast<VX_CPalette_Custom*>(list->GetTexture(texture))->Setup(256, 32);
    list->Setup(256, 1, 32, 1);
    list->Upload(0, kPaletteDecode);
    manager->customPaletteInUse[n] = 0;
  }
  return 1;
}

int BATTLE_AttachBattleUi() {
  constexpr uint32_t kLayer = GAME_CETCManager::kSceneLayer;
  const VX_PacArchive ui = BATTLE_SlotPack(111);
  // Entry 0 is a pack inside the pack, holding the animations that the script in entry 1 is
  // attached with.
  const VX_PacArchive animations(ui.GetData(0), ui.GetSize(0));
  const void* file = GAME_GetFileSlotTable()->GetBuffer(111);
  if (!GAME_AttachLayoutScript(animations, ui.GetData(1), ui.GetSize(1), kLayer)) {
    VX_LogDataRefusal(file, "the battle UI script does not fit");
    return 0;
  }
  // Follows the attach because the object is found by its name in the layout just brought in.
  if (GAME_CETCManager::GetInstance()->CreateObjectByName("MainAct15", 0, kLayer)) return 1;
  VX_LogDataRefusal(file, "the battle UI has no \"MainAct15\" or no room for it");
  return 0;
}

int BATTLE_LoadEventScripts() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  if (!work.ArcadeEventOn && !work.TutorialOn && !work.ChallengeOn) return 1;
  // The flags only decide whether there is anything to load; the mode picks the branch, so a
  // flagged battle in neither mode is treated as an arcade event.
  const bool tutorial = work.GameMode == kModeTutorial, challenge = work.GameMode == kModeChallenge;
  GAME_CEventManager* events = GAME_CEventManager::GetInstance();
  uint32_t text = 0;
  if (!tutorial && !challenge) {
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    if (!CreateSceneText(slots->GetBuffer(113), slots->GetSize(113), &text)) {
      VX_LogDataRefusal(slots->GetBuffer(113), "the event text pack cannot be read");
      return 0;
    }
  }
  // Still 0 for a lesson or a challenge, which replaces the text handle of an earlier event.
  events->eventText = text;
  const VX_PacArchive scripts = BATTLE_SlotPack(114);
  if (tutorial || challenge) {
    // A lesson without its script would wait for ever: the battle is refused instead.
    const uint32_t entry = uint32_t(GAME_CMissionModeInfo::GetInstance()->missionNumber);
    if (!events->lessonEngine.AttachScript(scripts.GetData(entry), scripts.GetSize(entry))) return 0;
  } else {
    events->arcadeEngine.AttachScript(scripts.GetData(0), scripts.GetSize(0));
  }
  // A challenge gets neither portraits nor voices; a lesson for which IsTutorialClassDOrLater
  // answers true gets the portraits only.
  if (!challenge) {
    BATTLE_RegisterPortraitPalettes();
    if (!(tutorial && IsTutorialClassDOrLater())) {
      const VX_PacArchive voices = BATTLE_SlotPack(116);
      if (!SoundList(kEventVoiceChannel, &voices, 1)) return 0;
    }
  }
  // A lesson takes pictures from slots 119 and 120, a challenge from 119 alone, an arcade event
  // from neither.
  if (tutorial || challenge) BATTLE_RegisterExtraHudImages(119);
  if (tutorial) BATTLE_RegisterExtraHudImages(120);
  return 1;
}

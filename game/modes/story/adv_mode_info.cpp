/*
 * Holds the story's state and drives it through runs, scenes and frames. InitStory prepares a run,
 * Update and Draw then handle each frame, EndScene drops what a scene had loaded, and Close stops
 * the script engine and ends the run. In between, story code takes display entries from a fixed
 * pool and finds images by the names registered in the index, which stay valid until EndScene
 * empties it. Checkpoints are recorded both as bits here and as a count in the save data.
 */
#include "game/modes/story/adv_mode_info.h"

#include <cstring>

#include "Scene/Battle/bg_manager.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_index_node.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/story/story_option_menu.h"

namespace {

// The injected input still waiting on the first recorded player's pad is dropped when
// the story hands the keys elsewhere.
void ClearPendingInput() {
  GAME_KeyControler* pad = GetFirstPlayerPad();
  if (!pad) return;
  pad->injectedMask = 0;
  pad->injectionPending = 0;
}

}  // namespace

GAME_CAdvModeInfo* GAME_CAdvModeInfo::GetInstance() {
  static GAME_CAdvModeInfo instance;
  return &instance;
}

GAME_CAdvModeInfo::GAME_CAdvModeInfo() {
  // The stores point into this object's own arrays. A copied object would still point at the first
  // one's data, which is why copying is deleted.
  commonFlags = {commonFlagBytes_, kFlags};
  localFlags = {localFlagBytes_, kFlags};
  tmpValues = {tmpValueWords_, kFlags};
  for (int32_t s = 0; s < kScenarios; ++s) {
    readBits[s] = {readBitBytes_[s], kBitBytes};
    checkpointBits[s] = {checkpointBitBytes_[s], kBitBytes};
  }
  for (int32_t i = 0; i < kEntries; ++i) entries[i].slot = i;
  startLabel.Assign("mainhead");
  saveTitle.Assign("STRSAVE_NODATA");
  random_.Seed(1);
}

void GAME_CAdvModeInfo::InitStory() {
  Adv_CAvatarInfo::GetInstance()->Reset();
  active = 1;
  sceneRequest = -1;
  inputEnabled = 0;
  message.Reset();
  packNames.Reset();
  fadeType = 0;
  fadeFrames = 30;
  battle.Reset();
  battle.ClearReport();
  movieTextPos = {640.0f, 600.0f};
  // The size is taken from the array member; the store's data is a pointer, and its sizeof would
  // clear only a few bytes.
  std::memset(localFlagBytes_, 0, sizeof localFlagBytes_);
  std::memset(tmpValueWords_, 0, sizeof tmpValueWords_);
  saveState = 0;
  bgmPackCount = 0;
  menuLocked = 0;
  extraStage = 0;
  catchUpSteps = 0;
  bgVariant = 0;
  // Outside any battle: generator 0 is free to draw from here.
  random_.Seed(VX_Random());
}

void GAME_CAdvModeInfo::Update() {
  if (IsOptionMenuPressed()) {
    // Input still waiting is dropped before the menu takes over the keys.
    ClearPendingInput();
    OpenStoryOptionMenu(1);
  }
  // Catch-up steps repeat only the entries and the camera and shorten the filter timer. With
  // catchUpSteps at 2 these advance by three, while messages and backgrounds still advance once.
  const uint32_t steps = catchUpSteps + 1;
  for (uint32_t step = 0; step < steps; ++step)
    for (AdvEntry& entry : entries)
      if (entry.inUse) entry.Update();
  Adv_CAvatarInfo::GetInstance()->ComposeAll();
  message.Update();
  BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
  // A variant no background has shows none (and cannot overflow the id).
  stages->currentVariant = uint32_t(int64_t(bgVariant) + kFirstBackground);
  stages->Update();
  for (uint32_t step = 0; step < steps; ++step) UpdateCamera();
  UpdateSavePoint();
  ++framesSinceClick;
  // The timer is unsigned, so it is held at zero: 2 left with 3 steps gives 0 instead of wrapping
  // to a huge value.
  filterTimer = filterTimer > steps ? filterTimer - steps : 0;
  // Catch-up lasts for one frame and has to be requested again.
  catchUpSteps = 0;
}

void GAME_CAdvModeInfo::Draw() {
  for (const AdvEntry& entry : entries)
    if (entry.inUse) entry.Draw(entries, camera);
  Adv_CAvatarInfo::GetInstance()->DrawAll();
  message.Draw();
  BATTLE_CBGManager::GetInstance()->DrawBackground();
  DrawScreenFilter();
  DrawSaveSlots();
}

void GAME_CAdvModeInfo::EndScene() {
  ReleaseAllEntries();
  Adv_CAvatarInfo::GetInstance()->FreeInstances();
  imageIndex.DeleteAll();
  // The chosen choice outlives the scene: the next scene's script may still branch on it.
  message.ClearAll();
  ClearVoiceSpeakers();
  FreeLipData();
  // The old filter must be saved before it is cleared, as DrawScreenFilter fades between the
  // previous and the current one.
  prevFilter = filter;
  filter = filterTimer = filterFrames = 0;
  ClearPendingInput();
}

void GAME_CAdvModeInfo::Close() {
  loadSlot = -1;
  moviePending = 0;
  movieText = 0;
  active = 0;
  // Scripts are stopped before the story script's file slot is freed.
  GAME_CEventManager::GetInstance()->storyEngine.StopAll();
  GAME_GetFileSlotTable()->Free(kStoryScriptSlot);
  std::memset(tmpValueWords_, 0, sizeof tmpValueWords_);
}

void GAME_CAdvModeInfo::ResetScene() {
  Adv_CAvatarInfo::GetInstance()->Reset();
  packNames.ResetScenePacks();
  // The count goes back together with the names, so AddBgmPack fills the list from its first place
  // again.
  bgmPackCount = 0;
  bgVariant = 0;
}

// Compares names only, whether or not an entry is in use, and returns the first match or null. The
// wanted name goes through the same string type as the stored ones, so both are cut to the same
// length.
AdvEntry* GAME_CAdvModeInfo::FindEntryByName(const char* name) {
  VX_String32 wanted;
  wanted.Assign(name);
  for (AdvEntry& entry : entries)
    if (entry.name == wanted) return &entry;
  return nullptr;
}

// Does not reserve the entry. Until the caller sets inUse, the next call returns the same one;
// null means all 128 are taken.
AdvEntry* GAME_CAdvModeInfo::AllocEntry() {
  for (AdvEntry& entry : entries)
    if (!entry.inUse) return &entry;
  return nullptr;
}

void GAME_CAdvModeInfo::ReleaseAllEntries() {
  for (int32_t i = 0; i < kEntries; ++i) {
    entries[i].Release();
    // The slot number is written again after Release, so an entry's slot always equals its place
    // in the array.
    entries[i].slot = i;
  }
}

void GAME_CAdvModeInfo::RegisterIndexName(const char* name, int32_t index, int32_t second) {
  CHashNodeFactoryAdvIdx factory;
  auto* node = static_cast<CHashNodeAdvIdx*>(imageIndex.Insert(&factory));
  node->key.name.Assign(name);
  node->value = uint32_t(index);
  node->second = second;
  // Insert hands out the node before its key is known, so the table is rehashed once the name is
  // in place for Find to reach it.
  imageIndex.Rehash();
}

// Returns -1 for a null or unknown name, and then leaves second untouched.
int32_t GAME_CAdvModeInfo::FindIndexByName(const char* name, int32_t* second) const {
  if (!name) return -1;
  const auto* node = static_cast<const CHashNodeAdvIdx*>(imageIndex.Find(CHashKeyC32BYTE(name)));
  if (!node) return -1;
  if (second) *second = node->second;
  return int32_t(node->value);
}

void GAME_CAdvModeInfo::AddBgmPack(const char* name) {
  if (bgmPackCount >= AdvPackNames::kBgmPacks) {
    VX_LogError("Story: BGM pack \"%s\" ignored: a scene names at most %u", name ? name : "", AdvPackNames::kBgmPacks);
    return;
  }
  packNames.bgm[bgmPackCount++].Assign(name);
}

void GAME_CAdvModeInfo::PassCheckpoint(uint32_t n) {
  if (scenario < 0 || scenario >= kScenarios || n >= kBitsPerScenario) {
    VX_LogError("Story: checkpoint %u of scenario %d ignored: outside the checkpoint bits", n, scenario);
    return;
  }
  // Eight checkpoints share a byte: n = 13 is bit 5 of byte 1, with mask 0x20.
  uint8_t& byte = checkpointBits[scenario].data[n / 8];
  const uint8_t mask = uint8_t(1u << (n % 8));
  // A bit already set ends the call here, so passing the same line again does not raise the saved
  // count.
  if (byte & mask) return;
  byte |= mask;
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  const uint32_t at = kSaveProgress + 4 * uint32_t(scenario);
  save->SetU32(at, save->GetU32(at) + 1);
}

void GAME_CAdvModeInfo::CountSkillUse(const VX_String32& action, int32_t side) {
  if (side < 0 || side > 1) return;
  // The loop is bounded by the array size as well as by the count, so an oversized count cannot
  // read past the counters.
  for (uint32_t k = 0; k < battle.skillCount[side] && k < AdvBattleSettings::kSkillCounters; ++k) {
    if (!(battle.skillName[side][k] == action)) continue;
    // The set-up command keeps flag numbers inside the store.
    const uint32_t flag = battle.skillFlag[side][k];
    if (flag < localFlags.size) ++localFlags.data[flag];
    return;
  }
}

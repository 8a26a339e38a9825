/*
 * Loads the persistent layer, runs its two kinds of indicator and carries the break-in handshake.
 * ETCStatic_BeginBreakIntoMain creates the indicator and sets the state to started, SignalBreak
 * moves it to signalled, and code outside polls for that and then acknowledges. UpdateKind reacts
 * to the acknowledgement on the indicator's next update. The state is a single value in the
 * manager's static set, shared by all break indicators.
 */
#include "game/ui/etc_static.h"

#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "game/ui/etc_layout_pack.h"
#include "game/ui/etc_manager.h"
#include "game/ui/screen_shots.h"

namespace {

constexpr uint32_t kStaticPackSlot = 1;
constexpr uint32_t kStaticImageSlot = 11;
constexpr uint32_t kIndicatorLayer = 135;
constexpr uint32_t kAbyssIndicatorLayer = 41;

int OpenSlot(uint32_t slot, VX_PacArchive* out) {
  const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  if (out->Open(slots->GetBuffer(slot), slots->GetSize(slot))) return 1;
  VX_LogError("Preloaded slot %u holds no archive\n", slot);
  return 0;
}

}  // namespace

int ETCObjectStatic_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  switch (opcode) {
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/etc_static_commands.def"
#undef ETC_COMMAND
  }
  // The set's own commands have already returned 1 from the switch; the rest go to the common set,
  // whose 0 marks an unknown opcode.
  return ExecuteCommon(opcode, args);
}

void ETCObjectStatic_CBase::UpdateKind() {
  GAME_CETCObjParam* o = currentObject;
  if (o->kind == kBreakIndicator && breakState == kBreakAcknowledged) {
    o->switches[0] = 0;
    // In abyss mode the indicator is deleted outright; in other modes only its switch 0 is
    // cleared. Nothing after the delete touches the record.
    if (GAME_GetGameWork().GameMode == kModeAbyss) GAME_CETCManager::GetInstance()->DeleteObjectByHandle(o->handle);
  } else if (o->kind == kLoadingIndicator) {
    if (GAME_CETCManager::GetInstance()->stateBits & GAME_CETCManager::kSceneLoading) {
      o->flags |= GAME_CETCObjParam::kVisible;
      // Pictures of loads: "NowLoading" frames count every frame the image shows.
      static uint32_t shownFrames = 0;
      GAME_CScreenShots::GetInstance()->Shown("NowLoading", shownFrames++);
    } else {
      o->flags &= ~GAME_CETCObjParam::kVisible;
    }
  }
}

// The child gets the break kind too, so an acknowledgement reaches it as well as its parent. A
// negative anim leaves it without an animation.
void ETCObjectStatic_CBase::CreateIndicatorChild(int32_t entry, int32_t anim) {
  GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry));
  if (!child) return;
  child->kind = kBreakIndicator;
  if (anim >= 0) child->SetAnimation(anim);
}

void ETCObjectStatic_CBase::SetIndicatorLayer() {
  // The abyss state is read only in abyss mode, and its flag must also be set for layer 41 to be
  // used.
  const bool abyss = GAME_GetGameWork().GameMode == kModeAbyss && GetAbyssState()->abyssLayerFlag;
  currentObject->renderLayer = abyss ? kAbyssIndicatorLayer : kIndicatorLayer;
}

void ETCObjectStatic_CBase::SignalBreak() { breakState = kBreakSignalled; }

void ETCObjectStatic_CBase::Nop231(int32_t, int32_t, int32_t) {}

int GAME_LoadStaticUILayer() {
  // Both packs are nested: entry 0 of each is itself an archive, and entry 1 of the static pack is
  // the script. All are opened and checked before anything is registered, so a failure leaves the
  // layer untouched.
  VX_PacArchive imagePack, images, staticPack, animations;
  if (!OpenSlot(kStaticImageSlot, &imagePack) || !OpenSlot(kStaticPackSlot, &staticPack)) return 0;
  if (!images.Open(imagePack.GetData(0), imagePack.GetSize(0)) ||
      !animations.Open(staticPack.GetData(0), staticPack.GetSize(0)) || staticPack.GetCount() < 2) {
    VX_LogError("The persistent UI packs are not laid out as images, animations and script\n");
    return 0;
  }
  GAME_RegisterLayoutImages(images, GAME_CETCManager::kPersistentLayer);
  GAME_AttachLayoutScript(animations, staticPack.GetData(1), staticPack.GetSize(1), GAME_CETCManager::kPersistentLayer);
  return 1;
}

void ETCStatic_BeginBreakIntoMain() {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  if (GAME_CETCObjParam* indicator = manager->CreateObjectByName("BreakIntoMain", 0, GAME_CETCManager::kPersistentLayer))
    indicator->kind = ETCObjectStatic_CBase::kBreakIndicator;
  // Going back to started drops an acknowledgement left from an earlier break, which would
  // otherwise clear the new indicator on its first update.
  manager->staticSet.breakState = ETCObjectStatic_CBase::kBreakStarted;
}

int ETCStatic_IsBreakSignalled() {
  return GAME_CETCManager::GetInstance()->staticSet.breakState == ETCObjectStatic_CBase::kBreakSignalled ? 1 : 0;
}

// Takes no value: it can only acknowledge, and the indicators change when UpdateKind next runs.
void ETCStatic_SetBreakState() {
  GAME_CETCManager::GetInstance()->staticSet.breakState = ETCObjectStatic_CBase::kBreakAcknowledged;
}

// The small object-level queries the battle, the fighters, the HUD and the training code
// ask: health and its ratio, computer control, sides, key controllers, button presses,
// palettes, hit shake and hit stop.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/framework/system_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"
#include "host/input/pad_script.h"

namespace {

constexpr int32_t kRatioScale = 10000;
constexpr int32_t kShakeFrames = 24;

using ks_cmd_math::Wrap;

// The owner when it is a fighter (fighter-only words live there), else null.
const OBJ_CCharBase* OwnerFighter(const OBJ_CBase* o) {
  // The isFighter test has to come before the cast, because an owner may be a plain object without
  // the fighter's fields.
  const OBJ_CBase* owner = o->owner.Get();
  return owner && owner->isFighter ? static_cast<const OBJ_CCharBase*>(owner) : nullptr;
}

// The colour word `entry` of a palette texture, 0 when there is none.
uint32_t PaletteWord(uint32_t handle, uint32_t row, uint8_t entry) {
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(handle);
  VX_CTexture* texture = list ? list->GetTexture(row) : nullptr;
  // The texture must hold the whole four-byte word: entry 255 needs at least 1024 bytes.
  if (!texture || texture->GetDataSize() < (uint32_t(entry) + 1) * 4) return 0;
  const auto* words = static_cast<const uint8_t*>(texture->GetData());
  if (!words) return 0;
  const uint8_t* p = words + uint32_t(entry) * 4;
  // Built byte by byte, lowest first, so the result does not depend on alignment or host byte
  // order: 10 20 30 40 in hex gives 0x40302010.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// Outside the fight phase the change is dropped, not deferred; callers that must change health at
// any time use AddHealthAlways.
void OBJ_CBase::AddHealth(int32_t d) {
  if (BATTLE_CObjectManager::GetInstance()->sequence.phase != BATTLE_CSequence::kFight) return;
  AddHealthAlways(d);
}

void OBJ_CBase::AddHealthAlways(int32_t d) {
  // The sum is made in 64 bits and then wrapped, which avoids signed overflow before the value is
  // handed on as a command word.
  Command23021(static_cast<uint32_t>(Wrap(int64_t(health) + d)));
  // Any negative change to a fighter's health costs its side the no-damage bonus; healing and
  // plain objects leave the score alone.
  if (isFighter && d < 0)
    if (GAME_CPlayerRecord* record = GetPlayerInfo()) record->Score.DelNoDamageBonus();
}

// Works in ten-thousandths. A fighter's ratio is bent at a knee: with a real knee of 30 and a
// shown knee of 50, 65 % health gives (6500 - 3000) * 5000 / 7000 + 5000 = 7500, and 15 % gives
// 1500 * 5000 / 3000 = 2500.
int32_t OBJ_CBase::GetHealthRatio() const {
  if (maxHealth <= 0) return 0;
  const int64_t r = int64_t(health) * kRatioScale / maxHealth;
  if (!isFighter) return Wrap(r);
  // The knee comes from the owner when that is a fighter, otherwise from this fighter itself.
  const OBJ_CCharBase* curve = OwnerFighter(this);
  if (!curve) curve = static_cast<const OBJ_CCharBase*>(this);
  const int64_t a = 100 * int64_t(curve->ratioKneeReal);
  const int64_t b = 100 * int64_t(curve->ratioKneeShown);
  int64_t ratio;
  if (r >= a)
    // A knee at 100 % or more leaves no upper segment: the ratio is the shown knee.
    ratio = a >= kRatioScale ? b : (r - a) * (kRatioScale - b) / (kRatioScale - a) + b;
  else
    ratio = r * b / a;  // a > r >= its lowest value 0, so a is not 0 here
  if (ratio > kRatioScale) ratio = kRatioScale;
  // Integer division can round a sliver of health down to 0: 1 of 20000 does. Raising it to 1
  // keeps 0 for objects without health.
  if (health >= 1 && ratio < 1) ratio = 1;
  return static_cast<int32_t>(ratio);
}

// The mode decides which rule applies, and the order matters: training, tutorial and challenge
// return before the scripted-run test, so that test cannot override them.
bool OBJ_CBase::IsCPU() const {
  const GAME_CGameWork& work = GAME_GetGameWork();
  if (work.GameMode == kModeTraining)
    return GAME_CTrainingModeInfo::GetInstance()->GetDummyMode() == GAME_CTrainingModeInfo::kDummyComputer && player != work.GetCurrentSide();
  if (work.GameMode == kModeTutorial || work.GameMode == kModeChallenge) {
    using Mission = GAME_CMissionModeInfo;
    const uint32_t mission = Mission::GetInstance()->flags;
    // While a sample plays, the enemy side does not count as computer-controlled even with the CPU
    // flag set.
    return (mission & Mission::kEnemyCpu) && player != work.GetCurrentSide() && !(mission & Mission::kSamplePlaying);
  }
  // A scripted run may hand people's fighting to the computer; the sides stay people's for
  // everything else. A network match's or a replay's inputs come from elsewhere.
  if (host::script::PadScriptLetsComputerFight() && work.GameMode != kModeNetwork && work.GameMode != kModeReplay)
    return true;
  return !work.IsPlayerHuman(player);
}

bool OBJ_CBase::IsHumanControlStyle2() const {
  // An owned object answers for its owner's side, one without an owner for its own.
  const OBJ_CBase* o = owner ? owner.Get() : this;
  return !o->IsCPU() && GAME_GetGameWork().PlayerRecord[o->player & 1].ControlStyle == 2;
}

int32_t OBJ_CBase::GetPlayerTeam() const { return GAME_GetGameWork().IsSideActive(player); }

bool OBJ_CBase::IsStorySideFlagSet() const {
  if (GAME_GetGameWork().GameMode != kModeStory) return false;
  return GAME_CAdvModeInfo::GetInstance()->battle.shadow[player & 1] != 0;
}

// Null for a player number other than 0 or 1, so callers must test the result as AddHealthAlways
// does.
GAME_CPlayerRecord* OBJ_CBase::GetPlayerInfo() const {
  if (player < 0 || player > 1) return nullptr;
  return &GAME_GetGameWork().PlayerRecord[player];
}

GAME_KeyControler* OBJ_CBase::GetKeyController() const {
  return VX_GetSystemManager()->GetBattleKeyControler(GAME_GetGameWork().GetSideValue(player));
}

GAME_KeyControler* OBJ_CBase::GetInputKeyController() const {
  // While the training dummy records or plays back, the two sides swap controllers: side 0 reads
  // side 1's and the other way round.
  const int32_t side = GAME_CTrainingModeInfo::GetInstance()->IsDummyRecordingOrPlaying() ? 1 - player : player;
  return VX_GetSystemManager()->GetBattleKeyControler(GAME_GetGameWork().GetSideValue(side));
}

// A counter of 0 means no press to report, and 1 is the newest, so n = 3 accepts 1 to 4. The
// 64-bit sum keeps n + 1 from overflowing.
bool OBJ_CBase::IsButtonPressedWithin(int32_t n, int32_t k) const {
  const OBJ_CCharBase* fighter = OwnerFighter(this);
  if (!fighter || k < 0 || k >= 5) return false;
  const int64_t counter = fighter->buttonCounters.pressFrames[k];
  return counter >= 1 && counter <= int64_t(n) + 1;
}

bool OBJ_CBase::IsButtonPressedWithinB(int32_t n, int32_t k) const {
  const OBJ_CCharBase* fighter = OwnerFighter(this);
  if (!fighter || k < 0 || k >= 5) return false;
  const int64_t counter = fighter->buttonCounters.pressFramesB[k];
  return counter >= 1 && counter <= int64_t(n) + 1;
}

// Zeroing the counter makes IsButtonPressedWithin fail until it counts again, so one press is not
// used twice. pressFramesB is left as it is, so IsButtonPressedWithinB still sees the press.
void OBJ_CBase::ClearButton(int32_t k) {
  OBJ_CBase* o = owner.Get();
  if (!o || !o->isFighter || k < 0 || k >= 5) return;
  static_cast<OBJ_CCharBase*>(o)->buttonCounters.pressFrames[k] = 0;
}

uint32_t OBJ_CBase::GetPaletteEntry(int32_t colour, int32_t sub, uint32_t* handle, uint32_t* row) const {
  if (colour == -1) {
    // Global parameters 14 and 15 override the colour of players 0 and 1; a value of -1 there
    // falls back to the colour in the battle slot.
    const int32_t chosen = player == 0 ? GetGlobalParam(14) : player == 1 ? GetGlobalParam(15) : -1;
    colour = chosen != -1 ? chosen : GAME_GetGameWork().BattleSlot[player & 1].Colour;
  }
  // Each colour spans eight palette numbers: colour 3 with sub 2 is number 26.
  const int32_t number = Wrap(int64_t(sub) + 8 * int64_t(colour));
  *handle = BATTLE_CObjectManager::GetInstance()->SpriteSetOf(player).GetPaletteHandle(number, row);
  return 1;
}

uint32_t OBJ_CBase::GetCustomPalette(int32_t index, uint32_t* handle, uint32_t* row) const {
  // On a bad index handle and row stay unwritten, so callers must check the return value before
  // using them.
  if (index < 0 || index >= BATTLE_CObjectManager::kCustomPalettes) return 0;
  *row = 0;
  *handle = BATTLE_CObjectManager::GetInstance()->customPaletteList[index];
  return 1;
}

uint32_t OBJ_CBase::GetPaletteColour(uint8_t entry) const {
  const OBJ_CBase* source = paletteSource ? paletteSource.Get() : this;
  uint32_t handle = 0, row = 0;
  // A palette slot of 0 or more selects a custom palette; a negative one selects the sprite set's.
  // In the second case the colour comes from the source object, but the sub number from this one.
  if (source->paletteSlot >= 0) {
    if (!source->GetCustomPalette(source->paletteSlot, &handle, &row)) return 0;
  } else {
    source->GetPaletteEntry(source->paletteColor, paletteSub, &handle, &row);
  }
  return PaletteWord(handle, row, entry);
}

uint32_t OBJ_CBase::GetPaletteEntryColour(int32_t colour, int32_t sub, uint8_t entry) const {
  uint32_t handle = 0, row = 0;
  GetPaletteEntry(colour, sub, &handle, &row);
  return PaletteWord(handle, row, entry);
}

// Copies the stock palette over the custom one, undoing edits to it. The result is 0 on every
// path, so it does not tell whether a copy was made.
uint32_t OBJ_CBase::RestoreCustomPalette() {
  uint32_t customHandle = 0, customRow = 0;
  if (paletteSlot < 0 || !GetCustomPalette(paletteSlot, &customHandle, &customRow)) return 0;
  uint32_t handle = 0, row = 0;
  GetPaletteEntry(paletteColor, paletteSub, &handle, &row);
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  VX_CTextureList* sourceList = lists->Get(handle);
  VX_CTextureList* customList = lists->Get(customHandle);
  VX_CTexture* source = sourceList ? sourceList->GetTexture(row) : nullptr;
  // The cast gives null for a texture that is not a custom palette, and nothing is copied then.
  auto* custom = customList ? dynamic_cast<VX_CPalette_Custom*>(customList->GetTexture(customRow)) : nullptr;
  if (source && custom) custom->CopyFrom(source);
  return 0;
}

void OBJ_CBase::SetHitShake(int32_t amplitude) {
  shakeFrames = kShakeFrames;
  shakeAmplitude = amplitude;
}

// Level 4 starts at 4500: without a hit it drops to 3375, with a strong hit it rises to 10800. The
// no-hit case is tested first, so strong has no effect there. A level outside 0 to 5 gives
// amplitude 0 but still starts the frame count.
void OBJ_CBase::SetHitShakeByLevel(int32_t level, uint32_t hit, uint32_t strong) {
  constexpr int32_t kAmplitudes[6] = {2000, 2200, 2500, 3000, 4500, 5000};
  int32_t amplitude = level >= 0 && level < 6 ? kAmplitudes[level] : 0;
  if (hit == 0)
    amplitude = amplitude * 75 / 100;
  else if (strong != 0)
    amplitude = amplitude * 240 / 100;
  SetHitShake(amplitude);
}

int32_t OBJ_CBase::GetShakeOffset() const {
  const OBJ_CBase* root = this;
  // Attached objects shake with the topmost parent. The depth limit ends the walk even if the
  // links form a ring.
  for (int depth = 1; depth < 402 && root->links[kPositionParent]; ++depth) root = root->links[kPositionParent].Get();
  if (root->shakeFrames < 1) return 0;
  int32_t a = root->shakeAmplitude;
  // The last seven frames fade out: amplitude 4000 with 4 frames left gives 2000.
  if (root->shakeFrames < 8) a = Wrap(int64_t(a) * root->shakeFrames / 8);
  // Over four frames the offset runs a, 0, -a, 0, so the shake is centred on the true position.
  switch (root->frameCount % 4) {
    case 0:
      return a;
    case 2:
      return Wrap(-int64_t(a));
    default:
      return 0;
  }
}

void OBJ_CBase::SetHitStop(int32_t n) {
  if (!(stateFlags & kStateKeepHitStop)) stopFrames = n;
}

int32_t OBJ_CBase::SetIfHigherPriority(int32_t value, uint32_t priority) {
  // An equal priority also replaces the pending value, so the later of two equal requests wins.
  if (priority >= static_cast<uint32_t>(pendingStopPriority)) {
    pendingStopFrames = value;
    pendingStopPriority = static_cast<int32_t>(priority);
  }
  return 0;
}

void OBJ_CBase::CommitHitStop() {
  if (pendingStopPriority == 0) return;
  // The priority is cleared before the keep flag is tested, so a request made while the flag is
  // set is dropped, not held for later. Priority 0 means nothing is pending.
  pendingStopPriority = 0;
  if (!(stateFlags & kStateKeepHitStop)) stopFrames = pendingStopFrames;
}

// The fighter's round start, input step, voice slots and heat as the battle core calls
// them: stand-ins until the fighter's round, input, voice and gauge rules exist. The round start runs the scripts' round hooks
// and stands the fighter at its start position; the input step walks it with the stick
// while the manager allows control.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/modes/training_mode_info.h"

namespace {

constexpr int32_t kHeatMaximum = 10000;

}  // namespace

void OBJ_CCharBase::InitForRound() {
  Command1006(0);
  Command23021(static_cast<uint32_t>(GetMaxHealth()));
  behaviourFlags |= 0xF0;  // pushable, held by the screen and the stage, on the floor
  easyModeTable.Clear();
  inputPage = -1;
  skillTable.skillCount = 0;
  skillTable.nameIndex.Clear();
  Command14000();
  Command10(script_name::MatchInit);
  if (constantFlags & 0x8) DefineLateForwardDash();
  skillTable.nameIndex.Sort();
  easyModeTable.easyListMode = 1;
  Command21(script_name::CmnActStand);
  const GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  int32_t x = player == 0 ? -260000 : 260000;
  if (mission->flags & 0x40000)
    x = player == 0 ? 1465000 : 1865000;
  else if (mission->flags & 0x20000)
    x = player == 0 ? -1865000 : -1465000;
  Command1001(static_cast<uint32_t>(x));
  Command1002(static_cast<uint32_t>((GetPushWidth() - 110) * 500));
  inputSide = facing = static_cast<uint32_t>(player);
  ClearComboRecord();
  ResetRoundGauges();
  RequestActionForced(script_name::CmnActStand);
  Command10(script_name::MatchInit2);
}

void OBJ_CCharBase::ClearComboRecord() {
  comboHitCount = comboReaction = comboReactionTimer = 0;
  comboCount = 0;
  comboFrames = -1;
  comboShownFrames = comboDamage = comboDamageShown = 0;
  comboProration = 10000;
  comboBroken = comboFlagA = comboFlagB = 0;
  lastDamage = comboGravity = comboStunFrames = comboExtra = damageBarRatio = 0;
  cannotDie = 0;
  comboStartRate = 100;
  for (VX_String32& name : lastHitNames) name = VX_String32();
  framesSinceDamage = 0;
  comboGapA = comboGapB = comboGapC = 0;
}

void OBJ_CCharBase::ResetRoundGauges() {
  slowTimer = slowRamp = postStunFrames = techWindow = techLockout = techLockedOut = hitTimerA = 0;
  framesSinceGuard = kGuardAgeCap;
  hitTimerB = heatGauge = heatRegenAccum = heatCooldown = gaugeWork = 0;
  barrierLevel = burstKind = 0;
  barrierGauge = 10000;
  barrierRegenDelay = barrierBreakTimer = 0;
  for (int32_t& word : inputWork) word = 0;
  word127188 = dashCancelDelay = 0;
  attackRate = defenceRate = scriptRate = 100;
  altGauge = altGaugeMax = specialStock = moveWindowTimer = 0;
}

void OBJ_CCharBase::UpdateInputTable() {
  const GAME_KeyControler* keys = GetInputKeyController();
  if (!keys) return;
  const bool control = (BATTLE_CObjectManager::GetInstance()->flags & BATTLE_CObjectManager::kFlagPlayerControl) != 0;
  const uint32_t side = GetRootFacing();
  const bool forward = control && keys->IsForwardHeld(side), back = control && keys->IsBackHeld(side);
  const VX_String32& wanted =
      forward ? script_name::CmnActFWalk : back ? script_name::CmnActBWalk : script_name::CmnActStand;
  if (actionName == script_name::CmnActStand || actionName == script_name::CmnActFWalk ||
      actionName == script_name::CmnActBWalk)
    RequestActionIfDifferent(wanted);
}

int32_t OBJ_CCharBase::PlayVoiceSlot(int32_t n) {
  if (n < 0 || n >= kVoiceSlots || voiceSlots[n].channel < 0 || voiceSlots[n].channel >= 3) return -1;
  VoiceSlot& slot = voiceSlots[n];
  // No voice plays in the stand-in: the channel's voice lasts 0 frames.
  voiceChannels[slot.channel].voiceFrames = 0;
  if (slot.timer <= 0) slot.timer = voiceChannels[slot.channel].voiceFrames;
  slot.flags |= 1;
  return 0;
}

void OBJ_CCharBase::ClearVoiceSlot(int32_t n) {
  if (n >= 0 && n < kVoiceSlots) voiceSlots[n] = VoiceSlot();
}

void OBJ_CCharBase::AddHeatGauge(int32_t amount, uint32_t) {
  const int64_t heat = int64_t(heatGauge) + amount;
  heatGauge = heat < 0 ? 0 : heat > kHeatMaximum ? kHeatMaximum : static_cast<int32_t>(heat);
}

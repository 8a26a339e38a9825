// The fighter's first pass of the frame and its timer pass. The frame state runs the mode
// rules, the charge counters of the simple control style and the object's own pass, then
// steps the fighter's timers in a fixed order: what a step reads as "stopped" is the stop
// state right after the object's pass.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_GaugeConstants.h"
#include "Scene/Battle/Object/Char/char_InputLayout.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_cpu_level.h"
#include "engine/core/det_math.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/training_mode_info.h"

using namespace char_input;

namespace {

constexpr int32_t kPostStunFrames = 5;
constexpr int32_t kTechWindow = 3;
constexpr int32_t kTechLockout = 30;
constexpr int32_t kDamageAgeCap = 100000;
constexpr int32_t kThreatRange = 400000;
constexpr int32_t kCurseFull = 10;
constexpr uint32_t kFaceScriptSize = sizeof(VX_String128::text);

}  // namespace

// The mode rules go first so that the object's own pass already sees the gauges and inputs they
// set; its result is held and returned unchanged after the timers have run.
int OBJ_CCharBase::UpdateFrameState() {
  const GAME_CGameWork& work = GAME_GetGameWork();
  if (work.GameMode == kModeAbyss) ApplyAbyssFrameRules();
  if (IsHumanControlStyle2()) StepChargeCounters();
  if (IsTutorialModeGame() || IsChallengeMode()) ApplyMissionGaugeRules();
  if (IsTrainingMode()) ApplyTrainingGaugeRules();
  ApplyCurse();
  if (work.GameMode == kModeStory) ApplyStoryHeatRule();
  const int result = OBJ_CBase::UpdateFrameState();
  const bool stopped = IsStopped();
  const bool inStun = (stateFlags & char_gauge::kStateStun) != 0;

  ScanNearbyThreats();
  // The countdown comes before the reload, so the count ends each frame of stun or hit stun at 5
  // and reaches 0 on the fifth unstopped frame after them. The neutral tests of the gauge code
  // wait for that 0.
  if (!stopped) KS_CountDown(postStunFrames);
  if (inStun || hitStunFrames != 0) postStunFrames = kPostStunFrames;
  StepThrowTech();
  KS_CountDown(hitTimerA);
  if (framesSinceGuard < kGuardAgeCap) ++framesSinceGuard;
  KS_CountDown(hitTimerB);
  // With the rule switch on, the cooldown pauses while the fighter is stopped; with it off, it
  // runs through stops.
  if (!IsRuleSwitch717() || !stopped) KS_CountDown(heatCooldown);
  // The reaction is asked for on every step that leaves the timer at 150 or less: going from 152
  // to 151 stays silent, going from 151 to 150 calls it.
  if (comboReactionTimer > 0 && --comboReactionTimer < 151) PlayComboReaction();
  // During hit stun the timer sinks only to 4 and waits there, so the simple style's barrier,
  // which lasts while this is nonzero, cannot run out before the stun ends.
  if (easyBarrierTimer > 0 && (hitStunFrames == 0 || easyBarrierTimer > 4)) --easyBarrierTimer;
  UpdateNegative();
  // The opponent's IsFinisherReady reads this bit. It drops as soon as health is no longer low but
  // rises only outside stun and down, so crossing the threshold in mid-combo does not count until
  // the fighter recovers.
  if (!IsHealthLow())
    featureFlags &= ~0x80000u;
  else if (!inStun && !(stateFlags & char_gauge::kStateDown))
    featureFlags |= 0x80000u;
  if (!stopped) StepUnstoppedTimers();
  // The ramp grows even while stopped, but the timer does not run. The frame that brings the timer
  // to 0 still adds 100; the ramp and the status bit are cleared on the next one.
  if (slowTimer != 0) {
    slowRamp += 100;
    if (!stopped) --slowTimer;
  } else {
    slowRamp = 0;
    statusFlags &= ~0x8000u;
  }
  // 0 means not counting and -1 is a held value; both are left as they are.
  if (comboFrames != 0 && comboFrames != -1) ++comboFrames;
  if (comboShownFrames != 0 && comboShownFrames != -1) ++comboShownFrames;
  // 0 stays 0, and the last step may pass the bound: 999999 becomes 1000099 and then stops.
  if (comboGravity >= 1 && comboGravity <= 999999) comboGravity += 100;
  if (inStun) {
    ++comboStunFrames;
  } else if (!(stateFlags & char_gauge::kStateDown)) {
    const int32_t ratio = GetHealthRatio();
    // The bar falls by 50 a frame and never below the real ratio: from 6000 with health at 5980 it
    // lands on 5980, not 5950. A higher health ratio is taken over at once. In stun or down the
    // bar stands still.
    damageBarRatio = damageBarRatio - 50 < ratio ? ratio : damageBarRatio - 50;
  }
  StepVoiceChannels();
  StepFaceScript();
  // The timer runs down to -3 and is reloaded on the next step: one time in four with 3, otherwise
  // with 120 to 239. The second random number is drawn only in the long case.
  if (--blinkTimer < -3) blinkTimer = VX_Random::Next(1) % 4 == 0 ? 3 : 120 + static_cast<int32_t>(VX_Random::Next(1) % 120);
  KS_CountDown(workTimers[0]);
  if (!(featureFlags & 0x4000000)) ClearEasyComboMarks();
  return result;
}

void OBJ_CCharBase::ClearEasyComboMarks() {
  EasyModeTable& t = easyModeTable;
  // The count is checked against the array size too, so a count above the capacity cannot write
  // past the table.
  for (int32_t i = 0; i < t.easyComboCount && i < EasyModeTable::kComboEntries; ++i)
    t.combo[i].entryFlags &= ~EasyModeEntry::kSkip;
}

void OBJ_CCharBase::StepChargeCounters() {
  const bool s717 = IsRuleSwitch717();
  const int32_t max = s717 ? 140 : 70, full = s717 ? 23 : 40;
  const uint8_t* t = inputTable[inputSide & 1];
  // A count starts only on a press and falls to 0 on release or on reaching max. With max 70 it
  // goes from 69 to 0 and stays there while the button is held, since only a new press restarts
  // it.
  auto hold = [&](int32_t& counter, int button) {
    const int base = ButtonBlock(button);
    if (counter == 0) {
      if (t[base + kPressed]) counter = 1;
    } else if (!t[base + kHeld] || counter + 1 >= max) {
      counter = 0;
    } else {
      ++counter;
    }
  };
  hold(holdCounters[kHoldA], 0);
  KS_CountDown(holdCounters[kHoldGraceA]);
  hold(holdCounters[kHoldB], 1);
  KS_CountDown(holdCounters[kHoldGraceB]);
  const int32_t a = holdCounters[kHoldA], b = holdCounters[kHoldB];
  // Both buttons must reach 6 for any class; either one at full then gives class 2. With full at
  // 40, counts of 39 and 39 give 1, 40 and 6 give 2, 5 and 60 give 0.
  holdCounters[kChargeClass] = a < 6 || b < 6 ? 0 : a < full && b < full ? 1 : 2;
  KS_CountDown(holdCounters[kHoldGraceC]);
}

void OBJ_CCharBase::ApplyCurse() {
  if (statusFlags & 0x100000) return;
  int32_t v = 0;
  if (IsTrainingMode())
    v = GetTrainingSettingByName("TRI_QuorrithsCurse");
  else if (IsTutorialModeGame() || IsChallengeMode())
    v = GAME_CMissionModeInfo::GetInstance()->GetTrainingSpecialSetting("TRI_QuorrithsCurse");
  if (GAME_GetGameWork().GameMode == kModeAbyss && GetAbyssState()->IsItemActive(player, 70, 1)) v = kCurseFull;
  // The full setting below makes fighterCounters[0] nonzero, so later frames leave here until
  // something clears it.
  if (v == 0 || !VX_StrEqual(charCode.c_str(), "qr") || fighterCounters[0] != 0) return;
  CharCounterRecord& record = counterRecords[0];
  if (v == kCurseFull) {
    fighterCounters[0] = 1;
    record.value = 100000;
    return;
  }
  const OBJ_CBase* other = opponent.Get();
  // A status bit of the opponent halves the cap. With a maximum of 100000, a setting of 7 wants
  // 70000 but is stored as 50000.
  const int64_t cap = other && (other->statusFlags & 0x40000) ? record.maximum / 2 : record.maximum;
  const int64_t wanted = int64_t(v) * 10000;
  if (record.value < wanted) record.value = static_cast<int32_t>(wanted < cap ? wanted : cap);
}

void OBJ_CCharBase::ScanNearbyThreats() {
  // Both bits are rebuilt from nothing each frame; one matching object is enough to set them.
  statusFlags &= ~0x6u;
  const int32_t x = GetWorldPosX(), y = GetWorldPosY();
  BATTLE_CObjectManager::GetInstance()->ForEachActive([&](OBJ_CBase* o) {
    if (o->team == team || !(o->typeFlags & 0x100) || (o->stateFlags & 0x1) || o->attackData.words[64] != 0) return;
    const int32_t ox = o->GetWorldPosX(), oy = o->GetWorldPosY();
    // The range is a box, not a circle: each axis must differ by less than 400000. The 64-bit
    // difference keeps distant positions from overflowing.
    if (KS_Abs64(int64_t(ox) - x) >= kThreatRange || KS_Abs64(int64_t(oy) - y) >= kThreatRange) return;
    statusFlags |= 0x4;
    if (oy > y) statusFlags |= 0x2;
  });
}

void OBJ_CCharBase::StepThrowTech() {
  KS_CountDown(techWindow);
  // A press while locked out closes the window and restarts the 30 frames, so mashing keeps the
  // tech unavailable. After a good press, a second one 29 frames later is refused; at 30 frames
  // the lockout has just reached 0 and it counts.
  if (techLockout > 0 && --techLockout == 0) techLockedOut = 0;
  const bool free = techLockout == 0 && techLockedOut == 0;
  bool press = false;
  if (!IsCPU()) {
    press = inputTable[inputSide & 1][kThrowTech] != 0;
  } else if (free && actionName == script_name::CmnActLockWait) {
    // A ratio of 1.0 gives 5 chances in 101 and a ratio of 0 gives 1. The roll is repeated every
    // frame the CPU is free in this action.
    const int32_t chance = VX_FloatToInt(GetCPULevelRatio(player) * 4.0f + 1.0f);
    press = static_cast<int32_t>(VX_Random::Next(1) % 101) < chance;
  }
  if (!press) return;
  techWindow = free ? kTechWindow : 0;
  techLockedOut = free ? 0 : 1;
  techLockout = kTechLockout;
}

void OBJ_CCharBase::StepUnstoppedTimers() {
  if (framesSinceDamage < kDamageAgeCap) ++framesSinceDamage;
  KS_CountDown(workTimers[1]);
  for (int i = 3; i <= 8; ++i) KS_CountDown(workTimers[i]);
  // CanBurst refuses a burst in stun while this word is set, so the end of hit stun lifts that
  // block.
  if (hitStunFrames > 0 && --hitStunFrames == 0) receivedAttack.words[24] = 0;
  KS_CountDown(guardTimer);
  KS_CountDown(invulFrames);  // the point frames of command 22008
  KS_CountDown(curveFramesLeft);
  if (!IsTutorialModeGame() && !IsChallengeMode()) return;
  const int32_t mark = (GAME_CMissionModeInfo::GetInstance()->flags & 0x800) ? 1 : 2;
  // Marks at 0 stay 0 here, and the whole array is covered, not just the marks in play.
  for (int32_t& m : BATTLE_CObjectManager::GetInstance()->burstMarks[player & 1])
    if (m != 0) m = mark;
}

void OBJ_CCharBase::StepFaceScript() {
  // A token without digits has a count of 0, which holds its key until another script is loaded.
  if (faceKey == 0 || faceKeyFrames == 0) return;
  faceKeyFrames = static_cast<int32_t>(static_cast<uint32_t>(faceKeyFrames) - 1u);  // wraps at the lowest count
  if (faceKeyFrames >= 1) return;
  // The key is cleared before reading because ReadFaceToken leaves it untouched at the end of the
  // text.
  faceKey = 0;
  if (faceScriptPos >= kFaceScriptSize) return;
  const uint32_t pos = ReadFaceToken(faceScriptPos);
  faceScriptPos = pos;
  // The text's last token is read but not shown.
  if (pos >= kFaceScriptSize || faceScript.text[pos] == 0) faceKey = 0;
}

int OBJ_CCharBase::UpdateTimers() {
  if (curveFramesLeft != 0 && !IsStopped() && curveFrames != 0) {
    // As the frames left run out, p falls from 1000 to 0 and the value eases from the peak to half
    // of it: p = 500 gives q = 250 and 875/1000 of the peak. StepUnstoppedTimers does the counting
    // down; the test on curveFrames prevents a division by zero.
    const int64_t p = int64_t(curveFramesLeft) * 1000 / curveFrames;
    Command1021(static_cast<uint32_t>(curveVelocity));
    const int64_t q = (p - 1000) * (p - 1000) / 1000;
    const int64_t v = ((1000 - q) * curvePeak / 1000 + curvePeak) / 2;
    Command1014(static_cast<uint32_t>(static_cast<int32_t>(v)));
  }
  return OBJ_CBase::UpdateTimers();
}

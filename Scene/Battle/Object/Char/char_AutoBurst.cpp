// The heat and burst decisions of the automatic-action chain: the rapid cancel of a
// contact into standing (or the fall), and the burst from damage or from neutral, which a
// human triggers with the four attack buttons and the computer by chance when low on
// health and close.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_BattleRandom.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_cpu_level.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/hud/cockpit_base.h"
#include "game/modes/abyss_mode.h"

namespace {

// Lets a fighter spend heat to cancel a contact, or burst out of damage or neutral. Each check
// first rejects on cost, permission and input, then places a request and marks pendingRequest with
// its kind. A return of 1 ends the automatic-action chain for the frame, and CheckRapidCancel is
// asked before CheckBurst.
constexpr int32_t kEntryRapidCancel = 214;
constexpr int32_t kRapidCancelHeat = 5000;
constexpr int32_t kRapidCancelPriority = 40;
constexpr uint32_t kCancelRapid = 0x800000;
constexpr uint32_t kCancelBurstFromNeutral = 0x80000000;
constexpr uint32_t kStateContact = 0x20;
constexpr uint32_t kStateDamage = 0x4;
constexpr uint32_t kStatusGuardBreak = 0x8;
constexpr uint32_t kPostureRecovering = 0x44000;  // tech, get-up or down loop
constexpr uint32_t kRequestRapidCancel = 0x1, kRequestBurst = 0x20;
constexpr int32_t kLowHealthRatio = 3000;
constexpr int32_t kCpuBurstReach = 250000;
constexpr int32_t kButtonWindow = 4;

}  // namespace

int32_t OBJ_CCharBase::CheckRapidCancel() {
  const int64_t need = GAME_GetGameWork().GameMode == kModeAbyss ? GetAbyssState()->GetGaugeCost(player) : kRapidCancelHeat;
  if (GetHeatGauge() < need) return 0;
  // A pending request of priority 40 or more blocks the cancel, which includes one this method has
  // already placed.
  if (pendingRequest.priority >= kRapidCancelPriority || !(cancelFlags & kCancelRapid) || !(stateFlags & kStateContact) ||
      !inputTable[inputSide & 1][kEntryRapidCancel] || IsHumanControlStyle2())
    return 0;
  ConsumeButtonPresses();
  Force(IsAirborne() ? script_name::CmnActJumpDown : script_name::CmnActStand);
  // Flag and priority are written after Force, so that they mark the request it leaves pending.
  pendingRequest.flags |= kRequestRapidCancel;
  pendingRequest.priority = kRapidCancelPriority;
  landingRecoveryPending = landingRecovery = 0;
  Command7000(KS_Name32("spsys_r_cancel"));
  Command7002(KS_Name32("ns032"));
  Cockpit_ShowInfoMessage(static_cast<uint32_t>(player), "Rapid");
  Command4004(KS_Name32("cmn_tekitou_r"), 0xFFFF);
  return 1;
}

int32_t OBJ_CCharBase::CheckBurst() {
  if (IsHumanControlStyle2() || !CanBurst(1)) return 0;
  const bool damaged = (stateFlags & kStateDamage) != 0;
  bool cpu = false;
  if (IsCPU() && GetHealthRatio() <= kLowHealthRatio && damaged) {
    const float f = GetCPULevelRatio(player);
    const uint32_t r = VX_Random::Next(kBattleGenerator) % 1000;
    const OBJ_CBase* other = opponent.Get();
    // The chance rises with the fourth power of the ratio: 1 gives a limit of 5, so draws 0 to 5
    // pass, 6 in 1000; 2 gives 80, so 81 in 1000.
    cpu = static_cast<float>(r) <= 5.0f * f * f * f && other && GetDistanceToObject(other) <= kCpuBurstReach;
  }
  const bool buttons = IsButtonAPressed(kButtonWindow) && IsButtonBPressed(kButtonWindow) &&
                       IsButtonCPressed(kButtonWindow) && IsButtonDPressed(kButtonWindow);
  // The computer's chance is drawn only in damage, so it does not lead to a burst from neutral.
  if (!buttons && !(IsCPU() && cpu)) return 0;
  // Outside damage, a burst needs either the cancel permission or a fresh dash input.
  if (!damaged && !(cancelFlags & kCancelBurstFromNeutral) && !IsFreshDashInput(2)) return 0;
  if (RequestAction(IsAirborne() ? script_name::CmnActAirBurstBegin : script_name::CmnActBurstBegin,
                    kRequestIfNonePending, 0, -1))
    pendingRequest.flags |= kRequestBurst;
  // A gauge of 7500 gives level 1; the full 10000 gives 2.
  barrierLevel = barrierGauge >= 10000 ? 2 : barrierGauge >= 5000 ? 1 : 0;
  // Kind 0 is a burst under pressure; otherwise leftover hit stun gives 1 and none gives 2.
  if (damaged || (statusFlags & kStatusGuardBreak) || (charStateFlags & kPostureRecovering))
    burstKind = 0;
  else
    burstKind = hitStunFrames < 1 ? 2 : 1;
  return 1;
}

// The burst on the ground and in the air (begin, loop, end), the entry pose and the
// round-win, match-win and lose poses.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

using common_action::kEventFrame;
using common_action::kEventLanded;

namespace {

// Runs a fighter's burst, entry pose and round-end poses as event handlers. The begin and loop
// stages set up on kEventActionBegun, then compare actionFrame on kEventFrame and request the next
// action by name, so a burst passes from begin to loop to end. Ground and air share BurstBegin and
// BurstLoop, where the air flag just picks the follow-up, while the two ends differ. burstKind,
// read in both stages, selects timing and effects.
constexpr uint32_t kEventHeat = 40;
constexpr int32_t kAbyssStrongBurst = 24;
constexpr int32_t kPrimer = 10000;
constexpr uint32_t kLastCreated = 1;  // object selector of the object just created

}  // namespace

void OBJ_CCharBase::BurstBegin(uint32_t event, bool air) {
  if (event == kEventActionBegun) {
    stateFlags |= 0x80000000u;
    ChangeBurstStock(-1);
    Command22007(1);
    NoteBurst();
    StopMovement(1);
    Command1035(0);
    Command23014();
    Command23001(0, 0);
    if (burstKind == 2) {
      Command4004(KS_Name32("BurstLv2First"), 0xFFFF);
      glowOrange = 16;
      flashYellow = 8;
      Command22026(0);
    } else {
      Command4004(KS_Name32("BurstLv1First"), 0xFFFF);
      glowGreen = 16;
      flashGreen = 8;
      // Halves the primers but leaves a single one alone. Without the switch the half is rounded
      // up (5 becomes 3), with it down (5 becomes 2).
      int32_t count = guardPrimerCount;
      if (!IsRuleSwitch717())
        count -= count / 2;
      else if (count > 1)
        count /= 2;
      guardPrimerCount = count;
      // The gauge may not exceed what the remaining primers hold: with 3 left, 42000 drops to
      // 30000 while 12000 stays. A negative gauge becomes 0.
      const int64_t cap = int64_t(count) * kPrimer;
      int64_t primer = guardPrimer < cap ? guardPrimer : cap;
      guardPrimer = static_cast<int32_t>(primer < 0 ? 0 : primer);
    }
    Command7011(71);
  } else if (event == kEventFrame && actionFrame >= (burstKind == 2 ? 18u : 15u)) {
    Request(air ? script_name::CmnActAirBurstLoop : script_name::CmnActBurstLoop);
  }
}

void OBJ_CCharBase::BurstLoop(uint32_t event, bool air) {
  if (event == kEventActionBegun) {
    StopMovement(1);
    Command1035(0);
    Command23014();
    Command23001(0, 0);
    Command22007(1);
    stateFlags |= 0x2000000;
    Command7000(KS_Name32("spsys_b_burst"));
    Command4004(KS_Name32("BurstObj"), 0xFFFF);
    if (burstKind == 2) {
      // kLastCreated refers to the object made just above, so creating another in between would
      // redirect this call.
      Command21007(kLastCreated, 32);
      Command22026(0);
    } else {
      // The mode test comes first, so the abyss state is not read in other modes.
      const bool strong =
          GAME_GetGameWork().GameMode == kModeAbyss && GetAbyssState()->IsItemActive(player, kAbyssStrongBurst, 1);
      Command21007(kLastCreated, strong ? 32 : 31);
    }
  } else if (event == kEventHeat) {
    AddHeatGauge(2500, 0);
  } else if (event == kEventFrame) {
    if (burstKind == 2 && actionFrame == 11) Command22007(0);
    if (actionFrame >= (burstKind == 2 ? 32u : 35u))
      Request(air ? script_name::CmnActAirBurstEnd : script_name::CmnActBurstEnd);
  }
}

void OBJ_CCharBase::ActBurstBegin(uint32_t event) { BurstBegin(event, false); }
void OBJ_CCharBase::ActAirBurstBegin(uint32_t event) { BurstBegin(event, true); }
void OBJ_CCharBase::ActBurstLoop(uint32_t event) { BurstLoop(event, false); }
void OBJ_CCharBase::ActAirBurstLoop(uint32_t event) { BurstLoop(event, true); }

void OBJ_CCharBase::ActBurstEnd(uint32_t event) {
  if (event == kEventFrame && actionFrame >= 7) Request(script_name::NEUTRAL);
}

void OBJ_CCharBase::ActAirBurstEnd(uint32_t event) {
  // No frame exit here: the air burst returns to neutral by landing, unlike the ground end's 7
  // frames.
  if (event != kEventActionBegun) return;
  Command1043();
  OnEvent(kEventLanded, script_name::NEUTRAL);
}

void OBJ_CCharBase::ActEntry(uint32_t event) {
  if (event == kEventActionBegun) {
    Command17009();
    Command2042(static_cast<uint32_t>(player * 120 + 4));
  } else if (event == kEventFrame) {
    if (userWord > 0) Command2043(static_cast<uint32_t>(-1));
    // Tested after Command2043, so a countdown reaching 0 takes effect in the same frame.
    if (userWord == 0) charStateFlags &= ~kPostureEntryA;
  }
}

void OBJ_CCharBase::RoundEndPose(uint32_t event) {
  if (event == kEventActionBegun) Command17009();
}

void OBJ_CCharBase::ActRoundWin(uint32_t event) { RoundEndPose(event); }
void OBJ_CCharBase::ActMatchWin(uint32_t event) { RoundEndPose(event); }
void OBJ_CCharBase::ActLose(uint32_t event) { RoundEndPose(event); }

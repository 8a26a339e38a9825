// The doll companion of one fighter: it follows the fighter on the ground and through the
// air, shares the fighter's damage and runs on the fighter's first counter record as its
// energy. One routine per phase of its script (following, attacking, recovering); each acts
// through action requests of priority 100 unless stated, and changes values through
// command 41, so a routine step and a script step have the same effect.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/training_mode_info.h"

using namespace ks_cmd_math;

namespace {

constexpr uint32_t kBuiltIn = 1;  // operand kind of a built-in value
constexpr int32_t kEnergy = 27;   // the fighter's first counter record
constexpr int32_t kNoReaction = 48;
constexpr int32_t kEndOnDollMove = 49;
constexpr int32_t kFollowDistance = 55;
constexpr int32_t kDamageLevel = 56;
constexpr int32_t kOvrixDrain = 57;
constexpr int32_t kPriority = 100;
constexpr int32_t kHitPriority = 300;
constexpr int kEventIdling = 3, kEventDamaged = 14, kEventFighterHit = 43;

// A fighter lower than this counts as standing on the ground while the doll is in a ground action,
// so a small hop does not make the doll jump.
constexpr int32_t kGroundedBelow = 150000;
constexpr int32_t kLandingBelow = 10000;
constexpr int32_t kStep = 30000;
constexpr int32_t kStageHalf = 1920000;
constexpr float kLegHeight = 180000.0f;
constexpr uint32_t kLockedOut = 0x8;  // statusFlags
constexpr int32_t kHeavyAttack = 3;   // received attack word 0 from which the side rule applies
constexpr uint32_t kOverheatStat = 50;
constexpr uint32_t kOverheatSaveByte = 928424;

bool In(const OBJ_CBase& o, const char* name) { return o.actionName == KS_Name32(name); }
void RequestOvrixAction(OBJ_CBase& o, const char* name, int32_t priority = kPriority) {
  o.Command24(KS_Name32(name), static_cast<uint32_t>(priority));
}

int32_t Clamp(int64_t v) { return static_cast<int32_t>(v > kStep ? kStep : v < -kStep ? -kStep : v); }

// The fighter's move whose action runs now and the move it has requested next.
bool MakesDollMove(const OBJ_CCharBase& f) {
  // The index has to be non-negative, below the table's count and below the array's capacity
  // before it reaches the records. strstr then matches the marker anywhere in the name, not just
  // at its start.
  for (int32_t index : {f.lastRequest.extra, f.pendingRequest.extra})
    if (index >= 0 && index < f.skillTable.skillCount && index < OBJ_CCharBase::SkillTable::kRecords &&
        std::strstr(f.skillTable.records[index].name.c_str(), "Act_OV_"))
      return true;
  return false;
}

bool SideActive(const OBJ_CBase& self) { return GAME_GetGameWork().IsSideActive(self.player) != 0; }

void RecordOverheat(const OBJ_CBase& self) {
  if (!GAME_GetGameWork().IsSideEligible(self.player, 1, 1) || IsTrainingMode()) return;
  CSaveDataManager::GetInstance()->AddAchievementProgress(kOverheatStat, 1, 1);
  if (uint8_t* word = CSaveDataManager::GetSaveData()->At(kOverheatSaveByte, 4)) {
    const uint32_t one = 1;
    std::memcpy(word, &one, 4);
  }
}

bool AtStageEdge(const OBJ_CBase& self) {
  // The push width times 500 is half the width in thousandths: a width of 200 gives 100000, so the
  // edge is reached at x = 1820000 or -1820000.
  const int64_t x = self.GetWorldPosX(), half = int64_t(self.GetPushWidth()) * 500;
  return x + half >= kStageHalf || x - half <= -kStageHalf;
}

bool InAny(const OBJ_CBase& o, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (In(o, name)) return true;
  return false;
}

// The air pose for this frame's movement (mx forward, my up).
const char* AirPose(int64_t mx, int64_t my) {
  // A zero mx has to be handled before the division. The quotient is the descent per 1000 of
  // forward movement: mx 2000 and my -4000 give 2000, above 1500, hence the downward pose; my
  // -2000 gives 1000 and keeps the forward one.
  if (mx >= 0) {
    if (my >= 0) return "OVAct_AirF";
    if (mx == 0) return "OVAct_AirD";
    return -1000 * my / mx > 1500 ? "OVAct_AirD" : "OVAct_AirF";
  }
  // Backward drift smaller than 3000 still shows the forward pose. In the next test mx and my are
  // both negative, so their quotient needs no sign change.
  if (my >= 0) return mx > -3000 ? "OVAct_AirF" : "OVAct_AirB";
  if (1000 * my / mx > 1500) return "OVAct_AirD";
  return mx > -3000 ? "OVAct_AirF" : "OVAct_AirB";
}

void FollowOnGround(OBJ_CBase& self, int32_t ty, int64_t mx) {
  if (ty > 0) {
    RequestOvrixAction(self, "OVAct_Jump");
    return;
  }
  const bool blocked = AtStageEdge(self);
  if (In(self, "OVAct_Follow")) {
    // Starting needs more than 5000 of movement but stopping less than 3000, so at 4000 a standing
    // doll stays in its stance and a walking one keeps walking instead of flickering between the
    // two.
    if (mx > 5000)
      RequestOvrixAction(self, "OVAct_FMove");
    else if (mx < -5000 && !blocked)
      RequestOvrixAction(self, "OVAct_BMove");
  } else if (In(self, "OVAct_FMove")) {
    if (mx < 3000) RequestOvrixAction(self, "OVAct_FMoveEnd");
  } else if (In(self, "OVAct_BMove")) {
    if (mx > -3000 || blocked) RequestOvrixAction(self, "OVAct_BMoveEnd");
  }
}

void FollowInAir(OBJ_CBase& self, int32_t ty, int64_t mx, int64_t my) {
  // Each frame closes 5 percent of the height in whole numbers, so the last 19 units would never
  // vanish (19 * 5 / 100 is 0); landing starts below 10000 and does not wait for 0.
  if (ty == 0 && self.GetWorldPosY() < kLandingBelow) {
    RequestOvrixAction(self, "OVAct_Landing");
    return;
  }
  const char* pose = AirPose(mx, my);
  if (In(self, "OVAct_AirRelay")) {
    RequestOvrixAction(self, pose);
  } else if (!In(self, pose)) {
    // A pose is left through an end action; the new pose is requested only from OVAct_AirRelay. An
    // action that is neither the forward nor the backward pose gets the downward end.
    RequestOvrixAction(self, In(self, "OVAct_AirF") ? "OVAct_AirFEnd" : In(self, "OVAct_AirB") ? "OVAct_AirBEnd" : "OVAct_AirDEnd");
  }
}

// 2 in stun, locked out or rejecting a lock, 1 in hit-stun frames, else 0.
int32_t OvrixOwnerDamageState(const OBJ_CCharBase& f) {
  if ((f.stateFlags & OBJ_CBase::kStateHitReaction) || (f.statusFlags & kLockedOut) ||
      f.actionName == KS_Name32("CmnActLockReject") || f.actionName == KS_Name32("CmnActAirLockReject"))
    return 2;
  return f.hitStunFrames > 0 ? 1 : 0;
}

}  // namespace

void OvrixFollow(OBJ_CBase& self, int) {
  OBJ_CCharBase* f = AsFighter(self.owner.Get());
  if (f && f->IsHealthDepleted()) RequestOvrixAction(self, "OVAct_DamageDelete");
  // Energy drains only in the fight phase, and before the test below, so the frame that uses it up
  // can already request the overheat.
  if (BATTLE_CObjectManager::GetInstance()->sequence.phase == BATTLE_CSequence::kFight)
    self.Command49(0, {kBuiltIn, kEnergy}, {0, Wrap(-int64_t(PrivateValue(self, kOvrixDrain)))});
  if (PrivateValue(self, kEnergy) <= 0) {
    if (f && MakesDollMove(*f)) {
      // A doll move under way or requested next holds the energy at 1, which puts off the
      // overheat.
      SetPrivateValue(self, kEnergy, 1);
    } else {
      RequestOvrixAction(self, "OVAct_OverHeat");
      RecordOverheat(self);
      return;
    }
  }
  // The doll has no move of its own without its fighter.
  if (!f) return;
  const int32_t d = OvrixOwnerDamageState(*f);
  const bool heavyHit = f->receivedAttack.words[0] >= kHeavyAttack && (f->stateFlags & OBJ_CBase::kStateHitReaction);
  // With the side active, only a hit reaction to an attack of word 3 or more interrupts following;
  // otherwise state 2 does. Hit-stun frames alone (state 1) do not, unlike in OvrixAttack.
  if (SideActive(self) ? heavyHit : d >= 2) {
    SetPrivateValue(self, kDamageLevel, d);
    RequestOvrixAction(self, "OVAct_OndrechtDamage");
    return;
  }
  // Whatever is not listed counts as airborne, OVAct_Jump and OVAct_SwitchFollow included. A new
  // ground action has to be added here or it gets the air handling.
  const bool ground = InAny(self, {"OVAct_Follow", "OVAct_FMove", "OVAct_FMoveEnd", "OVAct_BMove", "OVAct_BMoveEnd",
                                   "OVAct_Turn", "OVAct_Landing"});

  const int32_t tx = f->GetWorldPosX();
  int32_t ty = f->GetWorldPosY();
  if (ground && ty < kGroundedBelow) ty = 0;
  const int64_t s = f->facing == 0 ? 1 : -1;
  const int32_t x0 = self.GetWorldPosX(), y0 = self.GetWorldPosY();
  // The target is offset from the fighter along its facing by the follow distance. A gap of 100000
  // moves the doll 8000; one of 500000 would give 40000 and is cut to 30000.
  self.Command1003(Word(Clamp((int64_t(tx) + s * PrivateValue(self, kFollowDistance) - x0) * 8 / 100)));
  self.Command1007(Word(Clamp((int64_t(ty) - y0) * 5 / 100)));
  // Measured from the positions after the two moves, so it must stay below them; the facing sign
  // makes forward positive whichever way the doll looks.
  const int64_t mx = (int64_t(self.GetWorldPosX()) - x0) * self.GetFacingSign();
  const int64_t my = int64_t(self.GetWorldPosY()) - y0;
  const OBJ_CBase* opp = f->opponent.Get();
  const uint32_t wantLeft = opp && opp->GetWorldPosX() < self.GetWorldPosX() ? 1 : 0;

  if (In(self, "OVAct_SwitchFollow")) {
    RequestOvrixAction(self, "OVAct_Follow");
    return;
  }
  if (ground) {
    if (self.facing != wantLeft) {
      RequestOvrixAction(self, "OVAct_Turn");
      return;
    }
    // These actions are left to finish. The facing test comes first, so a turn can still cut into
    // an ending walk or a landing.
    if (InAny(self, {"OVAct_Turn", "OVAct_FMoveEnd", "OVAct_BMoveEnd", "OVAct_Landing"})) return;
    FollowOnGround(self, ty, mx);
    return;
  }
  if (self.facing != wantLeft) {
    RequestOvrixAction(self, "OVAct_AirTurn");
    return;
  }
  if (InAny(self, {"OVAct_AirTurn", "OVAct_AirFEnd", "OVAct_AirBEnd", "OVAct_AirDEnd", "OVAct_Jump"})) return;
  FollowInAir(self, ty, mx, my);
}

void OvrixAttack(OBJ_CBase& self, int eventId) {
  OBJ_CCharBase* f = AsFighter(self.owner.Get());
  // The value 1 shuts off the reactions to damage, to the fighter being hit and to its stun, but
  // not the switch back to following below.
  const bool reacts = PrivateValue(self, kNoReaction) != 1;
  if (eventId == kEventDamaged) {
    if (!reacts) return;
    SetPrivateValue(self, kDamageLevel, 2);
    // An unordered height counts as below.
    RequestOvrixAction(self, !(self.contactPointY >= kLegHeight) ? "OVAct_DamageLeg" : "OVAct_DamageBody", kHitPriority);
  } else if (eventId == kEventFighterHit) {
    if (!reacts) return;
    SetPrivateValue(self, kDamageLevel, 2);
    RequestOvrixAction(self, "OVAct_OndrechtDamage");
  } else if (eventId == kEventIdling) {
    if (PrivateValue(self, kEndOnDollMove) == 1 && f && MakesDollMove(*f)) {
      RequestOvrixAction(self, "OVAct_SwitchFollow");
      return;
    }
    if (!reacts || !f) return;
    const int32_t d = OvrixOwnerDamageState(*f);
    if (d < 1) return;
    SetPrivateValue(self, kDamageLevel, d);
    RequestOvrixAction(self, "OVAct_OndrechtDamage");
  }
}

void OvrixDamage(OBJ_CBase& self, int eventId) {
  if (eventId != kEventIdling) return;
  OBJ_CCharBase* f = AsFighter(self.owner.Get());
  const int32_t state = f ? OvrixOwnerDamageState(*f) : 0;
  // The level only rises here: 1 becomes 2 when the fighter's state worsens, and 2 stays 2 after
  // the fighter has recovered.
  if (PrivateValue(self, kDamageLevel) < state) SetPrivateValue(self, kDamageLevel, state);
  if (!In(self, "OVAct_DamageEnd")) return;
  // Empty energy outranks the damage level. Level 2 then leads to OVAct_DamageDelete, except with
  // the side active, where the fighter's received attack word must also exceed 2; without a
  // fighter the doll goes back to following in that case.
  if (PrivateValue(self, kEnergy) <= 0) {
    RequestOvrixAction(self, "OVAct_OverHeat");
    RecordOverheat(self);
  } else if (PrivateValue(self, kDamageLevel) >= 2 && (!SideActive(self) || (f && f->receivedAttack.words[0] > 2))) {
    RequestOvrixAction(self, "OVAct_DamageDelete");
  } else {
    RequestOvrixAction(self, "OVAct_SwitchFollow");
  }
}

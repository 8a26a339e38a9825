// The computer player: its behaviour values for the round from the CPU level, and the
// per-frame choice of a move, weighed from each usable move's computer-player data and
// the situation and drawn at random by weight. Weights are single-precision floats
// truncated when stored; every draw is from the battle generator.
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_BattleRandom.h"
#include "Scene/Battle/Object/obj_Geometry.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_cpu_level.h"
#include "engine/core/det_math.h"
#include "engine/core/random.h"
#include "game/framework/shared_services.h"

namespace {

constexpr int32_t kPerMille = 1000;
constexpr float kPerMilleF = 1000.0f;
// Distances are clamped to this value, which is also the far end of the near-to-far blend in
// WeighCPUMove, so that blend never runs past its far weight.
constexpr int32_t kDistanceCap = 2400000;
constexpr int32_t kFarDistance = 899999;
constexpr int32_t kComboWindow = 40;      // frames after a combo in which staying neutral is favoured
constexpr int32_t kFreeMoveHold = 60;     // frames a chosen attack holds back its own next choice
constexpr int32_t kDebugMoveParam = 84;   // 84 for player 0, 85 for player 1
constexpr int32_t kRateStart = 1000;

enum Kind : int32_t {
  kNormal = 1, kSpecial = 2, kNeutral = 3, kForwardWalk = 4, kBackWalk = 5, kForwardDash = 6,
  kBackDash = 7, kForwardJump = 8, kBackJump = 9, kHighBackJump = 12, kHighJumpLast = 13,
  kForwardAirDash = 14, kBackAirDash = 15,
};

bool IsAttackKind(int32_t kind) { return kind == kNormal || kind == kSpecial; }
// These kinds gain weight with the level in WeighCPUMove and half as much again beyond
// kFarDistance, where backward kinds are refused.
bool IsForwardKind(int32_t kind) { return kind == kForwardWalk || kind == kForwardDash || kind == kForwardAirDash; }
bool IsJumpKind(int32_t kind) { return kind >= kForwardJump && kind <= kHighJumpLast; }
bool IsBackwardKind(int32_t kind) {
  return kind == kBackWalk || kind == kBackDash || kind == kBackJump || kind == kHighBackJump || kind == kBackAirDash;
}

float PerMille(int32_t v) { return static_cast<float>(v) / kPerMilleF; }

// A factor blended by the level: 1 at level 0, the full factor at level 100.
float Blend(int32_t factor, float r) { return (PerMille(factor) - 1.0f) * r + 1.0f; }

// The factor of a ramp {low, high, factor at low, factor at high} at v, in per mille; 1000
// for a ramp that is off (both factors 1000, or no span).
float RampFactor(const int32_t* ramp, int32_t v) {
  // Interpolates linearly between the two ends. With {200, 600, 500, 1500} and v = 300, t is 0.25
  // and the factor 750. The subtractions are made in 64 bits so that extreme bounds cannot
  // overflow.
  const int32_t lo = ramp[0], hi = ramp[1], fLo = ramp[2], fHi = ramp[3];
  if ((fLo == kPerMille && fHi == kPerMille) || hi <= lo) return kPerMilleF;
  if (v <= lo) return static_cast<float>(fLo);
  if (v >= hi) return static_cast<float>(fHi);
  const float t = static_cast<float>(int64_t(v) - lo) / static_cast<float>(int64_t(hi) - lo);
  return static_cast<float>(fLo) + static_cast<float>(int64_t(fHi) - fLo) * t;
}

// low + (draw mod (high - low)); low itself, without a draw, when the range is empty.
int32_t DrawIn(int32_t low, int32_t high) {
  // The high end is exclusive: 10 and 13 give 10, 11 or 12. An empty range leaves the battle
  // generator untouched, so the data of a move decides how many draws it uses.
  if (high <= low) return low;
  const int64_t span = int64_t(high) - low;
  return static_cast<int32_t>(low + int64_t(VX_Random::Next(kBattleGenerator) % uint64_t(span)));
}

// Truncated, at least 1.
int32_t StoredWeight(float w) {
  // The floor of 1 keeps a move whose factors came to 0 choosable. Only a negative result from
  // WeighCPUMove rules a move out.
  const int32_t v = VX_FloatToInt(w);
  return v < 1 ? 1 : v;
}

}  // namespace

OBJ_CCharBase::CPUSituation::Place OBJ_CCharBase::CPUSituation::PlaceOf(const OBJ_CBase* o) {
  return Place{o->GetWorldPosX(), o->GetCenterPosY(), o->GetRootFacing() == 1};
}

void OBJ_CCharBase::CPUSituation::Measure(const OBJ_CBase* self) {
  // The opponent must be set before this call. The capped distance is kept so that moves measured
  // from the fighter itself need not compute it again.
  own = PlaceOf(self);
  opponentX = opponent->GetWorldPosX();
  opponentY = opponent->GetCenterPosY();
  const int32_t d = Distance1000(own.x, own.y, opponentX, opponentY);
  ownDistance = d > kDistanceCap ? kDistanceCap : d;
}

void OBJ_CCharBase::InitCPUParams() {
  CPUParams& c = cpuParams;
  // The jump and back factors are saved across the reset because assigning a fresh CPUParams would
  // wipe them along with everything else.
  const int32_t jump = c.cpuJumpFactor, back = c.cpuBackFactor;
  c = CPUParams();
  c.cpuJumpFactor = jump;
  c.cpuBackFactor = back;
  c.macroSkill = -1;
  for (int k = 0; k < CPUParams::kRates; ++k) c.rateTargets[k] = c.rateBands[k] = *c.Rate(k) = kRateStart;
  c.cpuTechRate = kRateStart;
}

void OBJ_CCharBase::SetupCPUParams() {
  InitCPUParams();
  CPUParams& c = cpuParams;
  // Targets and bands follow the level ratio. At r = 0.5 the guard rate aims at 500 with a band of
  // 200, guard mistakes at 700 with 600, and instant guard at 25 with no band.
  const float r = GetCPULevelRatio(player);
  const auto T = [](float v) { return VX_FloatToInt(v); };
  c.rateTargets[CPUParams::kGuard] = T(800.0f * r + 100.0f);
  c.rateTargets[CPUParams::kGuardMistake] = T(400.0f * r + 500.0f);
  c.rateTargets[CPUParams::kInstantGuard] = T(100.0f * r * r);
  c.rateTargets[CPUParams::kBarrier] = 300;
  c.rateBands[CPUParams::kGuard] = T(200.0f * r + 100.0f);
  c.rateBands[CPUParams::kGuardMistake] = T(1000.0f - 800.0f * r);
  c.rateBands[CPUParams::kInstantGuard] = 0;
  c.rateBands[CPUParams::kBarrier] = T(100.0f * r + 100.0f);
  // Each rate starts on its target, and DriftCPURates then pulls it back there after changes.
  for (int k = 0; k < CPUParams::kRates; ++k) *c.Rate(k) = c.rateTargets[k];
  c.cpuBarrierStep = T(1000.0f * r);
  c.cpuTechRate = T(600.0f * r + 250.0f);
}

float OBJ_CCharBase::WeighCPUMove(int32_t i, const CPUSituation& s) {
  // Multiplies the move's base weight by one factor per condition. A return of -1 means the move
  // is no candidate, which differs from a weight of 0, later stored as 1.
  SkillRecord& m = skillTable.records[i];
  const CPUParams& c = cpuParams;
  const float r = s.r;
  float w;
  // Base weight: a free move waits for the think window; a cancel takes its own weight.
  if (s.check != 3) {
    if (c.cpuActionFrames <= c.cpuThinkUntil) return -1.0f;
    const float free = static_cast<float>(m.cpuWeightFree);
    // With a free weight of 1000 and r = 0.5, a normal starts at 1500, a special at 1000 and any
    // other kind at 500.
    w = m.kind == kNormal ? free * (1.0f + r) : m.kind == kSpecial ? free : free * (1.0f - r);
  } else {
    w = static_cast<float>(m.cpuWeightCancel);
  }
  if (m.cpuNameFactorOn > 0) w *= PerMille(m.cpuNameFactor);
  w *= RampFactor(m.cpuLevelRamp, VX_FloatToInt(kPerMilleF * r)) / kPerMilleF;
  w *= RampFactor(m.cpuGaugeRamp, static_cast<int32_t>(int64_t(heatGauge) * kPerMille / GetRatioScale())) / kPerMilleF;
  // Entry 0 is the counter record to read, with 0 meaning off, and the ramp itself starts at entry
  // 1. An index out of range or a maximum of 0 reads the ramp at 0.
  if (m.cpuExtraRamp[0] > 0) {
    const int32_t n = m.cpuExtraRamp[0];
    int32_t v = 0;
    if (n < kCounterRecords && counterRecords[n].maximum != 0)
      v = static_cast<int32_t>(int64_t(counterRecords[n].value) * kPerMille / counterRecords[n].maximum);
    w *= RampFactor(m.cpuExtraRamp + 1, v) / kPerMilleF;
  }
  // Guard-state curves.
  const float r2 = r * r;
  // The flags are tested in order, so a move with the stand flag ignores the other two. The square
  // keeps the effect small at low levels: the favoured guard state gives 2 at r = 0.5 and 5 at r =
  // 1.
  if (m.flags & skill_flags::kFlagCPUVsStand) {
    if (s.guard == 3) w *= 1.0f - 0.5f * r2;
    if (s.guard == 2) w *= 1.0f + 4.0f * r2;
  } else if (m.flags & skill_flags::kFlagCPUVsCrouch) {
    if (s.guard == 3) w *= 1.0f + 4.0f * r2;
    if (s.guard == 2) w *= 1.0f - 0.5f * r2;
  } else if ((m.flags & skill_flags::kFlagCPUVsGuard) && s.guard >= 1 && s.guard <= 3) {
    w *= 1.0f + r2;
  }
  // Follow-ups of the move being performed.
  const int32_t current = lastRequest.extra;
  // The index comes from the last request and may name no record, so it is checked before the
  // table is read.
  if (current >= 0 && current < SkillTable::kRecords) {
    const SkillRecord& performing = skillTable.records[current];
    for (int32_t k = 0; k < performing.followCount && k < SkillRecord::kFollows; ++k)
      if (performing.followNames[k] == m.name) w *= PerMille(performing.followWeights[k]);
  }
  // Position against the reference object (the fighter's own is read once a frame).
  OBJ_CBase* ref = this;
  // If the control object does not exist, the fighter itself stays the reference.
  if (m.cpuDistanceObject != -1)
    if (OBJ_CBase* o = GetControlObject(static_cast<uint32_t>(m.cpuDistanceObject))) ref = o;
  const CPUSituation::Place at = ref == this ? s.own : CPUSituation::PlaceOf(ref);
  const int64_t rawDx = int64_t(s.opponentX) - at.x;
  // Mirrored by facing so that positive means in front. Facing left at 5000 with the opponent at
  // 2000, rawDx is -3000 and dx is 3000.
  const int64_t dx = at.left ? -rawDx : rawDx;
  const int64_t dy = int64_t(s.opponentY) - at.y;
  if (m.flags & skill_flags::kFlagDistanceBox) {
    // The first four entries are inclusive bounds, left-right then down-up in dx and dy; entry 4
    // is the factor inside the box and entry 5 the one outside.
    const int32_t* b = m.cpuBox;
    const bool inside = b[0] <= dx && dx <= b[1] && b[2] <= dy && dy <= b[3];
    w *= PerMille(inside ? b[4] : b[5]);
  }
  int32_t d = s.ownDistance;
  // The distance is measured again only when the reference point moves away from the fighter's own
  // position. The x offset points forward, so it is negated when facing left.
  if (ref != this || m.cpuDistOffsetX != 0 || m.cpuDistOffsetY != 0) {
    const int64_t px = int64_t(at.x) + (at.left ? -int64_t(m.cpuDistOffsetX) : int64_t(m.cpuDistOffsetX));
    const int64_t py = int64_t(at.y) + m.cpuDistOffsetY;
    d = Distance1000(static_cast<int32_t>(px), static_cast<int32_t>(py), s.opponentX, s.opponentY);
    if (d > kDistanceCap) d = kDistanceCap;
  }
  if (m.cpuWeightNear != kPerMille || m.cpuWeightFar != kPerMille) {
    // For d = 600000, near 1500 and far 500, t is 0.25 and the factor 1.25.
    const float t = static_cast<float>(d) / static_cast<float>(kDistanceCap);
    w *= (static_cast<float>(m.cpuWeightNear) * (1.0f - t) + static_cast<float>(m.cpuWeightFar) * t) / kPerMilleF;
  }
  if (m.cpuWeightAir != kPerMille && s.opponent->IsAirborne()) w *= PerMille(m.cpuWeightAir);
  // By kind.
  if (m.kind == kNeutral) {
    // The factor falls from 10 at r = 0 to 0.5 at r = 1, so weak levels idle more.
    w *= (1.0f - r) * 9.5f + 0.5f;
    // This replaces the weight, dropping all factors applied so far, on combo frames 1 to 39.
    if (comboFrames >= 1 && comboFrames < kComboWindow) w = static_cast<float>(m.cpuWeightCancel) * 3.0f;
  } else if (!s.fightPhase) {
    // Outside the fight phase only neutral moves remain candidates.
    return -1.0f;
  }
  if (IsForwardKind(m.kind)) {
    if (d > kFarDistance) w *= 1.5f;
    w *= 0.8f * r;
  }
  if (IsJumpKind(m.kind)) {
    if (c.cpuJumpFactor != kPerMille) w *= Blend(c.cpuJumpFactor, r);
    // The opponent's current move, looked up in the opponent's own table, says how much jumping
    // against it is worth.
    const int32_t theirs = s.opponent->lastRequest.extra;
    if (theirs >= 0 && theirs < SkillTable::kRecords) {
      const int32_t vsJump = s.opponent->skillTable.records[theirs].cpuWeightVsJump;
      if (vsJump != kPerMille) w *= PerMille(vsJump);
    }
    w *= 0.5f * r;
  }
  if (IsBackwardKind(m.kind)) {
    // Applied in full at every level, unlike the jump factor, which is blended by r.
    if (c.cpuBackFactor != kPerMille) w *= PerMille(c.cpuBackFactor);
    if (negativeState.negativeLevel < 3000) w *= 0.25f;
    // Far from the opponent a backward move is no candidate at all: a weight of 0 would
    // still be raised to 1 and stay choosable.
    if (d > kFarDistance) return -1.0f;
  }
  if (IsAttackKind(m.kind)) w *= 0.5f * r + 0.5f;
  // The attacking flag refers to the opponent's remaining hits, not to this fighter. The doubling
  // for other kinds applies only when the move's factor here is not 1000.
  if (s.attacking && m.cpuWeightOwnAttack != kPerMille) {
    w *= Blend(m.cpuWeightOwnAttack, r);
    if (!IsAttackKind(m.kind)) w *= 2.0f;
  }
  if (s.oppTimer > 0 && m.cpuWeightOppState1 != kPerMille) w *= Blend(m.cpuWeightOppState1, r);
  if (s.oppStun > 0 && m.cpuWeightOppState2 != kPerMille) w *= Blend(m.cpuWeightOppState2, r);
  return w;
}

int32_t OBJ_CCharBase::PickCPUMove(float r) {
  // Works in two passes: the first weighs the usable moves and finds the best weight, the second
  // rescales them against it and sums them for the draw. Returns -1 when nothing can be chosen.
  OBJ_CCharBase* opp = GetOpponentFighter();
  if (!opp) return -1;
  CPUSituation s;
  s.r = r;
  s.opponent = opp;
  s.guard = opp->GetGuardState();
  s.attacking = opp->GetRemainingHits() > 0;
  // The timer and stun are read only when the opponent has no hits left, so the last two factors
  // of WeighCPUMove answer an opponent who is not attacking.
  if (!s.attacking) {
    s.oppTimer = opp->workTimers[1];
    s.oppStun = opp->hitStunFrames;
  }
  s.fightPhase = BATTLE_CObjectManager::GetInstance()->sequence.phase == BATTLE_CSequence::kFight;
  s.Measure(this);

  int32_t candidates[SkillTable::kRecords];
  int32_t count = 0, best = 0;
  // Clamped to the table size, which also keeps the candidates array from overflowing.
  const int32_t records = skillTable.skillCount < SkillTable::kRecords ? skillTable.skillCount : SkillTable::kRecords;
  for (int32_t i = 0; i < records; ++i) {
    SkillRecord& m = skillTable.records[i];
    // These timers count down only on frames when a choice is attempted, and before the usability
    // check, so a hold of 60 blocks 59 attempts and frees the move on the 60th.
    for (int32_t* t : {&m.cpuCooldown, &m.cpuHoldB, &m.cpuHoldA})
      if (*t > 0) --*t;
    s.check = CheckSkill(i, false, nullptr, nullptr);
    if (s.check == 0 || m.cpuCooldown != 0 || m.cpuHoldB != 0 || m.cpuHoldA != 0) continue;
    const float w = WeighCPUMove(i, s);
    if (w < 0.0f) continue;
    // The record's cpuWeight is working storage: the raw weight here, then the rescaled share in
    // the second pass.
    m.cpuWeight = StoredWeight(w);
    if (m.cpuWeight > best) best = m.cpuWeight;
    candidates[count++] = i;
  }
  if (count == 0) return -1;

  // Higher levels concentrate on the best moves.
  const float k = 2.0f * r - 1.0f;
  // The exponent is 0.5 at r = 0, 1 at r = 0.5 and 3 at r = 1. A move with a quarter of the best
  // weight then keeps about 500, 250 or 15 against the best move's 1000.
  const float e = k >= 0.0f ? 1.0f + 2.0f * k : 1.0f + 0.5f * k;
  int64_t sum = 0;
  for (int32_t n = 0; n < count; ++n) {
    SkillRecord& m = skillTable.records[candidates[n]];
    // The best move's own power is 1 exactly.
    if (m.cpuWeight == best) {
      m.cpuWeight = kPerMille;
    } else {
      const float ratio = static_cast<float>(m.cpuWeight) / static_cast<float>(best);
      m.cpuWeight = StoredWeight(VX_Pow(ratio, e) * kPerMilleF);
    }
    sum += m.cpuWeight;
  }
  // The best move adds 1000, so the sum cannot be 0. A draw is made even for a single candidate;
  // skipping it would shift the later draws of the battle generator.
  const int64_t pick = int64_t(VX_Random::Next(kBattleGenerator) % uint64_t(sum));
  int64_t running = 0;
  for (int32_t n = 0; n < count; ++n) {
    running += skillTable.records[candidates[n]].cpuWeight;
    if (running >= pick) return candidates[n];
  }
  // Not reached in practice, since pick is below sum and the running total ends at sum.
  return candidates[count - 1];
}

void OBJ_CCharBase::DriftCPURates() {
  CPUParams& c = cpuParams;
  for (int k = 0; k < CPUParams::kRates; ++k) {
    int32_t& rate = *c.Rate(k);
    const int32_t target = c.rateTargets[k], band = c.rateBands[k];
    // A rate outside its band jumps to the band's edge, and one inside moves by 1 per call. With
    // target 500 and band 200, 900 becomes 700, then 699. A band of 0 snaps straight to the
    // target.
    if (rate < target - band)
      rate = target - band;
    else if (rate > target + band)
      rate = target + band;
    else if (rate < target)
      ++rate;
    else if (rate > target)
      --rate;
  }
}

void OBJ_CCharBase::ChooseCPUMove() {
  CPUParams& c = cpuParams;
  const float r = GetCPULevelRatio(player);
  // Counted for every fighter, not just computer players. The think window and the timers below
  // are compared with it.
  ++c.cpuActionFrames;
  int32_t chosen = -1;
  if (IsCPU()) {
    if (c.cpuThinkDelay > 0) --c.cpuThinkDelay;
    for (int k = 0; k < CPUParams::kTimers; ++k) {
      int32_t& hold = c.cpuHoldTimers[k];
      // Holds are kept while cpuRangeLock is set, whereas presses expire by the frame count alone.
      if (hold > 0 && hold < c.cpuActionFrames && !c.cpuRangeLock) hold = 0;
      int32_t& press = c.cpuPressTimers[k];
      if (press > 0 && press < c.cpuActionFrames) press = 0;
    }
    // A new move is picked only when none is running, marked by -1, and the think delay has run
    // out. Frames without a pick let the rates drift instead.
    if (c.macroSkill == -1 && c.cpuThinkDelay == 0) chosen = PickCPUMove(r);
    if (chosen < 0) DriftCPURates();
  }
  const int32_t param = kDebugMoveParam + (player & 1);
  // The debug parameter overrides the pick, and also works for a fighter that is not computer
  // controlled.
  if (IsGlobalParamFlag16(param)) {
    const int32_t n = GetGlobalParam(param);
    if (n >= 0 && n < skillTable.skillCount) chosen = n;
  }
  if (chosen >= 0) StartCPUMove(chosen, r);
}

void OBJ_CCharBase::StartCPUMove(int32_t n, float r) {
  CPUParams& c = cpuParams;
  SkillRecord& m = skillTable.records[n];
  c.macroSkill = n;
  c.macroStep = c.macroFrame = 0;
  if (IsAttackKind(m.kind)) m.cpuHoldA = kFreeMoveHold;
  c.macroActive = (m.flags & skill_flags::kFlagNotSelected) ? 1 : 0;
  // The span is 61 at r = 0, giving a delay of 0 to 60 frames, and 1 at r = 1, giving no delay.
  // The generator is still drawn from in that case.
  const int32_t span = VX_FloatToInt((1.0f - r) * 60.0f + 1.0f + 0.5f);
  c.cpuThinkDelay = span > 0 ? static_cast<int32_t>(VX_Random::Next(kBattleGenerator) % uint32_t(span)) : 0;
  // A neutral move leaves the range lock, timers and think window as they were.
  if (m.kind != kNeutral) {
    c.cpuRangeLock = 1;
    for (int k = 0; k < CPUParams::kTimers; ++k) {
      // A low end of 0 keeps the previous hold, while the press timer is overwritten each time.
      // The order of these draws matters, because they share one generator sequence.
      if (m.cpuRangesA[k][0] != 0) c.cpuHoldTimers[k] = DrawIn(m.cpuRangesA[k][0], m.cpuRangesA[k][1]);
      c.cpuPressTimers[k] = DrawIn(m.cpuRangesB[k][0], m.cpuRangesB[k][1]);
    }
    c.cpuThinkUntil = DrawIn(m.cpuThinkMin, m.cpuThinkMax);
  }
  if (m.cpuCooldownMin > 0) m.cpuCooldown = DrawIn(m.cpuCooldownMin, m.cpuCooldownMax);
}

// Receiving an attack: the defender's resolved copy of the attacker's numbers. Unset
// words of the attack data and the hit parameters resolve from the level tables, the
// attacking fighter's constants or, for a counter hit, the counter record or the
// counter rule; then the hit side and, for a fighter, the stun bonus and the stun decay
// by the combo proration.
#include <initializer_list>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "game/framework/game_env.h"

namespace {

constexpr int32_t kUnset = AttackData::kUnset;
constexpr int kFighterKindLimit = 19;

constexpr int32_t kDamageTable[6] = {300, 300, 500, 700, 800, 1000};
constexpr int32_t kCounterStopTable[6] = {0, 0, 2, 3, 7, 10};
constexpr int32_t kHitStopTable[6] = {10, 11, 12, 13, 14, 15};
constexpr int32_t kGuardStunTable[6] = {9, 11, 13, 16, 18, 20};
constexpr int32_t kGuardBreakTable[6] = {16, 18, 20, 22, 24, 26};

// Debug parameters that replace a resolved word for every attack.
constexpr int kParamHitStop = 62, kParamGuardStun = 65, kParamGuardBreak = 66;

// A hit-parameter word: its default by level and the counter rule normal x mul / div + add.
struct HitWordRule {
  int32_t byLevel[6];
  int32_t mul, div, add;
};

constexpr HitWordRule Flat(int32_t v, int32_t mul = 1, int32_t div = 1, int32_t add = 0) {
  return {{v, v, v, v, v, v}, mul, div, add};
}

// Words 2 to 24; word 10 (air stun) has a second table under the rule-set flag and word
// 19 takes the fighter's proration constant.
constexpr HitWordRule kHitWordRules[23] = {
    {{5000, 5100, 5300, 5400, 5500, 5600}, 120, 100, 0},        // 2 air push x
    {{20000, 21000, 22000, 23000, 24000, 25000}, 1, 1, 0},      // 3 air launch y
    Flat(1600),                                                 // 4 air gravity
    Flat(30),                                                   // 5 wall-bounce rebound
    Flat(90),                                                   // 6
    {{30, 32, 34, 37, 39, 41}, 150, 100, 0},                    // 7
    {{20, 22, 24, 27, 29, 31}, 200, 100, 0},                    // 8 special-posture stun
    {{10, 12, 14, 17, 19, 21}, 120, 100, 2},                    // 9 ground stun
    {{10, 12, 14, 17, 19, 21}, 160, 100, 4},                    // 10 air stun
    Flat(0),                                                    // 11 wall-bounce count
    Flat(0),                                                    // 12
    Flat(0),                                                    // 13 wall-bounce variant
    {{8000, 11200, 15300, 19800, 30400, 39900}, 1, 1, 0},       // 14
    {{3000, 1000, 400, 200, 100, 0}, 1, 1, 0},                  // 15 combo time added
    Flat(0),                                                    // 16
    Flat(0),                                                    // 17
    Flat(100),                                                  // 18 starting proration
    Flat(80),                                                   // 19 proration per hit
    Flat(0, 100, 100),                                          // 20
    Flat(0),                                                    // 21 standing reaction kind
    Flat(1),                                                    // 22 tumble reaction kind
    Flat(0),                                                    // 23 wall-bounce edge
    Flat(-1),                                                   // 24 wall-bounce stun
};
constexpr int32_t kAirStunRuleSet[6] = {12, 14, 14, 17, 19, 21};

enum : int { kWordSpecialStun = 8, kWordGroundStun = 9, kWordAirStun = 10, kWordProration = 19, kWord20 = 20,
             kWordBounceStun = 24 };

// Stun decay by combo proration: thresholds in percent and the steps of the two tables.
constexpr int32_t kDecayThreshold[11] = {37, 32, 27, 22, 18, 14, 10, 7, 4, 2, 0};
constexpr int32_t kDecayAir[11] = {0, -2, -3, -4, -5, -6, -8, -10, -13, -17, -9999999};
constexpr int32_t kDecayGround[11] = {0, 0, 0, -2, -3, -4, -5, -7, -10, -14, -9999999};

int32_t LevelOf(const AttackData& data) {
  const int32_t level = data.words[AttackData::kLevel];
  return level < 0 ? 0 : level > 5 ? 5 : level;
}

// The fighter whose constants an attack uses: the object itself or its owner.
const OBJ_CCharBase* AttackingFighter(const OBJ_CBase* attacker) {
  if (!attacker) return nullptr;
  if (attacker->isFighter) return static_cast<const OBJ_CCharBase*>(attacker);
  const OBJ_CBase* owner = attacker->owner.Get();
  return owner && owner->isFighter ? static_cast<const OBJ_CCharBase*>(owner) : nullptr;
}

// The debug parameter's value while it differs from its default, else -1 for "none".
bool DebugOverride(int id, int32_t* value) {
  const GAME_CGlobalParam& p = GetGlobalParamTable().params[id];
  if (p.value == p.defaultValue) return false;
  *value = p.value;
  return true;
}

int32_t ResolveTable(int32_t word, const int32_t (&table)[6], int32_t level, int debugParam) {
  int32_t forced;
  if (debugParam >= 0 && DebugOverride(debugParam, &forced)) return forced;
  return word != kUnset ? word : table[level];
}

bool ReactionRuleSetOn() { return GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) != 0; }

int32_t AddClamped(int32_t v, int32_t step) {
  const int64_t r = int64_t(v) + step;
  return static_cast<int32_t>(r < 1 ? 1 : r > 999999 ? 999999 : r);
}

// The first row whose threshold x 100 is at most the proration.
int DecayRow(int32_t proration) {
  for (int row = 0; row < 11; ++row)
    if (int64_t(kDecayThreshold[row]) * 100 <= proration) return row;
  return 10;
}

}  // namespace

int32_t OBJ_CBase::GetLevelDefault(const AttackData& record, const OBJ_CBase* attacker) {
  if (record.words[AttackData::kDamage] != kUnset) return record.words[AttackData::kDamage];
  int64_t damage = kDamageTable[LevelOf(record)];
  const OBJ_CCharBase* fighter = AttackingFighter(attacker);
  if (attacker && attacker->kind < kFighterKindLimit && fighter) damage = damage * fighter->constant18260 / 100;
  return KS_Clamp32(damage);
}

int32_t OBJ_CBase::ResolveHitWord(int n, const HitParams& normal, bool counter, const AttackData& data,
                                  const HitParams& counterRecord, const OBJ_CBase* attacker) {
  const HitWordRule& rule = kHitWordRules[n - HitParams::kFirstWord];
  const int32_t level = LevelOf(data);
  int32_t value = normal.Word(n);
  if (value == kUnset) {
    value = rule.byLevel[level];
    if (n == kWordAirStun && ReactionRuleSetOn()) value = kAirStunRuleSet[level];
    if (n == kWordProration) {
      const OBJ_CCharBase* fighter = AttackingFighter(attacker);
      value = attacker && attacker->kind < kFighterKindLimit && fighter ? fighter->forcedProrationDefaults[level] : 80;
    }
  }
  if (!counter) return value;
  if (counterRecord.Word(n) != kUnset) return counterRecord.Word(n);
  return KS_Clamp32(int64_t(value) * rule.mul / rule.div + rule.add);
}

void OBJ_CBase::ReceiveAttack(OBJ_CBase* attacker) {
  const bool counter = counterHitKind != 0;
  receivedAttack = attacker->attackData;
  AssignObjectRef(lastAttacker, attacker);

  int32_t* w = receivedAttack.words;
  const int32_t kindWord = w[AttackData::kKind];
  if (w[4] == kUnset) w[4] = 0;
  if (w[5] == kUnset) w[5] = 0;
  const int32_t level = LevelOf(receivedAttack);
  if (w[6] == kUnset) w[6] = kCounterStopTable[level];
  w[AttackData::kDamage] = GetLevelDefault(receivedAttack, attacker);
  if (w[23] == kUnset) w[23] = kindWord < 3 ? 100 : 0;
  w[7] = ResolveTable(w[7], kHitStopTable, level, kParamHitStop);
  w[11] = ResolveTable(w[11], kGuardStunTable, level, kParamGuardStun);
  w[13] = ResolveTable(w[13], kGuardBreakTable, level, kParamGuardBreak);
  if (w[14] == kUnset) w[14] = kindWord < 2 ? 0 : 5;
  if (w[55] == kUnset) w[55] = kindWord == 3 ? 200 : 0;

  const HitParams& normal = attacker->normalHitParams;
  for (int i = 0; i < 5; ++i) resolvedHitParams.header[i] = normal.header[i];
  resolvedHitParams.header[5] = normal.header[5];
  for (int n = HitParams::kFirstWord; n <= HitParams::kLastWord; ++n)
    resolvedHitParams.Word(n) = ResolveHitWord(n, normal, counter, attacker->attackData, attacker->counterHitParams,
                                               attacker);

  hitFromLeft = HitSideFrom(attacker);
  if (!isFighter) return;
  auto* self = static_cast<OBJ_CCharBase*>(this);
  HitParams& r = resolvedHitParams;
  if (statusFlags & kStatusStunBonus) {
    for (int n : {kWordSpecialStun, kWordGroundStun, kWordAirStun}) r.Word(n) = KS_Clamp32(int64_t(r.Word(n)) + 2);
    if (r.Word(kWord20) >= 1) r.Word(kWord20) = KS_Clamp32(int64_t(r.Word(kWord20)) + 2);
    if (r.Word(kWordBounceStun) != -1) r.Word(kWordBounceStun) = KS_Clamp32(int64_t(r.Word(kWordBounceStun)) + 2);
  }
  if (!(w[AttackData::kFlags] & 0x1)) {
    const int row = DecayRow(self->comboProration);
    const int32_t air = kDecayAir[row], ground = kDecayGround[row];
    r.Word(kWordAirStun) = AddClamped(r.Word(kWordAirStun), air);
    if (r.Word(kWord20) >= 1) r.Word(kWord20) = AddClamped(r.Word(kWord20), air);
    if (r.Word(kWordBounceStun) != -1) r.Word(kWordBounceStun) = AddClamped(r.Word(kWordBounceStun), air);
    r.Word(kWordGroundStun) = AddClamped(r.Word(kWordGroundStun), ground);
    r.Word(kWordSpecialStun) = AddClamped(r.Word(kWordSpecialStun), ground);
  }
  if ((IsAirborne() || (self->charStateFlags & (0x2 | 0x20000))) && w[66] != 0) r.Word(kWord20) = 0;
}

int32_t OBJ_CBase::HitSideFrom(const OBJ_CBase* attacker) const {
  const int32_t mode = receivedAttack.words[58];
  const OBJ_CBase* reference = attacker;
  if ((mode == 2 || mode == 3) && attacker->owner) reference = attacker->owner.Get();
  const int32_t byFacing = reference->GetRootFacing() == 0 ? 1 : 0;
  int32_t side = byFacing;
  if (mode == 1 || mode == 3) {
    const int32_t rx = reference->GetWorldPosX(), dx = GetWorldPosX();
    side = rx < dx ? 1 : rx > dx ? 0 : byFacing;
  }
  if (receivedAttack.words[AttackData::kFlags] & 0x20000) side ^= 1;
  return side;
}

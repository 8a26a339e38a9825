// The move check against the current action's cancel permissions, the input match, the
// candidate order (the easy-mode lists first for the simplified style) and the human move
// selection that requests the winning move's action.
#include <cstdlib>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

namespace {

using namespace skill_flags;
// Bits of SkillRecord::cancelKinds.
constexpr uint32_t kKindAfterContact = 0x1, kKindAnyTime = 0x2, kKindBufferedOk = 0x4, kKindBuffered = 0x8;
constexpr uint32_t kKindG = 0x10, kKindAfterHit = 0x20;
// Bits of the object's stateFlags.
constexpr uint32_t kStateContact = 0x20, kStateHit = 0x40;
constexpr int kAbyssNoSpecials = 61;

bool IsJumpKind(int32_t kind) { return kind >= 8 && kind <= 13; }

// Entries outside the table are never set.
bool TableSet(const uint8_t* half, int32_t index) {
  // The range test comes first because the index is data from move records and easy-mode entries.
  return index >= 0 && index < SkillRecord::kInputCodes && half[index] != 0;
}
// A move's input code: 0 always matches.
bool InputSet(const uint8_t* half, int32_t code) { return code == 0 || TableSet(half, code); }

// The cancel bit of the move's kind; every bit for the kinds without one.
uint32_t CancelBitOf(int32_t kind, bool airborne) {
  switch (kind) {
    case 1: return 0x1000;
    case 2: return 0x2000;
    case 4: return 0x4;
    case 5: return 0x20;
    case 6: return 0x8;
    case 7: return 0x40;
    case 14: return 0x800;
    case 15: return 0x40000;
    // A jump kind needs a different bit in the air than on the ground. Kinds without a bit get all
    // of them, so CheckSkill accepts them as soon as any cancel flag is set.
    default: return IsJumpKind(kind) ? (airborne ? 0x400u : 0x100u) : 0xFFFFFFFFu;
  }
}

bool Switch717() { return GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) != 0; }

}  // namespace

// Returns 0 when the move is refused, 1 when it is allowed, 2 when it is allowed through the
// any-time kind and so depends on buffering, and 3 when only the action's cancel flags let it
// through. Callers treat 2 and 3 differently, so the values are not interchangeable.
int32_t OBJ_CCharBase::CheckSkill(int32_t record, bool easy, const EasyModeEntry* entry, uint32_t* outFree) {
  if (record < 0 || record >= SkillTable::kRecords) return 0;
  const SkillRecord& r = skillTable.records[record];
  if (!(r.flags & (IsCPU() ? kFlagCPU : kFlagHuman))) return 0;
  if ((charStateFlags & 0x400000) && r.kind >= 4 && r.kind <= 15) return 0;
  // Refusals above this point leave outFree untouched, so the caller should set it beforehand.
  if (outFree) *outFree = 0;
  if ((r.flags & kFlagNoRestart) && actionName == r.actionName) return 0;
  if (r.moveClass >= 2) {
    if (BATTLE_CObjectManager::GetInstance()->sequence.phase != BATTLE_CSequence::kFight) return 0;
    const AbyssState* abyss = GetAbyssState();
    if (r.moveClass == 2 && GAME_GetGameWork().GameMode == kModeAbyss &&
        abyss->IsItemActive(AbyssState::IsPlayerSide(player), kAbyssNoSpecials, 1))
      return 0;
  }

  int32_t result = 1;
  const bool stun = (stateFlags & OBJ_CBase::kStateHitReaction) != 0;
  const int32_t group = stun || (statusFlags & 0x8) ? 3 : hitStunFrames > 0 ? 2 : 1;
  const uint32_t freeBit = group == 1 ? 0x400 : group == 2 ? 0x800 : 0x1000;
  // A running workTimers[0], or the record's free bit for the current group, skips every
  // permission test below and leaves the result at 1. CanUseSkill and the use limit still apply.
  if (workTimers[0] < 1 && !(r.flags & freeBit)) {
    // a, b: the stun requirements; b counts the action's frames, stopped ones too.
    const bool needsStun = (r.flags & kFlagNeedsStun) != 0, needsBurst = (r.flags & kFlagNeedsBurst) != 0;
    if (needsStun && hitStunFrames <= 0) return 0;
    if (needsBurst && !(stun && CanBurst(0))) return 0;
    if ((needsStun || needsBurst) &&
        (actionTicks < 2 || attackData.Byte(9, 3) != 0 || (stateFlags & (kStateHeldByLink | kStateHoldingLink))))
      return 0;
    // c, d, e.
    if ((r.flags & kFlagStateTest) && (burstFlags & 0x20)) return 0;
    const uint32_t k = CancelBitOf(r.kind, IsAirborne());
    if (r.kind == 6 && constant18256 == 0) return 0;
    if ((r.kind == 1 || r.kind == 2) && (charStateFlags & 0x800000) && IsBarrierGuarding()) return 0;
    // f: the permissions.
    const uint32_t s = stateFlags, m = actionMoveFlags;
    // A hit counts only together with contact; the hit bit alone opens nothing.
    const bool contact = (s & kStateContact) != 0, hit = contact && (s & kStateHit);
    bool d = IsFreshDashInput(r.buttonGroup);
    bool a = ((m & 0x4) && contact) || ((m & 0x10) && hit);
    bool b = (m & 0x1) && contact;
    const bool j = ((m & 0x8) && contact) || ((m & 0x20) && hit);
    const bool f = ((m & 0x40) && contact) || ((m & 0x80) && hit);
    bool g = (m & 0x2) != 0;
    uint32_t c = cancelFlags;
    bool anyTime = (r.cancelKinds & kKindAnyTime) != 0;
    // While the window runs, the cancel bits of kinds 1 and 2 are added to the local copy only.
    // Later tests on cancelFlags itself can therefore still tell whether the action gave the
    // permission or the window did.
    if (moveWindowTimer > 0) c |= 0x3000;
    const bool w = !(cancelFlags & 0x2000);
    // g: a strict easy entry leaves out the contact permissions of a plain attack.
    if (easy && entry && entry->strict && r.kind < 2 && !(r.flags & kFlagFollowUp)) b = g = a = anyTime = false;
    if (easy && r.kind == 2) d = false;
    // h.
    bool byCancelKind = false;
    // The first branch that fits decides the result. A move that has both a contact permission and
    // a cancel flag gets 1, not 3, and so stays under its use limit and does not reset the use
    // counts.
    if ((hitStunFrames > 0 && needsStun) || (stun && needsBurst)) {
      result = 1;
    } else if (anyTime) {
      result = 2;
      byCancelKind = true;
    } else if (((r.cancelKinds & kKindAfterContact) && b) || ((r.cancelKinds & kKindAfterHit) && b && (s & kStateHit)) ||
               ((r.cancelKinds & kKindG) && g)) {
      result = 1;
      byCancelKind = true;
    } else if ((r.kind == 2 && a && !(r.flags & kFlagStateTest)) || (r.kind == 6 && f) || (IsJumpKind(r.kind) && j) ||
               d) {
      result = 1;
    } else if (k & c) {
      result = 3;
      // Reports that the move passed only because of the move window: the action's own flags lack
      // the bit for its kind.
      if (outFree && ((r.kind == 1 && moveWindowTimer > 0 && !(cancelFlags & 0x1000)) || (r.kind == 2 && w)))
        *outFree = 1;
    } else {
      return 0;
    }
    // i.
    if ((r.flags & kFlagCancelOnly) && !byCancelKind) return 0;
  }

  if (!CanUseSkill(record)) return 0;
  // Result 3 is exempt from the limit because SelectSkillByInput clears all use counts when it
  // takes such a move.
  if (result != 3) {
    int32_t counting = record;
    // Several moves can share one counter by naming the same record. A name that is not found
    // refuses the move.
    if (r.useCountOf.text[0]) counting = FindSkillByName(r.useCountOf);
    if (counting < 0) return 0;
    const SkillRecord& u = skillTable.records[counting];
    // A limit of 0 means unlimited. With a limit of 2 the move passes at counts 0 and 1 and is
    // refused at 2.
    if (u.useLimit != 0 && u.useLimit <= u.useCount) return 0;
  }
  return result;
}

bool OBJ_CCharBase::MatchSkillInput(int32_t record, bool easy, const EasyModeEntry* entry) {
  if (record < 0 || record >= SkillTable::kRecords) return false;
  const SkillRecord& r = skillTable.records[record];
  const bool easyApplies = easy && (entry || r.kind == 1 || r.kind == 2);
  if (r.inputAlways == 0 && easyApplies) {
    // In the simplified style, kinds 1 and 2 without an entry never match here, which keeps their
    // ordinary inputs out unless inputAlways is set. With an entry, both its input test and its
    // table index must hold.
    return entry && QueryInput(entry->inputTest) && TableSet(inputTable[inputSide & 1], entry->inputIndex);
  }
  uint32_t half = 0;
  if (!(r.flags & kFlagHalfZero)) {
    OBJ_CBase* o = r.inputObject ? GetControlObject(static_cast<uint32_t>(r.inputObject)) : nullptr;
    // The input can be read relative to another object's facing. With no such object, or when it
    // resolves to this fighter, the fighter's own input side is used.
    half = !o || o == this ? inputSide : o->GetRootFacing();
  }
  // Unused code slots hold 0 and match, so a record with no codes at all matches every time.
  for (int32_t code : r.inputs)
    if (!InputSet(inputTable[half & 1], code)) return false;
  return true;
}

// Each list is walked from its last element to its first, so later elements win. With 2 combo and
// 3 first-info entries, iterator values 0 to 4 give combo[1], combo[0], firstInfo[2], firstInfo[1]
// and firstInfo[0]; value 5 then gives the last skill record. Start the iterator at 0 and pass it
// back unchanged.
SkillRecord* OBJ_CCharBase::NextSkillCandidate(int32_t* iterator, bool easy, int32_t* outRecord,
                                               const EasyModeEntry** outEntry) {
  *outEntry = nullptr;
  const EasyModeTable& t = easyModeTable;
  const int32_t listed = easy ? t.easyComboCount + t.firstInfoCount : 0;
  while (*iterator < listed) {
    // Advanced before the filters, so an entry rejected by a continue is not visited again in this
    // walk.
    const int32_t i = (*iterator)++;
    const EasyModeEntry& e = i < t.easyComboCount ? t.combo[t.easyComboCount - 1 - i]
                                                   : t.firstInfo[t.firstInfoCount - 1 - (i - t.easyComboCount)];
    VX_String32 name = e.move;
    if (e.entryFlags & EasyModeEntry::kVariant) name.Assign(VariantMoveName());
    const int32_t n = FindSkillByName(name);
    if (n < 0 || (e.entryFlags & EasyModeEntry::kSkip)) continue;
    const OBJ_CBase* opp = opponent.Get();
    // Mode 1 wants the gap below the distance and mode 2 wants it at or above, so an equal gap
    // suits mode 2 only. Without an opponent neither test applies.
    if (opp && e.distanceMode == 1 && PushBoxGap(this, opp) >= e.distance) continue;
    if (opp && e.distanceMode == 2 && PushBoxGap(this, opp) < e.distance) continue;
    if (e.condition != 0 && !TestCondition(e.condition)) continue;
    *outRecord = n;
    *outEntry = &e;
    return &skillTable.records[n];
  }
  const int32_t n = skillTable.skillCount - (*iterator - listed) - 1;
  // The iterator stays put at the end, so further calls keep returning null.
  if (n < 0 || n >= SkillTable::kRecords) return nullptr;
  ++*iterator;
  *outRecord = n;
  return &skillTable.records[n];
}

const char* OBJ_CCharBase::VariantMoveName() const {
  if (GAME_GetGameWork().IsSideActive(player) && attackData.words[AttackData::kKind] == 2)
    return "BeastCannon_BossChain";
  const OBJ_CBase* opp = opponent.Get();
  const int64_t dy = opp ? int64_t(opp->GetCenterPosY()) - GetCenterPosY() : 0;
  int64_t dx = opp ? std::llabs(int64_t(opp->GetWorldPosX()) - GetWorldPosX()) : 0;
  // The floor prevents a division by zero and stops small height differences from looking steep at
  // close range. With dy 50000 and dx 50000 the slope is 5000000 / 200000 = 25, which picks the V
  // move; dy -60000 gives -30 and falls through to V2.
  if (dx < 200000) dx = 200000;
  const int64_t q = dy * 100 / dx;
  const bool air = IsAirborne();
  if (q > 20) return air ? "BeastCannonAIR_V" : "BeastCannon_V";
  if (q > -30) return air ? "BeastCannonAIR_H" : "BeastCannon_H";
  return "BeastCannonAIR_V2";
}

// Takes the first candidate that passes every test and makes one request at most per call; true
// means a request was made.
bool OBJ_CCharBase::SelectSkillByInput() {
  const bool easy = IsHumanControlStyle2();
  int32_t iterator = 0, n = -1;
  const EasyModeEntry* entry = nullptr;
  while (SkillRecord* r = NextSkillCandidate(&iterator, easy, &n, &entry)) {
    // Records with an input function are left to RunInputFunctions.
    if ((r->flags & kFlagNotSelected) || !r->actionName.text[0] || r->inputFunction.text[0]) continue;
    uint32_t free = 0;
    const int32_t result = CheckSkill(n, easy, entry, &free);
    if (result == 0) continue;
    bool matched = MatchSkillInput(n, easy, entry);
    // An any-time move is remembered in its own record: once its input has matched, the buffered
    // bit stands in for the input on later calls. For the computer player a new match is dropped
    // while another record holds that bit, so it buffers one move at a time.
    if (result == 2) {
      if (IsCPU())
        for (int32_t i = 0; i < SkillTable::kRecords; ++i)
          if (i != n && (skillTable.records[i].cancelKinds & kKindBuffered)) matched = false;
      if (matched) r->cancelKinds |= kKindBuffered;
      if (r->cancelKinds & kKindBuffered) matched = true;
    }
    // A buffered move is passed over until kKindBufferedOk is set, but its buffered bit stays in
    // the record.
    if (!CanUseSkill(n) || !matched || (result == 2 && !(r->cancelKinds & kKindBufferedOk))) continue;
    const int32_t priority = r->kind == 1 ? 10 : r->kind == 2 ? 20 : 1;
    // Only a strictly higher priority replaces a pending request, so kind 2 beats kind 1 and kind
    // 1 beats the rest. In the simplified style a pending move, marked by an extra other than -1,
    // blocks any further one.
    if (pendingRequest.priority >= priority || (easy && pendingRequest.extra != -1)) continue;

    // The request comes first; the flags below are added to what it leaves, and extra and priority
    // are then set for this move.
    RequestActionForced(r->actionName);
    pendingRequest.flags |= static_cast<uint32_t>(r->actionParam);
    if (r->flags & kFlagCancelFirst) pendingRequest.flags |= 0x20;
    if (free) pendingRequest.flags |= 0x80000;
    pendingRequest.extra = n;
    pendingRequest.priority = priority;
    if (entry) {
      switch (entry->inputTest) {
        case 5:
          holdCounters[0] = 0, holdCounters[2] = 30;
          break;
        case 6:
          holdCounters[1] = 0, holdCounters[3] = 30;
          break;
        case 7:
          holdCounters[0] = holdCounters[1] = 0, holdCounters[5] = 30;
          break;
        default:
          // Tests 1 to 4 correspond to pressFrames 0 to 3, hence the minus one and the range
          // check.
          if (Switch717() && entry->inputTest >= 1 && entry->inputTest <= 4)
            buttonCounters.pressFrames[entry->inputTest - 1] = 0;
      }
    }
    if (result == 3) {
      pendingRequest.flags |= 0x4000;
      // All counts are cleared before the chosen move is counted below, so that move ends with a
      // count of 1. The other order would lose this use.
      for (SkillRecord& each : skillTable.records) each.useCount = 0;
    }
    // Must pick the same record as the limit test in CheckSkill, or shared limits would stop
    // working.
    const int32_t counting = r->useCountOf.text[0] ? FindSkillByName(r->useCountOf) : n;
    if (counting >= 0) ++skillTable.records[counting].useCount;
    return true;
  }
  return false;
}

// Unlike the selection, this does not stop at the first match: each matching record's function
// runs in turn, last record first, so one function can change the state the next check sees. The
// return value is 0 in every case.
int32_t OBJ_CCharBase::RunInputFunctions() {
  if (IsHumanControlStyle2()) return 0;
  for (int32_t n = skillTable.skillCount - 1; n >= 0; --n) {
    const SkillRecord& r = skillTable.records[n];
    if (r.inputFunction.text[0] && CheckSkill(n, false, nullptr, nullptr) != 0 && MatchSkillInput(n, false, nullptr))
      Command10(r.inputFunction);
  }
  return 0;
}

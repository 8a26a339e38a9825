// The battle object's variable and query commands: deletion, links, the private routine's
// name, compare and arithmetic on built-in values, random picks, and the questions about
// the opponent, the owner fighter and the training settings. Divisions by zero and an
// input entry outside the table leave the answer as it was (or 0 for the entry).
#include <cstring>
#include <utility>

#include "Scene/Battle/Object/obj_BattleRandom.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_Geometry.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/training_mode_info.h"

using namespace ks_cmd_math;

namespace {

// Runs the numbered script commands that read, compute and store an object's values. Operands go
// through GetOperandValue, and an answer lands either in resultValue, replacing the previous one,
// or in a destination through SetOperandValue. Operate is the arithmetic behind commands 40, 47
// and 49. Random picks share the one battle generator through DrawBattle, so the number and order
// of draws decide later results. Selectors and owner or opponent links can come up empty, which is
// tested before the object is used.
constexpr int32_t kResultValue = 0;
constexpr int32_t kResultKind = 2;
constexpr int kPickDraws = 32;  // command 61 gives up after this many draws and takes lo

// A op B of commands 40, 47 and 49; false for a division or remainder by zero.
bool Operate(uint32_t op, int32_t a, int32_t b, int32_t* out) {
  // Widened so that sums, products and INT32_MIN / -1 are formed without signed overflow before
  // Wrap narrows them.
  const int64_t x = a, y = b;
  switch (op) {
    case 0: *out = Wrap(x + y); return true;
    case 1: *out = Wrap(x - y); return true;
    case 2: *out = Wrap(x * y); return true;
    case 3:
      // The false return is what makes callers skip their write.
      if (y == 0) return false;
      *out = Wrap(x / y);
      return true;
    case 4:
      if (y == 0) return false;
      *out = Wrap(x % y);
      return true;
    case 5: *out = a != 0 && b != 0; return true;
    case 6: *out = a != 0 || b != 0; return true;
    case 7: *out = a & b; return true;
    case 8: *out = a | b; return true;
    case 9: *out = a == b; return true;
    case 10: *out = a > b; return true;
    case 11: *out = a < b; return true;
    case 12: *out = a >= b; return true;
    case 13: *out = a <= b; return true;
    case 14: *out = a & ~b; return true;
    case 15: *out = a != b; return true;
    // An unlisted operator still succeeds, with its own number as the answer.
    default: *out = Signed(op); return true;
  }
}

// The opposing fighter's owner fighter (null without one).
OBJ_CCharBase* OpponentOwner(OBJ_CBase* o) {
  OBJ_CBase* opp = o->opponent.Get();
  return AsFighter(opp ? opp->owner.Get() : nullptr);
}

// Compares the whole buffer, so two codes match only if the bytes after the terminator agree too.
bool SameCode(const OBJ_String16& a, const OBJ_String16& b) { return std::memcmp(a.text, b.text, sizeof a.text) == 0; }

}  // namespace

uint32_t ks_cmd_math::DrawBattle() { return VX_Random::Next(kBattleGenerator); }

int32_t ks_cmd_math::RandomIn(uint32_t a, uint32_t b) {
  // The bounds are signed, come in either order and are both included. For 5 and -2, lo is -2 and
  // the span 8, so a draw of 13 gives -2 + 5 = 3.
  int64_t lo = Signed(a), hi = Signed(b);
  if (lo > hi) std::swap(lo, hi);
  const int64_t span = hi - lo + 1;
  const int64_t r = DrawBattle();
  return span <= 0 ? Wrap(lo) : Wrap(lo + r % span);
}

void OBJ_CBase::Command13(uint32_t selector) {
  if (OBJ_CBase* target = GetControlObject(selector)) BATTLE_CObjectManager::GetInstance()->SetObjectState(target, 0);
}

void OBJ_CBase::Command14() { Command13(23); }

void OBJ_CBase::Command32(OBJ_String16 name) { privateInterruptName = name; }

void OBJ_CBase::Command38(uint32_t reg, uint32_t selector) {
  // Registers 4 to 12 map to link slots 0 to 8; a number outside that range returns before the
  // array is indexed.
  if (reg < 4 || reg > 12) return;
  AssignObjectRef(linkRegisters[reg - 4], GetControlObject(selector));
}

void OBJ_CBase::Command39(uint32_t mode, KS_ValueOperand operand) {
  const int32_t v = GetOperandValue(operand);
  switch (mode) {
    case 0: resultValue = v != 0; break;
    case 1: resultValue = v == 0; break;
    // A chance in percent: 30 succeeds for remainders 0 to 29, 0 or less never, 100 or more
    // always. The draw is spent in each case.
    case 2: resultValue = static_cast<int32_t>(DrawBattle() % 100) < v; break;
    case 3: resultValue = v < 0 ? Wrap(-int64_t(v)) : v; break;
    default: resultValue = Signed(mode); break;
  }
}

void OBJ_CBase::Command40(uint32_t op, KS_ValueOperand operandA, KS_ValueOperand operandB) {
  const int32_t a = GetOperandValue(operandA);
  const int32_t b = GetOperandValue(operandB);
  int32_t r = 0;
  if (Operate(op, a, b, &r)) resultValue = r;
}

void OBJ_CBase::Command41(KS_DestOperand dest, KS_ValueOperand operand) {
  const int32_t kCounterRecord0 = 27;
  constexpr int kItemDoubleCounters = 67;
  if (GAME_GetGameWork().GameMode == kModeAbyss && dest.id == kCounterRecord0 &&
      GetAbyssState()->IsItemActive(player, kItemDoubleCounters, 1))
    operand.value = Wrap(int64_t(operand.value) * 2);
  SetOperandValue(dest, GetOperandValue(operand));
}

void OBJ_CBase::Command42(OBJ_String16 code) {
  const OBJ_CCharBase* f = OpponentOwner(this);
  resultValue = f && SameCode(f->charCode, code);
}

void OBJ_CBase::Command43(uint32_t n) {
  const OBJ_CCharBase* f = AsFighter(owner.Get());
  if (!f) {
    resultValue = 0;
    return;
  }
  int64_t i = Signed(n);
  if (IsHumanControlStyle2() && f->inputPage != -1) {
    // Entries come in pages of nine, counted from 1: with page 2, n = 4 gives r = 3 and entry 3 +
    // 1 + 18 = 22.
    const int64_t r = (i - 1) % 9;
    i = f->inputPage >= 0 && f->inputPage <= 3 ? r + 1 + 9 * int64_t(f->inputPage) : r;
  }
  // The range test has to follow the paging, since i can still be negative or past the table up to
  // here.
  resultValue = i >= 0 && i < OBJ_CCharBase::kInputEntries ? f->inputTable[f->inputSide & 1][i] : 0;
}

void OBJ_CBase::Command44(uint32_t n) {
  OBJ_CCharBase* f = AsFighter(owner.Get());
  resultValue = f ? f->TestCondition(Signed(n)) : 0;
}

void OBJ_CBase::Command45(KS_ValueOperand operand, uint32_t lo, uint32_t hi) {
  const int32_t v = GetOperandValue(operand);
  // The upper bound is tested first, so with lo 10 and hi 5 a value of 7 becomes 5 and a value of
  // 3 becomes 10.
  resultValue = v > Signed(hi) ? Signed(hi) : v < Signed(lo) ? Signed(lo) : v;
}

void OBJ_CBase::Command46(uint32_t selector) {
  const OBJ_CBase* o = GetControlObject(selector);
  resultValue = o && o->poolState == kPoolActive;
}

void OBJ_CBase::Command47(uint32_t op, KS_ValueOperand operandA, KS_ValueOperand operandB, KS_DestOperand dest) {
  const int32_t a = GetOperandValue(operandA);
  const int32_t b = GetOperandValue(operandB);
  int32_t r = 0;
  // Both operands were read before this write, so dest may name one of them.
  if (Operate(op, a, b, &r)) SetOperandValue(dest, r);
}

void OBJ_CBase::Command48(uint32_t selectorA, KS_DestOperand dest, uint32_t selectorB, KS_ValueOperand operand) {
  OBJ_CBase* a = GetControlObject(selectorA);
  OBJ_CBase* b = GetControlObject(selectorB);
  // The operand is resolved by b and the destination by a; if either object is missing, nothing is
  // written.
  if (a && b) a->SetOperandValue(dest, b->GetOperandValue(operand));
}

void OBJ_CBase::Command49(uint32_t op, KS_ValueOperand operandA, KS_ValueOperand operandB) {
  Command47(op, operandA, operandB, {static_cast<int32_t>(operandA.kind), operandA.value});
}

void OBJ_CBase::Command50(uint32_t n) {
  OBJ_CCharBase* f = AsFighter(owner.Get());
  resultValue = f ? f->QueryInput(Signed(n)) : 0;
}

void OBJ_CBase::Command52(uint32_t bits) { recordBits = Signed(bits); }

void OBJ_CBase::Command53(uint32_t on) { Switch(behaviourFlags, 0x40000000, on); }

void OBJ_CBase::Command58(VX_String32 key, KS_DestOperand dest) {
  // Stays 0 when no mode supplies an answer, and is written to dest even then. Later modes
  // override earlier ones, but an Abyss key does so only while its item is active.
  int32_t answer = 0;
  if (IsTrainingMode()) answer = GetTrainingSettingByName(key.c_str());
  if (IsChallengeMode()) answer = GAME_CMissionModeInfo::GetInstance()->GetTrainingSpecialSetting(key.c_str());
  if (GAME_GetGameWork().GameMode == kModeAbyss) {
    static const struct {
      const char* key;
      int item;
      int32_t value;
    } kAbyssKeys[] = {{"TRI_IlmardesWind", 66, 1},   {"TRI_TessiksNail", 71, 1},    {"TRI_OstrelsDoll", 72, 1},
                      {"TRI_RinpaImpact", 78, 1},    {"TRI_GrausholtsWolf", 79, 1}, {"TRI_TWItemRecover", 80, 1},
                      {"TRI_OndrechtDoll", 81, 1},   {"TRI_MirekosInstall", 75, 5}};
    for (const auto& k : kAbyssKeys)
      if (std::strcmp(key.c_str(), k.key) == 0) {
        if (GetAbyssState()->IsItemActive(player, k.item, 1)) answer = k.value;
        break;
      }
  }
  SetOperandValue(dest, answer);
}

void OBJ_CBase::Command59(uint32_t selectorA, uint32_t pointA, uint32_t selectorB, uint32_t pointB) {
  OBJ_CBase* a = GetControlObject(selectorA);
  OBJ_CBase* b = GetControlObject(selectorB);
  if (!a || !b) return;
  // Both points start at the world positions, so a coordinate that GetReferencePoint leaves
  // unwritten still holds a usable value.
  int32_t ax = a->GetWorldPosX(), ay = a->GetWorldPosY(), bx = b->GetWorldPosX(), by = b->GetWorldPosY();
  a->GetReferencePoint(Signed(pointA), &ax, &ay);
  b->GetReferencePoint(Signed(pointB), &bx, &by);
  resultValue = Distance1000(ax, ay, bx, by);
}

void OBJ_CBase::Command60(OBJ_String16 code) {
  const OBJ_CBase* opp = opponent.Get();
  if (opp && GAME_GetGameWork().IsSideActive(opp->player)) {
    resultValue = 0;
    return;
  }
  Command42(code);
}

void OBJ_CBase::Command61(KS_ValueOperand low, KS_ValueOperand high, KS_ValueOperand x1, KS_ValueOperand x2,
                          KS_ValueOperand x3, KS_ValueOperand x4) {
  int32_t lo = GetOperandValue(low);
  int32_t hi = GetOperandValue(high);
  const int32_t excluded[4] = {GetOperandValue(x1), GetOperandValue(x2), GetOperandValue(x3), GetOperandValue(x4)};
  if (lo > hi) std::swap(lo, hi);
  int32_t r = lo;
  // A pick that hits an excluded value costs another battle draw. If the exclusions cover the
  // range, as 1, 2 and 3 do for 1 to 3, the limit ends the loop with lo, although it is excluded.
  for (int draw = 0;; ++draw) {
    if (draw == kPickDraws) {
      r = lo;
      break;
    }
    r = RandomIn(Word(lo), Word(hi));
    bool hit = false;
    for (int32_t x : excluded) hit = hit || (x == r && x >= lo && x <= hi);
    if (!hit) break;
  }
  Command41({kResultKind, kResultValue}, {0, r});
}

void OBJ_CBase::Command62(OBJ_String16 code, uint32_t mode, uint32_t) {
  const OBJ_CCharBase* f = OpponentOwner(this);
  // An empty code accepts any opponent, even none; otherwise the code must match before the side
  // is asked about.
  if (code.text[0] != 0 && (!f || !SameCode(f->charCode, code))) {
    resultValue = 0;
    return;
  }
  // Without an opposing fighter the side counts as inactive, so mode 2 answers 1.
  const bool side = f && GAME_GetGameWork().IsSideActive(f->player);
  resultValue = mode == 1 ? side : mode == 2 ? !side : 1;
}

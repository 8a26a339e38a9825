// The attack record commands: the reset, the kind, level and damage, the record's words,
// bytes and names, the flag word's bits, the two scalings and the copy of another
// object's attack. Words and bytes are numbered by their place in the record (byte b is
// byte b % 4 of word b / 4); the hit routine gives them their meaning.
#include <cstring>

#include "Scene/Battle/Object/obj_AttackCommands.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"

using namespace ks_cmd_math;

namespace {

// Fills in the attack record that the hit code later reads; apart from a few object flags, nothing
// takes effect here. Command9000 resets the record and both hit parameter sets, so it has to run
// before the commands that fill them. Two commands scale what is already stored: Command10000
// works on the damage and Command11098 on the drain words, so they follow the commands that set
// those values. Command10001 replaces everything with another object's attack and then clears part
// of it, so own settings must come after it.
constexpr int32_t kMaxLevel = 5;
// One below the 100 that ClassifyHit uses where no guard value applies, so a stored level cannot
// reach it.
constexpr int32_t kMaxGuardByte = 99;
// Bytes that carry the copied attack's marks, and the first guard byte.
constexpr int kByteFlag = 36, kByteMark = 39, kByteNoReaction = 40;
// ClassifyHit reads the six bytes from here as hit levels against low, high and air guard (82, 83,
// 84), then as crush levels in the same order (85, 86, 87).
constexpr int kByteGuardLow = 82;
constexpr int kWordHitSide = 58;

// Byte `offset` of the record, the low byte of the operand.
void SetByte(AttackData& record, int offset, uint32_t value) {
  // The work is done on an unsigned copy, so the neighbouring bytes are kept. Offset 82 is word 20
  // with a shift of 16, which replaces bits 16 to 23.
  uint32_t word = Word(record.words[offset / 4]);
  const int shift = 8 * (offset % 4);
  word = (word & ~(0xFFu << shift)) | ((value & 0xFFu) << shift);
  record.words[offset / 4] = Signed(word);
}

uint8_t ByteAt(const AttackData& record, int offset) { return record.Byte(offset / 4, offset % 4); }

// The 32-byte name at `offset` (word aligned), whole buffer.
void SetName(AttackData& record, int offset, const VX_String32& name) {
  // Copying the whole buffer overwrites eight words, including whatever follows the end of the
  // text. The offset must be a multiple of 4, as the division drops any remainder.
  std::memcpy(&record.words[offset / 4], name.text, sizeof name.text);
}

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

}  // namespace

void OBJ_CBase::Command9000() {
  ResetAttackData();
  normalHitParams.Reset();
  counterHitParams.Reset();
}

void OBJ_CBase::Command9001(uint32_t kind) { attackData.words[AttackData::kKind] = Signed(kind); }
void OBJ_CBase::Command9002(uint32_t level) {
  // Out-of-range levels are pulled to the nearest end: 9 becomes 5 and -1 becomes 0.
  attackData.words[AttackData::kLevel] = Clamp(Signed(level), 0, kMaxLevel);
}
void OBJ_CBase::Command9003(uint32_t damage) { attackData.words[AttackData::kDamage] = Signed(damage); }
// The unset mark makes Command10000 take the damage from the level instead.
void OBJ_CBase::Command9004() { attackData.words[AttackData::kDamage] = kUnset; }

void OBJ_CBase::Command10000(uint32_t percent) {
  int32_t& damage = attackData.words[AttackData::kDamage];
  // Unset damage is first replaced by the value for the current level, otherwise the marker itself
  // would be scaled. From then on the damage is fixed, so a later Command9002 no longer changes
  // it, and a second scaling compounds with the first.
  if (damage == kUnset) damage = GetLevelDefault(attackData, this);
  damage = Percent(damage, percent);
}

void OBJ_CBase::Command10001(uint32_t selector) {
  const OBJ_CBase* source = GetControlObject(selector);
  if (!source) return;  // nothing to copy
  // The whole record is taken over, so drain words that Command11097 doubled for the source arrive
  // already doubled.
  attackData = source->attackData;
  normalHitParams = source->normalHitParams;
  counterHitParams = source->counterHitParams;
  // These tests must follow the copy, because they look at the source's bytes and not at what this
  // object had before.
  if (ByteAt(attackData, kByteNoReaction) || ByteAt(attackData, kByteMark) || ByteAt(attackData, kByteFlag))
    Command2003(1);
  // Clears the low, high and air hit levels. ClassifyHit's guard values start at 1, so the copy
  // cannot beat a fighter's guard by these levels; the crush bytes 85 to 87 are kept.
  Command11035(0);
  Command11036(0);
  Command11037(0);
  Command11060(0);
  Command11087(0, 0);
  // The side is read once, so both tests see the copied value: 0 becomes 2, 1 becomes 3, and other
  // values stay as they are.
  const int32_t side = attackData.words[kWordHitSide];
  if (side == 0) Command11056(2);
  if (side == 1) Command11056(3);
}

void OBJ_CBase::Command11000(uint32_t v) { attackData.words[7] = Signed(v); }

void OBJ_CBase::Command11001(uint32_t a, uint32_t b, uint32_t c) {
  attackData.words[4] = Signed(a);
  attackData.words[5] = Signed(b);
  attackData.words[6] = Signed(c);
}

void OBJ_CBase::Command11002(uint32_t v) { attackData.words[8] = Signed(v); }
// Byte 36 is one of the three that Command10001 checks after a copy; Command11024 writes another,
// byte 40.
void OBJ_CBase::Command11023(uint32_t v) { SetByte(attackData, 36, v); }
void OBJ_CBase::Command11024(uint32_t v) { SetByte(attackData, 40, v); }
// Writes the object's stateFlags and not the record, so Command10001 does not carry this setting
// over.
void OBJ_CBase::Command11025(uint32_t on) { Switch(stateFlags, 0x1000000, on); }
// When byte 38 is set, ClassifyHit bypasses a point that lacks defence bit 0x200, which
// Command22026 sets.
void OBJ_CBase::Command11026(uint32_t v) { SetByte(attackData, 38, v); }
void OBJ_CBase::Command11028(uint32_t v) { attackData.words[11] = Signed(v); }
void OBJ_CBase::Command11029(uint32_t v) { attackData.words[12] = Signed(v); }
void OBJ_CBase::Command11030(uint32_t v) { attackData.words[13] = Signed(v); }
void OBJ_CBase::Command11031(uint32_t v) { attackData.words[14] = Signed(v); }

// The middle operands are stored crosswise: 1, 2, 3, 4 end up as word 15 = 1, word 16 = 3, word 17
// = 2 and word 18 = 4.
void OBJ_CBase::Command11032(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  attackData.words[15] = Signed(a);
  attackData.words[17] = Signed(b);
  attackData.words[16] = Signed(c);
  attackData.words[18] = Signed(d);
}

// ClassifyHit takes a nonzero byte 80 as a projectile and a nonzero byte 81, from Command11034, as
// a strike. With both at zero the attack counts as covered by the point whatever its coverage
// bits.
void OBJ_CBase::Command11033(uint32_t v) { SetByte(attackData, 80, v); }
void OBJ_CBase::Command11034(uint32_t v) { SetByte(attackData, 81, v); }

// The six guard bytes, each kept within 0..99.
void OBJ_CBase::Command11035(int32_t v) { SetByte(attackData, kByteGuardLow + 0, Word(Clamp(v, 0, kMaxGuardByte))); }
void OBJ_CBase::Command11036(int32_t v) { SetByte(attackData, kByteGuardLow + 1, Word(Clamp(v, 0, kMaxGuardByte))); }
void OBJ_CBase::Command11037(int32_t v) { SetByte(attackData, kByteGuardLow + 2, Word(Clamp(v, 0, kMaxGuardByte))); }
void OBJ_CBase::Command11038(int32_t v) { SetByte(attackData, kByteGuardLow + 3, Word(Clamp(v, 0, kMaxGuardByte))); }
void OBJ_CBase::Command11039(int32_t v) { SetByte(attackData, kByteGuardLow + 4, Word(Clamp(v, 0, kMaxGuardByte))); }
void OBJ_CBase::Command11040(int32_t v) { SetByte(attackData, kByteGuardLow + 5, Word(Clamp(v, 0, kMaxGuardByte))); }

void OBJ_CBase::Command11042(uint32_t v) { attackData.words[22] = Signed(v); }
void OBJ_CBase::Command11043(uint32_t v) { attackData.words[23] = Signed(v); }
void OBJ_CBase::Command11044(uint32_t v) { attackData.words[24] = Signed(v); }
void OBJ_CBase::Command11045(uint32_t v) { attackData.words[25] = Signed(v); }
void OBJ_CBase::Command11046(uint32_t v) { attackData.words[26] = Signed(v); }
// The name fills words 27 to 34, right up to word 35, which Command11048 writes.
void OBJ_CBase::Command11047(VX_String32 name) { SetName(attackData, 108, name); }
void OBJ_CBase::Command11048(uint32_t v) { attackData.words[35] = Signed(v); }
void OBJ_CBase::Command11049(uint32_t v) { attackData.words[36] = Signed(v); }

// The number sits in word 37 and the name directly behind it in words 38 to 45.
void OBJ_CBase::Command11050(uint32_t v, VX_String32 name) {
  attackData.words[37] = Signed(v);
  SetName(attackData, 152, name);
}

// Same layout as Command11050: word 46, then the name in words 47 to 54.
void OBJ_CBase::Command11051(uint32_t v, VX_String32 name) {
  attackData.words[46] = Signed(v);
  SetName(attackData, 188, name);
}

void OBJ_CBase::Command11052(uint32_t v) { attackData.words[55] = Signed(v); }
void OBJ_CBase::Command11053(uint32_t v) { attackData.words[56] = Signed(v); }
void OBJ_CBase::Command11054(uint32_t v) { attackData.words[19] = Signed(v); }
void OBJ_CBase::Command11055(uint32_t v) { SetByte(attackData, 228, v); }
// This is the word Command10001 rewrites after a copy.
void OBJ_CBase::Command11056(uint32_t v) { attackData.words[kWordHitSide] = Signed(v); }
void OBJ_CBase::Command11057(uint32_t v) { attackData.words[59] = Signed(v); }

// The four bytes straddle two words: 241 to 243 lie in word 60 and 244 is the low byte of word 61.
// IsPointBypassed tests each against its own defence bit.
void OBJ_CBase::Command11058(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  SetByte(attackData, 241, a);
  SetByte(attackData, 242, b);
  SetByte(attackData, 243, c);
  SetByte(attackData, 244, d);
}

// The level a point's defenseLevel must equal or exceed for the point to count against this
// attack.
void OBJ_CBase::Command11059(uint32_t v) { SetByte(attackData, 240, v); }
void OBJ_CBase::Command11061(uint32_t v) { attackData.words[62] = Signed(v); }
void OBJ_CBase::Command11062(uint32_t v) { attackData.words[63] = Signed(v); }
void OBJ_CBase::Command11063(uint32_t v) { attackData.words[64] = Signed(v); }
void OBJ_CBase::Command11064(uint32_t v) { attackData.words[65] = Signed(v); }
void OBJ_CBase::Command11065(uint32_t v) { attackData.words[66] = Signed(v); }
void OBJ_CBase::Command11066(uint32_t v) { attackData.words[67] = Signed(v); }
void OBJ_CBase::Command11067(uint32_t v) { attackData.words[68] = Signed(v); }
// Fills words 69 to 76, just before word 77 of Command11070.
void OBJ_CBase::Command11069(VX_String32 name) { SetName(attackData, 276, name); }
void OBJ_CBase::Command11070(uint32_t v) { attackData.words[77] = Signed(v); }
void OBJ_CBase::Command11071(uint32_t v) { attackData.words[78] = Signed(v); }

void OBJ_CBase::Command11072(uint32_t a, uint32_t b, uint32_t c) {
  attackData.words[79] = Signed(a);
  attackData.words[80] = Signed(b);
  attackData.words[81] = Signed(c);
}

void OBJ_CBase::Command11073(uint32_t v) { attackData.words[82] = Signed(v); }

// The contact value: the amount, its lower and upper bound, the mask byte, the object
// selector and the value operand.
void OBJ_CBase::Command11074(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g) {
  // The operands are not stored in order: the second goes to word 89 and the third to word 88.
  // Byte 340 is the low byte of word 85, whose other three bytes keep their old values.
  int32_t* w = attackData.words;
  w[83] = Signed(a);
  w[89] = Signed(b);
  w[88] = Signed(c);
  SetByte(attackData, 340, d);
  w[84] = Signed(e);
  w[86] = Signed(f);
  w[87] = Signed(g);
}

void OBJ_CBase::Command11075(uint32_t a, uint32_t b) {
  attackData.words[90] = Signed(a);
  attackData.words[91] = Signed(b);
}

void OBJ_CBase::Command11076(uint32_t v) { attackData.words[92] = Signed(v); }

// Only raises an assertion; the operand is ignored and the record stays unchanged.
void OBJ_CBase::Command11077(uint32_t) { KS_Assert(kCommandSourcePath, __LINE__, "AtkMainHoseiIgnore DA ME"); }

void OBJ_CBase::Command11087(uint32_t a, uint32_t b) {
  attackData.words[93] = Signed(a);
  attackData.words[94] = Signed(b);
}

void OBJ_CBase::Command11089(uint32_t v) { attackData.words[95] = Signed(v); }
void OBJ_CBase::Command11090(uint32_t v) { attackData.words[96] = Signed(v); }
void OBJ_CBase::Command11091(uint32_t v) { attackData.words[97] = Signed(v); }

void OBJ_CBase::Command11096(uint32_t a, uint32_t b) {
  attackData.words[98] = Signed(a);
  attackData.words[99] = Signed(b);
}

// The drain words, doubled for a side whose flag is set.
void OBJ_CBase::Command11097(uint32_t a, uint32_t b) {
  // The factor is 64-bit so that doubling a large operand cannot overflow before Wrap brings it
  // back to 32 bits. Operands of 300 and 200 are stored as 600 and 400 on an active side.
  const int64_t times = GAME_GetGameWork().IsSideActive(player) ? 2 : 1;
  attackData.words[100] = Wrap(Signed(a) * times);
  attackData.words[101] = Wrap(Signed(b) * times);
}

// Scales the stored words, so any doubling from Command11097 is kept and repeated calls compound.
void OBJ_CBase::Command11098(uint32_t p, uint32_t q) {
  attackData.words[100] = Percent(attackData.words[100], p);
  attackData.words[101] = Percent(attackData.words[101], q);
}

void OBJ_CBase::Command11101(uint32_t v) { attackData.words[102] = Signed(v); }
// Fills words 103 to 110.
void OBJ_CBase::Command11103(VX_String32 name) { SetName(attackData, 412, name); }

// The record's words are signed, so the bit is switched in an unsigned copy; without the write
// back the change would be lost.
#define KS_FLAG_HANDLER(id, bit)                 \
  void OBJ_CBase::Command##id(uint32_t on) {     \
    uint32_t flags = Word(attackData.words[3]);  \
    Switch(flags, bit, on);                      \
    attackData.words[3] = Signed(flags);         \
  }
// Each id and bit pair in the list becomes one handler on word 3.
KS_ATTACK_FLAG_COMMANDS(KS_FLAG_HANDLER)
#undef KS_FLAG_HANDLER

// The move-definition commands: any object's script writes the open record of its owner
// fighter's move table (nothing while no record is open), 14000 defines the common moves,
// the easy-mode commands fill the owner's easy lists, and 16000/16001 change a move by
// name. The computer-player data commands (15000 to 15026) write the open record too.
#include <cstdint>
#include <initializer_list>

#include "Scene/Battle/Object/obj_BattleRandom.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "engine/core/random.h"
#include "game/framework/shared_services.h"

using namespace ks_cmd_math;

namespace {

constexpr const char* kCommandSource = "Scene/Battle/Object/obj_Command";

using namespace skill_flags;

constexpr int32_t kGrounded = 0x2000, kAirborne = 0x2001;

// The table belongs to the owner fighter, not to the object running the script, so a child
// object's commands write into its owner's moves. An owner that is no fighter gives null, and the
// callers then do nothing.
SkillTable* OwnerTable(OBJ_CBase* o) {
  OBJ_CCharBase* f = AsFighter(o->owner.Get());
  return f ? &f->skillTable : nullptr;
}

// The open record of the owner's table, or null.
SkillRecord* OpenRecord(OBJ_CBase* o) {
  SkillTable* t = OwnerTable(o);
  // An index of -1 stands for no open record: Command14001 stores it when it refuses a move and
  // Command14002 when it closes one. The setters below lean on this null alone, so the bounds test
  // must stay here.
  if (!t || t->currentSkill < 0 || t->currentSkill >= SkillTable::kRecords) return nullptr;
  return &t->records[t->currentSkill];
}

// Stores the value in the first zero entry of the list; nothing when all are used.
void StoreInFirstFree(int32_t* list, int n, int32_t value) {
  // Zero marks a free entry, so a stored zero takes no room and the next value overwrites it. A
  // value that finds no free entry is dropped without a report.
  for (int i = 0; i < n; ++i)
    if (list[i] == 0) {
      list[i] = value;
      return;
    }
}

// The owner's record named, or null after the unknown name was reported.
SkillRecord* NamedRecord(OBJ_CBase* o, const VX_String32& name) {
  OBJ_CCharBase* f = AsFighter(o->owner.Get());
  if (!f) return nullptr;
  const int32_t n = f->FindSkillByName(name);
  return n >= 0 ? &f->skillTable.records[n] : nullptr;
}

EasyModeTable* OwnerEasyTable(OBJ_CBase* o) {
  OBJ_CCharBase* f = AsFighter(o->owner.Get());
  return f ? &f->easyModeTable : nullptr;
}

// Adds an entry to the active easy-mode list; null (after the report) when it is full.
EasyModeEntry* AddEasyEntry(OBJ_CBase* o) {
  EasyModeTable* t = OwnerEasyTable(o);
  if (!t) return nullptr;
  // The capacity must belong to the same list that ActiveCount and ActiveEntries work on, since
  // the count is compared with it before an entry is handed out.
  const int32_t capacity = t->easyListMode ? EasyModeTable::kComboEntries : EasyModeTable::kFirstInfoEntries;
  int32_t& count = t->ActiveCount();
  if (count >= capacity) {
    KS_Assert(kCommandSource, __LINE__, t->easyListMode ? "Too many EasyModeCombo." : "Too many EasyModeFirstInfo.");
    return nullptr;
  }
  ++count;
  // The count has already been raised, so the new entry sits at count - 1: the first one added
  // gets index 0. The entry is not cleared here; the caller writes just the fields it has operands
  // for.
  return &t->ActiveEntries()[count - 1];
}

EasyModeEntry* CurrentEasyEntry(OBJ_CBase* o) {
  EasyModeTable* t = OwnerEasyTable(o);
  return t ? t->CurrentEntry() : nullptr;
}

}  // namespace

// ----- the record -----

void OBJ_CBase::Command14001(VX_String32 name, uint32_t preset) {
  OBJ_CCharBase* f = AsFighter(owner.Get());
  if (!f) return;
  SkillTable& t = f->skillTable;
  // A refused record is neither indexed nor left open, so nothing writes past the table.
  if (t.skillCount >= SkillTable::kRecords) {
    t.currentSkill = -1;
    KS_Assert(kCommandSource, __LINE__, "SkillBegin: the move table is full (%s)", name.c_str());
    return;
  }
  // The index gets the record number before skillCount is raised, so the name maps to the slot
  // filled below. When Add fails the count stays as it was, and the next move tries the same slot.
  if (!t.nameIndex.Add(name, t.skillCount)) {
    t.currentSkill = -1;
    KS_Assert(kCommandSource, __LINE__, "SkillBegin: the move name index is full (%s)", name.c_str());
    return;
  }
  // The record has to be open before the three commands at the end run, because they reach it
  // through OpenRecord and would do nothing otherwise.
  t.currentSkill = t.skillCount;
  SkillRecord& r = t.records[t.currentSkill];
  r.Reset();
  r.name = name;
  // The action defaults to the move's own name; Command14013 replaces it when the two differ, as
  // for FWalk, which runs CmnActFWalk.
  r.actionName = name;
  ++t.skillCount;
  // A new move starts with both the human and the computer-player flag on. The preset must come
  // last, because presets 0x602 and 0x603 switch the computer-player flag off again.
  Command15003(1);
  Command15000(1);
  Command14011(preset);
}

void OBJ_CBase::Command14002() {
  if (SkillTable* t = OwnerTable(this)) t->currentSkill = -1;
}

// Conditions add up: each call takes the next free entry, so a preset's conditions stay in place
// when the script adds its own. Calls beyond kConditions change nothing.
void OBJ_CBase::Command14003(uint32_t code) {
  if (SkillRecord* r = OpenRecord(this)) StoreInFirstFree(r->conditions, SkillRecord::kConditions, Signed(code));
}

void OBJ_CBase::Command14004(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagStateTest, on);
}
void OBJ_CBase::Command14005(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagCancelOnly, on);
}
void OBJ_CBase::Command14006(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagNeedsStun, on);
}
void OBJ_CBase::Command14007(uint32_t group) {
  // Only the low byte is kept, so a group of 0x101 would be stored as 1. Command14022 narrows its
  // limit the same way.
  if (SkillRecord* r = OpenRecord(this)) r->buttonGroup = static_cast<uint8_t>(group);
}
void OBJ_CBase::Command14008(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagCancelFirst, on);
}
void OBJ_CBase::Command14009(uint32_t kind) {
  if (SkillRecord* r = OpenRecord(this)) r->kind = Signed(kind);
}
void OBJ_CBase::Command14010(uint32_t moveClass) {
  if (SkillRecord* r = OpenRecord(this)) r->moveClass = Signed(moveClass);
}

// The high part of the preset selects the button and the low byte the motion. For example 0x203
// gives group 2 and low 3: grounded, motion codes 0x5F and 0x4D, button code 0xD, kind 1. A preset
// that fits no branch, such as the 0 passed by Command14000, leaves the record as it is.
void OBJ_CBase::Command14011(uint32_t preset) {
  const uint32_t group = preset >> 8, low = preset & 0xFF;
  if (preset == 1) {
    Command14009(1);
  } else if (preset == 2 || preset == 0x605 || preset == 0x606) {
    Command14009(2);
    // The three presets share kind 2 and button group 1 and differ only in the class: 2 gives 1,
    // 0x605 gives 2 and 0x606 gives 3.
    Command14010(preset == 2 ? 1 : preset == 0x605 ? 2 : 3);
    Command14007(1);
  } else if (group >= 1 && group <= 5 && low <= 0x11) {
    // One or two motion codes by the low byte, then the button code by the group.
    static constexpr uint32_t kMotions[0x12][2] = {
        {0x37, 0}, {0x45, 0}, {0x51, 0}, {0x5F, 0x4D}, {0x4D, 0}, {0x79, 0x4D}, {0x85, 0}, {0x93, 0}, {0x9F, 0},
        {0x37, 0}, {0x45, 0}, {0x51, 0}, {0x5F, 0},    {0, 0},    {0x79, 0},    {0x85, 0}, {0x93, 0}, {0x9F, 0}};
    static constexpr uint32_t kButtons[6] = {0, 4, 0xD, 0x16, 0x1F, 0x28};
    // Rows 0 to 8 are the ground forms and rows 9 to 0x11 the air forms of the same motions. The
    // air rows carry at most one code, and row 0xD none, so preset 0x10D stores just the button
    // code 4. The branch test keeps low inside the 0x12 rows.
    Command14003(low <= 8 ? kGrounded : kAirborne);
    for (uint32_t motion : kMotions[low])
      if (motion) Command14012(motion);
    Command14012(kButtons[group]);
    Command14009(1);
  } else if (preset == 0x600 || preset == 0x601) {
    Command14003(preset == 0x600 ? kGrounded : kAirborne);
    Command14012(0xD2);
    Command14033(1);
    Command14007(1);
    Command14009(1);
  } else if (preset == 0x602) {
    // This undoes the default that Command14001 has just set, so the computer player's flag is off
    // for the move unless the script calls Command15000 again.
    Command15000(0);
    Command14003(kGrounded);
    Command14003(0x3064);
    Command14012(0xD4);
    Command14029(1);
    Command14009(1);
  } else if (preset == 0x603) {
    Command14008(1);
    Command14003(kGrounded);
    Command14012(0xD5);
    Command14006(1);
    Command14003(0x2002);
    Command15000(0);
    Command14009(1);
  } else if (preset == 0x604) {
    Command14003(kGrounded);
    Command14012(0xD2);
    Command14012(0x5F);
    Command14033(1);
    Command14007(1);
    Command14009(1);
  }
}

void OBJ_CBase::Command14012(uint32_t code) {
  // Codes past the table's 250 entries are refused rather than stored.
  if (code >= uint32_t(SkillRecord::kInputCodes)) return;
  if (SkillRecord* r = OpenRecord(this)) StoreInFirstFree(r->inputs, SkillRecord::kInputs, Signed(code));
}

void OBJ_CBase::Command14013(VX_String32 name) {
  if (SkillRecord* r = OpenRecord(this)) r->actionName = name;
}
void OBJ_CBase::Command14014(uint32_t param) {
  if (SkillRecord* r = OpenRecord(this)) r->actionParam = Signed(param);
}

void OBJ_CBase::Command14015(uint32_t xMin, uint32_t xMax, uint32_t yMin, uint32_t yMax, uint32_t inside,
                             uint32_t outside) {
  SkillRecord* r = OpenRecord(this);
  if (!r) return;
  const uint32_t box[6] = {xMin, xMax, yMin, yMax, inside, outside};
  for (int i = 0; i < 6; ++i) r->cpuBox[i] = Signed(box[i]);
  // The flag goes on whatever the numbers are, so even a box of six zeros raises it.
  r->flags |= kFlagDistanceBox;
}

void OBJ_CBase::Command14017(uint32_t nearWeight, uint32_t farWeight, uint32_t offsetX, uint32_t offsetY) {
  SkillRecord* r = OpenRecord(this);
  if (!r) return;
  r->cpuWeightNear = Signed(nearWeight);
  r->cpuWeightFar = Signed(farWeight);
  r->cpuDistOffsetX = Signed(offsetX);
  r->cpuDistOffsetY = Signed(offsetY);
}

void OBJ_CBase::Command14018(uint32_t group1, uint32_t group2, uint32_t group3) {
  SkillRecord* r = OpenRecord(this);
  if (!r) return;
  // All three flags are written on every call, so a zero operand turns its group off rather than
  // leaving an earlier setting in place.
  Switch(r->flags, kFlagFreeGroup1, group1);
  Switch(r->flags, kFlagFreeGroup2, group2);
  Switch(r->flags, kFlagFreeGroup3, group3);
}

void OBJ_CBase::Command14019(VX_String32 name) {
  if (SkillRecord* r = OpenRecord(this)) r->inputFunction = name;
}
void OBJ_CBase::Command14020(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagNoRestart, on);
}
void OBJ_CBase::Command14021(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagHalfZero, on);
}
void OBJ_CBase::Command14022(uint32_t limit) {
  if (SkillRecord* r = OpenRecord(this)) r->useLimit = static_cast<uint8_t>(limit);
}
void OBJ_CBase::Command14023(uint32_t percent) {
  if (SkillRecord* r = OpenRecord(this)) r->healthLimit = Signed(percent);
}
void OBJ_CBase::Command14024(VX_String32 name) {
  if (SkillRecord* r = OpenRecord(this)) r->conditionFunction = name;
}
void OBJ_CBase::Command14025(uint32_t selector) {
  if (SkillRecord* r = OpenRecord(this)) r->inputObject = Signed(selector);
}
void OBJ_CBase::Command14026(uint32_t inputSwitch) {
  if (SkillRecord* r = OpenRecord(this)) r->inputSwitch = Signed(inputSwitch);
}
void OBJ_CBase::Command14027(VX_String32 name) {
  if (SkillRecord* r = OpenRecord(this)) r->useCountOf = name;
}
void OBJ_CBase::Command14029(uint32_t always) {
  if (SkillRecord* r = OpenRecord(this)) r->inputAlways = Signed(always);
}
void OBJ_CBase::Command14030(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagNeedsBurst, on);
}
void OBJ_CBase::Command14033(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagFollowUp, on);
}

namespace {

// Both ramps of four words take their operands in order.
void StoreRamp(int32_t* ramp, std::initializer_list<uint32_t> words) {
  // The length is not checked here, so the destination needs room for every word passed: four for
  // the level and gauge ramps, five for cpuExtraRamp, whose first word is the enable value.
  for (uint32_t w : words) *ramp++ = Signed(w);
}

// A range of the six-entry lists; an index outside 0..5 is ignored.
void StoreRange(int32_t (*ranges)[2], uint32_t index, uint32_t lo, uint32_t hi) {
  if (index >= 6) return;
  ranges[index][0] = Signed(lo);
  ranges[index][1] = Signed(hi);
}

}  // namespace

// The computer-player data of the open record; 15018 and 15019 write the fighter.
void OBJ_CBase::Command15000(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagCPU, on);
}
void OBJ_CBase::Command15003(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagHuman, on);
}
void OBJ_CBase::Command15014(uint32_t factor) {
  if (SkillRecord* r = OpenRecord(this)) r->cpuWeightOwnAttack = Signed(factor);
}
void OBJ_CBase::Command15017(uint32_t minimum, uint32_t maximum) {
  SkillRecord* r = OpenRecord(this);
  if (!r) return;
  r->cpuCooldownMin = Signed(minimum);
  r->cpuCooldownMax = Signed(maximum);
}
void OBJ_CBase::Command15020(uint32_t levelLo, uint32_t levelHi, uint32_t factorLo, uint32_t factorHi) {
  if (SkillRecord* r = OpenRecord(this)) StoreRamp(r->cpuLevelRamp, {levelLo, levelHi, factorLo, factorHi});
}

void OBJ_CBase::Command15001(uint32_t input, uint32_t frames, uint32_t extra) {
  SkillTable* t = OwnerTable(this);
  SkillRecord* r = OpenRecord(this);
  if (!t || !r) return;
  // The first step fixes where the move's run starts in the shared key array. With 10 keys in use,
  // a move that adds three steps gets cpuKeys 10 and fills entries 10 to 12; the next move then
  // starts at 13.
  if (r->cpuKeyCount == 0) r->cpuKeys = t->cpuKeyFill;
  if (t->cpuKeyFill >= SkillTable::kCPUKeys) {
    Assert(kCommandSource, __LINE__, "SkillCPU_AddKey over flow");
    return;
  }
  // Steps stay contiguous only while the move's steps are added before the next move's.
  const int64_t at = int64_t(r->cpuKeys) + r->cpuKeyCount;
  if (at < 0 || at >= SkillTable::kCPUKeys) return;
  SkillCPUKey& key = t->cpuKeys[at];
  // Input and frames are cut to 16 bits, while extra keeps its full width.
  key.input = static_cast<uint16_t>(input);
  key.frames = static_cast<uint16_t>(frames);
  key.extra = Signed(extra);
  // Both counters must rise together: the record's count gives the length of its run, and the
  // table's fill gives the start of the next move's run.
  ++r->cpuKeyCount;
  ++t->cpuKeyFill;
}
void OBJ_CBase::Command15004(uint32_t on) {
  if (SkillRecord* r = OpenRecord(this)) Switch(r->flags, kFlagNotSelected, on);
}
void OBJ_CBase::Command15005(uint32_t weight) {
  if (SkillRecord* r = OpenRecord(this)) r->cpuWeightCancel = Signed(weight);
}
void OBJ_CBase::Command15006(uint32_t weight) {
  if (SkillRecord* r = OpenRecord(this)) r->cpuWeightFree = Signed(weight);
}
void OBJ_CBase::Command15007(uint32_t value) {
  if (SkillRecord* r = OpenRecord(this)) r->cpuValue = Signed(value);
}
void OBJ_CBase::Command15008() {
  // This command and the two after it take no operand and can only set their bits, which may be
  // combined on one move.
  if (SkillRecord* r = OpenRecord(this)) r->flags |= kFlagCPUVsCrouch;
}
void OBJ_CBase::Command15009() {
  if (SkillRecord* r = OpenRecord(this)) r->flags |= kFlagCPUVsStand;
}
void OBJ_CBase::Command15010() {
  if (SkillRecord* r = OpenRecord(this)) r->flags |= kFlagCPUVsGuard;
}
void OBJ_CBase::Command15011(uint32_t factor) {
  if (SkillRecord* r = OpenRecord(this)) r->cpuWeightVsJump = Signed(factor);
}
void OBJ_CBase::Command15012(uint32_t factor) {
  if (SkillRecord* r = OpenRecord(this)) r->cpuWeightOppState2 = Signed(factor);
}
void OBJ_CBase::Command15013(uint32_t factor) {
  if (SkillRecord* r = OpenRecord(this)) r->cpuWeightOppState1 = Signed(factor);
}
void OBJ_CBase::Command15015(uint32_t lo, uint32_t hi) {
  SkillRecord* r = OpenRecord(this);
  if (!r) return;
  r->cpuThinkMin = Signed(lo);
  r->cpuThinkMax = Signed(hi);
}
void OBJ_CBase::Command15016(uint32_t index, uint32_t lo, uint32_t hi) {
  if (SkillRecord* r = OpenRecord(this)) StoreRange(r->cpuRangesA, index, lo, hi);
}
void OBJ_CBase::Command15018(uint32_t factor) {
  // The factor belongs to the fighter as a whole, so this command and Command15019 also take
  // effect while no record is open.
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->cpuParams.cpuJumpFactor = Signed(factor);
}
void OBJ_CBase::Command15019(uint32_t factor) {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->cpuParams.cpuBackFactor = Signed(factor);
}
void OBJ_CBase::Command15021(uint32_t factor) {
  if (SkillRecord* r = OpenRecord(this)) r->cpuWeightAir = Signed(factor);
}
void OBJ_CBase::Command15022(uint32_t gaugeLo, uint32_t gaugeHi, uint32_t factorLo, uint32_t factorHi) {
  if (SkillRecord* r = OpenRecord(this)) StoreRamp(r->cpuGaugeRamp, {gaugeLo, gaugeHi, factorLo, factorHi});
}
void OBJ_CBase::Command15023(uint32_t selector) {
  if (SkillRecord* r = OpenRecord(this)) r->cpuDistanceObject = Signed(selector);
}
void OBJ_CBase::Command15024(VX_String32 move, VX_String32 follow, uint32_t factor) {
  // The move is found by name, so it need not be open but must have been begun earlier. An unknown
  // name passes without a report, unlike in Command16000.
  OBJ_CCharBase* f = AsFighter(owner.Get());
  if (!f) return;
  SkillTable& t = f->skillTable;
  // A linear search: the name index is sorted only after the scripts have run.
  for (int32_t i = 0; i < t.skillCount && i < SkillTable::kRecords; ++i) {
    SkillRecord& r = t.records[i];
    if (!(r.name == move)) continue;
    // A full follow list drops the new entry. The search ends at the first record with the name in
    // either case, so a later record of the same name is not touched.
    if (r.followCount < 0 || r.followCount >= SkillRecord::kFollows) return;
    r.followNames[r.followCount] = follow;
    r.followWeights[r.followCount] = Signed(factor);
    ++r.followCount;
    return;
  }
}
void OBJ_CBase::Command15025(uint32_t enable, uint32_t lo, uint32_t hi, uint32_t factorLo, uint32_t factorHi) {
  if (SkillRecord* r = OpenRecord(this)) StoreRamp(r->cpuExtraRamp, {enable, lo, hi, factorLo, factorHi});
}
void OBJ_CBase::Command15026(uint32_t index, uint32_t lo, uint32_t hi) {
  if (SkillRecord* r = OpenRecord(this)) StoreRange(r->cpuRangesB, index, lo, hi);
}

// ----- the common move set -----

namespace {

VX_String32 Text(const char* text) {
  VX_String32 name;
  name.Assign(text);
  return name;
}

}  // namespace

// The whole move table is emptied first, so this has to run before the script defines the
// fighter's own moves; any defined earlier are lost. Every record goes through the same commands
// that scripts use, and each one is closed before the next begins.
void OBJ_CBase::Command14000() {
  OBJ_CCharBase* f = AsFighter(owner.Get());
  if (!f) return;
  f->skillTable.Reset();
  // The index goes with the records, so a name never finds a record of an old table.
  f->skillTable.nameIndex.Clear();
  // Preset 0 adds no conditions or inputs, so each block below states its own. The record stays
  // open after this helper, and Command14002 has to end the block.
  const auto begin = [this](const char* name, int32_t kind) {
    Command14001(Text(name), 0);
    Command14009(static_cast<uint32_t>(kind));
  };
  const VX_String32 jumpPre = Text("CmnActJumpPre");

  begin("Neutral", 3);
  Command14013(VX_String32());
  // Command14001 switched the human flag on; with it off again, Neutral keeps only the
  // computer-player flag.
  Command15003(0);
  Command14017(1000, 1, 0, 0);
  Command14002();

  begin("FWalk", 4);
  Command14003(kGrounded);
  Command14012(120);
  Command14013(Text("CmnActFWalk"));
  Command14002();

  // Bit 0x8 of constantFlags leaves this move out, so it must be set before the command runs.
  // Later records then move down by one: BWalk is record 3 with FDash and record 2 without it.
  // Look moves up by name, not by a fixed number.
  if (!(f->constantFlags & 0x8)) {
    begin("FDash", 6);
    Command14003(kGrounded);
    Command14012(217);
    Command14013(Text("CmnActFDash"));
    Command15017(90, 180);
    Command14017(500, 50000, 0, 0);
    Command14002();
  }

  begin("BWalk", 5);
  Command14003(kGrounded);
  Command14012(94);
  Command14013(Text("CmnActBWalk"));
  Command14002();

  begin("BDash", 7);
  Command14003(kGrounded);
  Command14003(0x3065);
  Command14012(218);
  Command14013(Text("CmnActBDash"));
  Command15017(90, 180);
  Command15014(3000);
  // The operands are the two levels followed by their two factors: level 500 goes with factor 1
  // and level 1000 with factor 1000.
  Command15020(500, 1000, 1, 1000);
  Command14017(1000, 1, 0, 0);
  Command14002();

  // The jumps: code 216 (up), the direction code, 215 for a high jump.
  struct Jump {
    const char* name;
    int32_t kind;
    uint32_t direction;  // 0 none
    bool high;
    uint32_t param;
  };
  // The six jumps share one action, CmnActJumpPre, and the parameter tells them apart. The
  // directions 95 and 121 are the codes written 0x5F and 0x79 in the presets.
  static constexpr Jump kJumps[] = {
      {"VJump", 10, 0, false, 0x8008},      {"BJump", 9, 95, false, 0x20008},
      {"FJump", 8, 121, false, 0x10008},    {"VHighJump", 13, 0, true, 0x8004},
      {"BHighJump", 12, 95, true, 0x20004}, {"FHighJump", 11, 121, true, 0x10004},
  };
  // FHighJump, for example, stores the inputs 216, 121 and 215, the conditions 0x2006 and
  // kGrounded, and the parameter 0x10004. VJump stores only input 216 and condition 0x2006.
  for (const Jump& jump : kJumps) {
    begin(jump.name, jump.kind);
    Command14012(216);
    if (jump.direction) Command14012(jump.direction);
    if (jump.high) Command14012(215);
    Command14003(0x2006);
    if (jump.high) Command14003(kGrounded);
    Command14013(jumpPre);
    Command14014(jump.param);
    Command14002();
  }

  // The air dashes reuse the input codes of the ground dashes, 218 back and 217 forward, and are
  // told apart by the airborne condition. They are defined even when constantFlags leaves FDash
  // out.
  begin("BAirDash", 15);
  Command14012(218);
  Command14003(0x2007);
  Command14003(kAirborne);
  Command14003(0x3049);
  Command14003(0x3065);
  Command14013(Text("CmnActAirBDash"));
  Command14002();

  begin("FAirDash", 14);
  Command14012(217);
  Command14003(0x2007);
  Command14003(kAirborne);
  Command14003(0x3049);
  Command14013(Text("CmnActAirFDash"));
  Command14017(500, 50000, 0, 0);
  Command14002();
}

// ----- moves by name and the input page -----

void OBJ_CBase::Command14067(uint32_t page) {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->inputPage = Signed(page);
}

void OBJ_CBase::Command16000(VX_String32 name, uint32_t factor, uint32_t on) {
  // No record needs to be open here, and the open one, if there is one, stays open.
  SkillRecord* r = NamedRecord(this, name);
  if (!r) return;
  r->cpuNameFactor = Signed(factor);
  r->cpuNameFactorOn = Signed(on);
}

void OBJ_CBase::Command16001(VX_String32 name, uint32_t lo, uint32_t hi) {
  SkillRecord* r = NamedRecord(this, name);
  if (!r) return;
  // The draw comes after the name check, so an unknown name takes no number from the battle
  // generator.
  const int32_t draw = static_cast<int32_t>(VX_Random::Next(kBattleGenerator));
  // The subtraction is done in 64 bits because the bounds can lie further apart than 32 bits hold,
  // as with -2000000000 and 2000000000. For 90 and 180 the span is 90, so a draw of 200 leaves 20
  // and stores 110; 180 itself is not reached.
  const int64_t span = int64_t(Signed(hi)) - Signed(lo);
  // An empty range keeps its draw (so the sequence stays the same) and stores lo.
  r->cpuCooldown = span > 0 ? Wrap(Signed(lo) + draw % span) : Signed(lo);
}

// ----- easy-mode lists -----

void OBJ_CBase::Command14035(VX_String32 move, uint32_t inputTest) {
  EasyModeEntry* e = AddEasyEntry(this);
  if (!e) return;
  e->move = move;
  e->inputTest = Signed(inputTest);
}

void OBJ_CBase::Command14044(VX_String32 move, uint32_t inputTest, uint32_t inputIndex) {
  EasyModeEntry* e = AddEasyEntry(this);
  if (!e) return;
  e->move = move;
  e->inputTest = Signed(inputTest);
  e->inputIndex = Signed(inputIndex);
  // Apart from the input index, this mark is what sets the entry apart from one added by
  // Command14035, which does not write the field.
  e->strict = 1;
}

void OBJ_CBase::Command14043() {
  // This command and the three after it adjust an entry that already exists, so they belong after
  // the Command14035 or Command14044 that adds it. Without a current entry they do nothing.
  if (EasyModeEntry* e = CurrentEasyEntry(this)) e->entryFlags |= EasyModeEntry::kSkip;
}

void OBJ_CBase::Command14045(uint32_t mode, uint32_t distance) {
  EasyModeEntry* e = CurrentEasyEntry(this);
  if (!e) return;
  e->distanceMode = Signed(mode);
  e->distance = Signed(distance);
}

void OBJ_CBase::Command14046(uint32_t condition) {
  if (EasyModeEntry* e = CurrentEasyEntry(this)) e->condition = Signed(condition);
}

void OBJ_CBase::Command14047() {
  // The bit is added to the others, so an entry can carry both kSkip and kVariant.
  if (EasyModeEntry* e = CurrentEasyEntry(this)) e->entryFlags |= EasyModeEntry::kVariant;
}

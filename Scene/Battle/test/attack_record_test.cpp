// The attack record and hit-parameter record commands, run through the dispatcher on
// objects of a live object manager: every word, byte and name lands at its offset of the
// record and nowhere else, the clamps, the damage scaling, the flag word, the copy of
// another object's attack, and how the records written by these commands resolve when an
// attack is received.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/fatal_error.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "tools/kit/attack_action.h"
#include "tools/kit/ksscript.h"

namespace {

// The largest int32 serves as the "not set" mark of a record word. A word holding it takes its
// value from the level table later, as the damage and hit-stun tests below show, so 0 and negative
// numbers remain usable as explicit values.
constexpr int32_t kRecordUnset = 0x7fffffff;
constexpr size_t kRecordBytes = 444, kHitRecordBytes = 100;
// The tables below name fields by byte offset, and word k of the attack record sits at offset 4 k:
// words[3] is offset 12, words[58] is offset 232. A layout change that alters a size stops the
// build here instead of shifting the expectations.
static_assert(sizeof(AttackData) == kRecordBytes);
static_assert(sizeof(HitParams) == kHitRecordBytes);
static_assert(offsetof(HitParams, words) == 8);

using Image = std::array<uint8_t, kRecordBytes>;
using HitImage = std::array<uint8_t, kHitRecordBytes>;

// Copies the record's raw bytes, so a test can compare fields that share a word, name buffers and
// untouched neighbours in one go, without relying on the members' types.
Image ImageOf(const AttackData& record) {
  Image image;
  std::memcpy(image.data(), &record, sizeof record);
  return image;
}

// Bytes 6 and 7 are padding before the words: whatever the object's memory held before,
// never part of the record, so they read as 0.
HitImage ImageOf(const HitParams& record) {
  HitImage image;
  std::memcpy(image.data(), &record, sizeof record);
  image[6] = image[7] = 0;
  return image;
}

// Bytes expected at an offset of a record.
struct Patch {
  // Counted from the record's first byte. In a hit-parameter record the header bytes are at 0 to 5
  // and the words start at 8.
  size_t offset;
  std::vector<uint8_t> bytes;
};

// Splits the value low byte first, the order in which the record holds it in memory. The cast to
// unsigned keeps the shifts well defined for negative values: -20 becomes EC FF FF FF.
Patch I32(size_t offset, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return {offset, {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)}};
}
Patch U8(size_t offset, uint8_t v) { return {offset, {v}}; }
// A name field is 32 bytes, zero-filled behind the text, so the comparison also covers the tail:
// "EffA" at 152 expects 4 letters and 28 zeros, up to the next field at 184. The text must fit in
// 32 bytes, since the copy into the buffer has no check.
Patch Text(size_t offset, const char* text) {
  std::vector<uint8_t> bytes(32, 0);
  std::memcpy(bytes.data(), text, std::strlen(text));
  return {offset, bytes};
}

template <class Array>
void Apply(Array& image, const std::vector<Patch>& patches) {
  // Patches go in by list order, so a later one wins where two overlap. Nothing checks the range:
  // offset plus size must stay inside the image.
  for (const Patch& p : patches) std::memcpy(image.data() + p.offset, p.bytes.data(), p.bytes.size());
}

// The attack record after the reset command, byte by byte from the record's table; bytes
// 41 to 43 (the rest of the throw word) keep what they held, here `kept`.
Image ResetImage(uint8_t kept) {
  // The braces zero the image, so a byte missing from the list below is expected to be 0 after the
  // reset, not ignored.
  Image image{};
  Apply(image, {I32(8, kRecordUnset), I32(12, 0x8000), I32(16, kRecordUnset), I32(20, kRecordUnset), I32(24, kRecordUnset),
                I32(28, kRecordUnset), I32(32, 15), U8(41, kept), U8(42, kept), U8(43, kept), I32(44, kRecordUnset), I32(48, 2),
                I32(52, kRecordUnset), I32(56, kRecordUnset), I32(60, -1), I32(64, -1), I32(68, -1), I32(72, -1), I32(76, -1),
                U8(81, 1), I32(92, kRecordUnset), I32(220, kRecordUnset), I32(232, 1), I32(236, 1000), U8(241, 1), U8(242, 1),
                I32(320, kRecordUnset), I32(324, kRecordUnset), I32(352, 1000000), I32(356, -1000000), I32(380, -1),
                I32(384, -1), I32(408, 30)});
  return image;
}

// A hit-parameter record after the reset: header bytes 0, every word unset.
HitImage HitResetImage(const HitParams& record) {
  // The record passed in leaves no trace in the result: bytes 0 to 5 are zeroed here, 6 and 7 by
  // ImageOf, and the 23 words overwrite 8 to 99.
  HitImage image = ImageOf(record);
  for (size_t i = 0; i < 6; ++i) image[i] = 0;
  for (size_t k = 0; k < 23; ++k) Apply(image, {I32(8 + 4 * k, kRecordUnset)});
  return image;
}

// Gives each test a fighter f and an object e spawned from it, so that commands can run on a child
// whose parent and owner are known. Tests call Run to send a command and then compare the record's
// bytes with an expected image.
class AttackRecordTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    f = Fighter(0);
    e = Spawn(f);
    // The constant is a percentage applied to the level's default damage. At 100 it leaves the
    // table values as they are; tests of the scaling set their own.
    f->constant18260 = 100;
    savedMode = GAME_GetGameWork().GameMode;
  }
  void TearDown() override {
    // The game work is global and outlives the test, so what the drain-word test changes is undone
    // here, where it also happens after a failed ASSERT. The mode goes back to its saved value,
    // the flag to 0.
    GAME_GetGameWork().BattleSlot[0].BossFlag = 0;
    GAME_GetGameWork().GameMode = savedMode;
    ObjectTest::TearDown();
  }
  // One command through the dispatcher, written by the kit's script writer (a script
  // without entries: its code follows the entry count).
  void Run(OBJ_CBase* o, uint32_t id, const std::vector<kit::ScriptArg>& args = {}) {
    // The script buffer lives until this call returns. The 4 bytes skipped below are the entry
    // count, so the dispatcher starts directly at the command's id.
    kit::ScriptBuilder script;
    script.CommandList(id, args);
    const kit::Bytes file = script.Build();
    o->ExecuteCommand(file.data() + 4);
  }

  OBJ_CCharBase* f = nullptr;
  OBJ_CBase* e = nullptr;
  uint32_t savedMode = 0;
};

TEST_F(AttackRecordTest, TheResetWritesTheTablesValuesOverAnyRecord) {
  // A pattern that is neither 0 nor the unset value makes any byte the reset misses show up. Bytes
  // 41 to 43 are expected to come through as 0xA5.
  std::memset(static_cast<void*>(&e->attackData), 0xA5, sizeof e->attackData);
  std::memset(static_cast<void*>(&e->normalHitParams), 0xA5, sizeof e->normalHitParams);
  std::memset(static_cast<void*>(&e->counterHitParams), 0xA5, sizeof e->counterHitParams);
  Run(e, 9000);
  const Image expected = ResetImage(0xA5);
  const Image actual = ImageOf(e->attackData);
  for (size_t i = 0; i < kRecordBytes; ++i) EXPECT_EQ(actual[i], expected[i]) << "byte " << i;
  EXPECT_EQ(ImageOf(e->normalHitParams), HitResetImage(e->normalHitParams));
  EXPECT_EQ(ImageOf(e->counterHitParams), HitResetImage(e->counterHitParams));
}

TEST_F(AttackRecordTest, EverySetterWritesItsOffsetsAndNothingElse) {
  // Operands don't always follow the record's order: 11032 puts its second operand at 68 and its
  // third at 64, and 11074 is shuffled too. An empty patch list, as for 11060, expects the record
  // to stay as the reset left it. 11034 and 11056 write 0 because the reset leaves 1 there.
  const struct {
    uint32_t id;
    std::vector<kit::ScriptArg> args;
    std::vector<Patch> written;
  } cases[] = {
      {9001, {7}, {I32(0, 7)}},
      {9002, {3}, {I32(4, 3)}},
      {9003, {1234}, {I32(8, 1234)}},
      {11000, {21}, {I32(28, 21)}},
      {11001, {1, 2, 3}, {I32(16, 1), I32(20, 2), I32(24, 3)}},
      {11002, {-5}, {I32(32, -5)}},
      {11023, {0x1FF}, {U8(36, 0xFF)}},
      {11024, {7}, {U8(40, 7)}},
      {11026, {9}, {U8(38, 9)}},
      {11028, {11}, {I32(44, 11)}},
      {11029, {12}, {I32(48, 12)}},
      {11030, {13}, {I32(52, 13)}},
      {11031, {14}, {I32(56, 14)}},
      {11032, {1, 2, 3, 4}, {I32(60, 1), I32(64, 3), I32(68, 2), I32(72, 4)}},
      {11033, {5}, {U8(80, 5)}},
      {11034, {0}, {U8(81, 0)}},
      {11035, {42}, {U8(82, 42)}},
      {11036, {43}, {U8(83, 43)}},
      {11037, {44}, {U8(84, 44)}},
      {11038, {45}, {U8(85, 45)}},
      {11039, {46}, {U8(86, 46)}},
      {11040, {47}, {U8(87, 47)}},
      {11042, {2}, {I32(88, 2)}},
      {11043, {23}, {I32(92, 23)}},
      {11044, {24}, {I32(96, 24)}},
      {11045, {25}, {I32(100, 25)}},
      {11046, {26}, {I32(104, 26)}},
      {11047, {"ThrowAct"}, {Text(108, "ThrowAct")}},
      {11048, {35}, {I32(140, 35)}},
      {11049, {36}, {I32(144, 36)}},
      {11050, {3, "EffA"}, {I32(148, 3), Text(152, "EffA")}},
      {11051, {4, "EffB"}, {I32(184, 4), Text(188, "EffB")}},
      {11052, {55}, {I32(220, 55)}},
      {11053, {56}, {I32(224, 56)}},
      {11054, {19}, {I32(76, 19)}},
      {11055, {6}, {U8(228, 6)}},
      {11056, {0}, {I32(232, 0)}},
      {11057, {59}, {I32(236, 59)}},
      {11058, {9, 8, 7, 6}, {U8(241, 9), U8(242, 8), U8(243, 7), U8(244, 6)}},
      {11059, {3}, {U8(240, 3)}},
      {11060, {5}, {}},
      {11061, {62}, {I32(248, 62)}},
      {11062, {63}, {I32(252, 63)}},
      {11063, {64}, {I32(256, 64)}},
      {11064, {65}, {I32(260, 65)}},
      {11065, {66}, {I32(264, 66)}},
      {11066, {67}, {I32(268, 67)}},
      {11067, {68}, {I32(272, 68)}},
      {11069, {"Finish"}, {Text(276, "Finish")}},
      {11070, {77}, {I32(308, 77)}},
      {11071, {78}, {I32(312, 78)}},
      {11072, {1, 2, 3}, {I32(316, 1), I32(320, 2), I32(324, 3)}},
      {11073, {82}, {I32(328, 82)}},
      {11074,
       {10, -20, 30, 0x104, 5, 6, 7},
       {I32(332, 10), I32(356, -20), I32(352, 30), U8(340, 4), I32(336, 5), I32(344, 6), I32(348, 7)}},
      {11075, {1, 2}, {I32(360, 1), I32(364, 2)}},
      {11076, {92}, {I32(368, 92)}},
      {11087, {1, 2}, {I32(372, 1), I32(376, 2)}},
      {11089, {95}, {I32(380, 95)}},
      {11090, {96}, {I32(384, 96)}},
      {11091, {97}, {I32(388, 97)}},
      {11096, {1, 2}, {I32(392, 1), I32(396, 2)}},
      {11097, {3, 4}, {I32(400, 3), I32(404, 4)}},
      {11101, {102}, {I32(408, 102)}},
      {11103, {"Pose"}, {Text(412, "Pose")}},
  };
  for (const auto& c : cases) {
    // A fresh reset for each case keeps an earlier setter's bytes from hiding a stray write. The
    // expectation starts from the record as it really is after the reset, so a wrong reset value
    // fails its own test and not all of these.
    Run(e, 9000);
    Image expected = ImageOf(e->attackData);
    Apply(expected, c.written);
    Run(e, c.id, c.args);
    const Image actual = ImageOf(e->attackData);
    for (size_t i = 0; i < kRecordBytes; ++i) EXPECT_EQ(actual[i], expected[i]) << c.id << " byte " << i;
  }
}

TEST_F(AttackRecordTest, CommandSizesAndRawOperandSlots) {
  // Every id of the two groups takes 8 bytes except these.
  const struct {
    // A command takes 4 bytes for its id, 4 for each number and 32 for each name: 11050 with a
    // number and a name is 4 + 4 + 32 = 40, and 11074 with seven numbers is 4 + 28 = 32.
    uint32_t id, size;
  } others[] = {{9000, 4},   {9004, 4},   {11001, 16}, {11032, 20}, {11047, 36}, {11050, 40},
                {11051, 40}, {11058, 20}, {11069, 36}, {11072, 16}, {11074, 32}, {11075, 12},
                {11087, 12}, {11096, 12}, {11097, 12}, {11098, 12}, {11103, 36}};
  std::vector<uint32_t> ids = {9000, 9001, 9002, 9003, 9004, 10000, 10001, 11000, 11001, 11002};
  for (uint32_t id = 9015; id <= 9020; ++id) ids.push_back(id);
  for (uint32_t id = 11023; id <= 11104; ++id)
    if (id != 11027 && id != 11041) ids.push_back(id);
  for (uint32_t id : ids) {
    uint32_t size = 8;
    for (const auto& o : others)
      if (o.id == id) size = o.size;
    EXPECT_EQ(KS_CommandSize(id), size) << id;
  }
  // First ids of the hit-word groups. The setters b and b + 2 carry one operand, the unsetters b +
  // 1 and b + 3 none. The step is mostly 12, but 9226 and 9298 are not in the list, so the ids
  // can't be computed from an index.
  for (uint32_t b : {9070u, 9082u, 9094u, 9106u, 9118u, 9130u, 9142u, 9154u, 9166u, 9178u, 9190u, 9202u, 9214u,
                     9238u, 9250u, 9262u, 9274u, 9286u, 9310u, 9322u, 9334u, 9346u, 9358u}) {
    EXPECT_EQ(KS_CommandSize(b), 8u) << b;
    EXPECT_EQ(KS_CommandSize(b + 1), 4u) << b + 1;
    EXPECT_EQ(KS_CommandSize(b + 2), 8u) << b + 2;
    EXPECT_EQ(KS_CommandSize(b + 3), 4u) << b + 3;
  }

  // Commands as raw little-endian slots: narrow operands take the low byte of theirs.
  const std::vector<uint32_t> commands[] = {
      {11074, 10, static_cast<uint32_t>(-20), 30, 0xABCD0104, 5, 6, 7},
      {11058, 0xFF09, 0x1208, 0xFFFFFF07, 6},
      {11035, 0xFFFFFF05},
      {11024, 0x1207},
      {9015, 0x3344},
  };
  Run(e, 9000);
  for (const std::vector<uint32_t>& words : commands) {
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
    // The dispatcher reads operands from a bare pointer, so the slots written here must match the
    // command's size before it runs.
    ASSERT_EQ(KS_CommandSize(words[0]), bytes.size()) << words[0];
    e->ExecuteCommand(bytes.data());
  }
  // The junk in the high bytes must not reach the neighbours: 11024 with 0x1207 stores 7 at byte
  // 40 and leaves byte 41 at 0, and 11035 with 0xFFFFFF05 stores 5 at 82 and leaves 83 at 0.
  Image expected = ResetImage(0);
  Apply(expected, {I32(332, 10), I32(356, -20), I32(352, 30), U8(340, 4), I32(336, 5), I32(344, 6), I32(348, 7),
                   U8(241, 9), U8(242, 8), U8(243, 7), U8(244, 6), U8(82, 5), U8(40, 7)});
  EXPECT_EQ(ImageOf(e->attackData), expected);
  EXPECT_EQ(e->normalHitParams.header[0], 0x44);
}

TEST_F(AttackRecordTest, FlagCommandsSwitchTheirBitOfTheFlagWord) {
  const struct {
    uint32_t id, bit;
  } flags[] = {{11068, 0x1},     {11078, 0x4},     {11079, 0x8},     {11080, 0x10},     {11081, 0x20},
               {11082, 0x40},    {11083, 0x80},    {11084, 0x100},   {11085, 0x200},    {11086, 0x400},
               {11088, 0x800},   {11092, 0x1000},  {11093, 0x2000},  {11094, 0x4000},   {11095, 0x8000},
               {11099, 0x20000}, {11100, 0x40000}, {11102, 0x80000}, {11104, 0x100000}};
  for (const auto& flag : flags) {
    Run(e, 9000);
    // The reset leaves one flag on, and the others must not disturb it: 11068 goes from 0x8000 to
    // 0x8001 and back. For 11095, whose bit is 0x8000 itself, setting changes nothing and clearing
    // gives 0.
    EXPECT_EQ(e->attackData.words[3], 0x8000);
    Run(e, flag.id, {5});  // any non-zero operand sets
    EXPECT_EQ(static_cast<uint32_t>(e->attackData.words[3]), 0x8000u | flag.bit) << flag.id;
    Run(e, flag.id, {0});
    EXPECT_EQ(static_cast<uint32_t>(e->attackData.words[3]), 0x8000u & ~flag.bit) << flag.id;
  }
  // Outside the record: 11025 switches state flag 0x1000000.
  Run(e, 11025, {1});
  EXPECT_TRUE(e->stateFlags & 0x1000000);
  Run(e, 11025, {0});
  EXPECT_FALSE(e->stateFlags & 0x1000000);
}

TEST_F(AttackRecordTest, LevelAndGuardBytesAreClamped) {
  const struct {
    int32_t operand, level;
  } levels[] = {{7, 5}, {-1, 0}, {3, 3}, {5, 5}, {0, 0}};
  for (const auto& c : levels) {
    Run(e, 9002, {c.operand});
    EXPECT_EQ(e->attackData.words[1], c.level) << c.operand;
  }
  // The guard bytes read the slot's low byte as signed: 0x163 is 99, 0xFF is -1.
  const struct {
    int32_t operand;
    uint8_t stored;
  } guards[] = {{120, 99}, {-5, 0}, {0x163, 99}, {0xFF, 0}, {0x80, 0}, {37, 37}, {99, 99}};
  for (uint32_t id = 11035; id <= 11040; ++id) {
    for (const auto& c : guards) {
      Run(e, id, {c.operand});
      // The six ids map to consecutive bytes, 11035 to 82 up to 11040 to 87. The clamp follows the
      // narrowing to a signed byte, so 0x80 is -128 and ends at 0, while 120 ends at 99.
      EXPECT_EQ(ImageOf(e->attackData)[82 + (id - 11035)], c.stored) << id << " " << c.operand;
    }
  }
}

TEST_F(AttackRecordTest, DamageScalingAndTheDrainWords) {
  const struct {
    int32_t level, constant, damage, percent, result;
  } cases[] = {
      {3, 100, kRecordUnset, 50, 350},  // the level default 700, halved
      {3, 50, kRecordUnset, 50, 175},   // 700 x 50 % of the owner's constant, halved
      {0, 100, 1000, 33, 330},
      {0, 100, -7, 50, -3},  // truncated toward zero
      {5, 100, kRecordUnset, 100, 1000},
  };
  for (const auto& c : cases) {
    f->constant18260 = static_cast<uint8_t>(c.constant);
    Run(e, 9000);
    Run(e, 9002, {c.level});
    // Leaving out 9003 keeps the damage unset, so 10000 has to take the level's default first and
    // then store a plain number: 700 x 50 / 100 = 350, and with the constant at 50 that is 350 x
    // 50 / 100 = 175.
    if (c.damage != kRecordUnset) Run(e, 9003, {c.damage});
    Run(e, 10000, {c.percent});
    EXPECT_EQ(e->attackData.words[2], c.result) << c.level << " " << c.damage << " " << c.percent;
  }
  // 9004 makes the damage unset again.
  Run(e, 9004);
  EXPECT_EQ(e->attackData.words[2], kRecordUnset);
  // An object of kind 19 or more takes the table as it is.
  f->constant18260 = 50;
  // Depends on the 9004 above: with the damage unset, 10000 starts from the table again and not
  // from the last case's 1000. At 100 percent the result is 700, where applying the constant of 50
  // would give 350.
  e->kind = 19;
  Run(e, 9002, {3});
  Run(e, 10000, {100});
  EXPECT_EQ(e->attackData.words[2], 700);

  // The drain words: doubled while the side flag of the object's player is set; then scaled.
  Run(e, 11097, {3, -5});
  EXPECT_EQ(e->attackData.words[100], 3);
  EXPECT_EQ(e->attackData.words[101], -5);
  // Both the mode and the flag are set up for the side flag, and the assertion confirms that it is
  // on for this player, so the doubling seen below can be put down to it.
  GAME_GetGameWork().GameMode = kModeVersus;
  GAME_GetGameWork().BattleSlot[0].BossFlag = 1;
  ASSERT_TRUE(GAME_GetGameWork().IsSideActive(e->player));
  Run(e, 11097, {3, -5});
  EXPECT_EQ(e->attackData.words[100], 6);
  EXPECT_EQ(e->attackData.words[101], -10);
  // One percentage for each word, applied to the doubled values: 6 x 50 / 100 = 3 and -10 x 75 /
  // 100 = -7.5.
  Run(e, 11098, {50, 75});
  EXPECT_EQ(e->attackData.words[100], 3);
  EXPECT_EQ(e->attackData.words[101], -7);  // -7.5 truncated toward zero
}

TEST_F(AttackRecordTest, TheIgnoredCorrectionCommandIsFatalAndLeavesTheRecord) {
  Run(e, 9000);
  const Image before = ImageOf(e->attackData);
  // This local count hides the fixture's list of the same name, hence the this-> below. The
  // counter is compared with its value before the command, so earlier reports don't matter.
  const uint32_t reports = VX_FatalReportCount();
  Run(e, 11077, {1});
  EXPECT_EQ(VX_FatalReportCount(), reports + 1);
  ASSERT_FALSE(this->reports.empty());
  EXPECT_NE(this->reports.back().find("AtkMainHoseiIgnore DA ME"), std::string::npos);
  EXPECT_EQ(ImageOf(e->attackData), before);
}

TEST_F(AttackRecordTest, CopyingAnAttackTakesBothRecordsAndAdjustsThem) {
  // f is e's parent (selector 2).
  Run(f, 9000);
  // The source gets non-zero values in the fields the copy clears, guard bytes 82 to 84 and words
  // 93 and 94, because a clear of zeros would prove nothing. Byte 85 and both hit records are
  // filled to show that they are carried over.
  Run(f, 9001, {2});
  Run(f, 9002, {4});
  Run(f, 11035, {5});
  Run(f, 11036, {6});
  Run(f, 11037, {7});
  Run(f, 11038, {8});
  Run(f, 11087, {3, 4});
  Run(f, 9015, {1});
  Run(f, 9154, {20});
  Run(f, 9156, {30});

  const struct {
    // A non-zero byte at 36, 39 or 40 of the source must raise state flag 0x4000000 on the copying
    // object. Word 58 is changed on the way: 0 becomes 2 and 1 becomes 3, while 2, 3 and 7 stay.
    int byte;         // marked byte, -1 none
    int32_t hitSide;  // word 58 of the source
    bool marked;
    int32_t copiedSide;
  } cases[] = {{-1, 0, false, 2}, {36, 1, true, 3}, {39, 2, true, 2}, {40, 3, true, 3}, {-1, 7, false, 7}};
  for (const auto& c : cases) {
    // The flag raised by one case would still be there in the next and hide a missing or wrong
    // one.
    e->stateFlags = 0;
    Run(e, 9000);
    AttackData& source = f->attackData;
    // The source isn't reset between cases, so all three bytes are rewritten, which takes away the
    // previous case's mark.
    for (int b : {36, 39, 40}) reinterpret_cast<uint8_t*>(&source)[b] = b == c.byte ? 1 : 0;
    source.words[58] = c.hitSide;
    Run(e, 10001, {2});

    Image expected = ImageOf(source);
    Apply(expected, {U8(82, 0), U8(83, 0), U8(84, 0), I32(372, 0), I32(376, 0), I32(232, c.copiedSide)});
    EXPECT_EQ(ImageOf(e->attackData), expected) << c.byte << " " << c.hitSide;
    EXPECT_EQ(ImageOf(e->attackData)[85], 8);  // the fourth guard byte is kept
    EXPECT_EQ(e->stateFlags & 0x4000000, c.marked ? 0x4000000u : 0u) << c.byte;
    EXPECT_EQ(ImageOf(e->normalHitParams), ImageOf(f->normalHitParams));
    EXPECT_EQ(ImageOf(e->counterHitParams), ImageOf(f->counterHitParams));
  }
}

TEST_F(AttackRecordTest, CopyingFromNoObjectChangesNothing) {
  Run(e, 9000);
  // Level 2 and a hit word of 5 make the record differ from a freshly reset one, so a failed copy
  // that resets its target would be noticed as well. Unlike 11077, the failed copy must not report
  // anything.
  Run(e, 9002, {2});
  Run(e, 9070, {5});
  const Image record = ImageOf(e->attackData);
  const HitImage normal = ImageOf(e->normalHitParams);
  e->stateFlags = 0;
  for (uint32_t selector : {0u, 1u, 24u, 25u}) {  // none, and links that hold nothing
    Run(e, 10001, {selector});
    EXPECT_EQ(ImageOf(e->attackData), record) << selector;
    EXPECT_EQ(ImageOf(e->normalHitParams), normal) << selector;
    EXPECT_EQ(e->stateFlags, 0u) << selector;
  }
  EXPECT_TRUE(reports.empty());
}

// Hit word k is written by b, b + 1, b + 2, b + 3 (set normal, unset normal, set counter,
// unset counter) at offset 8 + 4 k of its record.
constexpr uint32_t kHitWordBase[23] = {9070, 9082, 9094, 9106, 9118, 9130, 9142, 9154, 9166, 9178, 9190, 9202,
                                       9214, 9238, 9250, 9262, 9274, 9286, 9310, 9322, 9334, 9346, 9358};

TEST_F(AttackRecordTest, HitWordCommandsWriteTheirRecordsOffsets) {
  // For k = 7 the base is 9154 and the offset 8 + 28 = 36. The four commands run one after another
  // without a reset between them, so each check also shows that the other record keeps its state.
  for (size_t k = 0; k < 23; ++k) {
    const uint32_t b = kHitWordBase[k];
    const size_t offset = 8 + 4 * k;
    Run(e, 9000);
    const HitImage reset = ImageOf(e->normalHitParams);
    HitImage set = reset;
    Apply(set, {I32(offset, -1234)});

    Run(e, b, {-1234});
    EXPECT_EQ(ImageOf(e->normalHitParams), set) << b;
    EXPECT_EQ(ImageOf(e->counterHitParams), reset) << b;
    Run(e, b + 2, {-1234});
    EXPECT_EQ(ImageOf(e->counterHitParams), set) << b + 2;
    Run(e, b + 1);
    EXPECT_EQ(ImageOf(e->normalHitParams), reset) << b + 1;
    EXPECT_EQ(ImageOf(e->counterHitParams), set) << b + 1;  // untouched
    Run(e, b + 3);
    EXPECT_EQ(ImageOf(e->counterHitParams), reset) << b + 3;
  }
  // The header bytes: only the normal-hit record's, low byte of the slot.
  Run(e, 9000);
  // The 0x100 part must be dropped: n = 0 passes 0x10A and stores 10, n = 5 passes 0x13C and
  // stores 60.
  for (uint32_t n = 0; n < 6; ++n) Run(e, 9015 + n, {0x100 + 10 * (n + 1)});
  const HitImage normal = ImageOf(e->normalHitParams);
  for (size_t n = 0; n < 6; ++n) EXPECT_EQ(normal[n], 10 * (n + 1)) << n;
  EXPECT_EQ(ImageOf(e->counterHitParams), HitResetImage(e->counterHitParams));
}

TEST_F(AttackRecordTest, TheKitsAttackActionWritesTheRecords) {
  kit::ScriptBuilder script;
  kit::AttackActionBuilder(script)
      .Begin("Jab")
      .Kind(2)
      .Level(9)
      .Damage(400)
      .DamagePercent(150)
      .Flag(0x800, true)
      .Flag(0x8000, false)
      .Hit(7, 20)
      .CounterHit(22, 5)
      .HitHeader(5, 1)
      .Cell("jab", 6)
      .End();
  Run(e, 9002, {1});  // replaced by the action's reset
  // Puts a value in counter hit word 0, which the action doesn't write. It must read unset
  // afterwards, which shows that the action's reset reached the counter record too.
  Run(e, 9072, {3});
  Start(*e, Load(script), "Jab");
  e->ScriptStep();
  EXPECT_STREQ(e->currentSpriteName.c_str(), "jab");
  Image expected = ResetImage(0);
  // Level 9 is clamped to 5, damage 400 at 150 percent becomes 600, and the flag word loses the
  // reset's 0x8000 and gains 0x800.
  Apply(expected, {I32(0, 2), I32(4, 5), I32(8, 600), I32(12, 0x800)});
  EXPECT_EQ(ImageOf(e->attackData), expected);
  // Word() counts from the record's start, header included, so hit word k is Word(k + 2): 7 is
  // read as 9 and 22 as 24.
  EXPECT_EQ(e->normalHitParams.Word(9), 20);
  EXPECT_EQ(e->normalHitParams.header[5], 1);
  EXPECT_EQ(e->counterHitParams.Word(24), 5);
  EXPECT_EQ(e->counterHitParams.Word(2), kRecordUnset);
  // The builder refuses what has no command: 0x2 is missing from the flag table above, hit words
  // end at 22 and header bytes at 5.
  EXPECT_THROW(kit::AttackActionBuilder(script).Flag(0x2, true), std::invalid_argument);
  EXPECT_THROW(kit::AttackActionBuilder(script).Hit(23, 0), std::invalid_argument);
  EXPECT_THROW(kit::AttackActionBuilder(script).HitHeader(6, 0), std::invalid_argument);
}

TEST_F(AttackRecordTest, TheKitsCancelGrantsAreTheCommandsAsTheirTablesLayThemOut) {
  // Each grant as its command bytes, written here from the command tables: id, then the
  // on byte in a word.
  const struct {
    std::function<void(kit::AttackActionBuilder&)> write;
    // The id comes low byte first: 0xD6, 0x32 is 0x32D6, or 13014, and 0x06, 0x37 is 14086.
    std::vector<uint8_t> bytes;
    uint32_t cancel, cancel2, contact;  // the fighter's words after it, from all clear
  } cases[] = {
      {[](kit::AttackActionBuilder& b) { b.Cancel(0x1000); }, {0xD6, 0x32, 0, 0, 1, 0, 0, 0}, 0x1000, 0, 0},
      {[](kit::AttackActionBuilder& b) { b.Cancel2(0x1); }, {0xE8, 0x32, 0, 0, 1, 0, 0, 0}, 0, 0x1, 0},
      {[](kit::AttackActionBuilder& b) { b.ContactCancel(0x1); }, {0xFD, 0x36, 0, 0, 1, 0, 0, 0}, 0, 0, 0x1},
      {[](kit::AttackActionBuilder& b) { b.ContactCancel(0x40); }, {0x06, 0x37, 0, 0, 1, 0, 0, 0}, 0, 0, 0x40},
      {[](kit::AttackActionBuilder& b) { b.CancelAll(true); }, {0xEE, 0x32, 0, 0, 1, 0, 0, 0}, ~0u, ~0u, 0},
  };
  for (const auto& c : cases) {
    kit::ScriptBuilder script;
    kit::AttackActionBuilder builder(script);
    c.write(builder);
    const kit::Bytes file = script.Build();
    // The builder's output is checked against the hand-written bytes, and those same bytes are
    // then run on the fighter. Both halves are needed: one ties the grant to its command, the
    // other the command to its bit.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 4, file.end()), c.bytes) << c.cancel << " " << c.contact;
    f->cancelFlags = f->cancelFlags2 = f->actionMoveFlags = 0;
    f->ExecuteCommand(c.bytes.data());
    EXPECT_EQ(f->cancelFlags, c.cancel);
    EXPECT_EQ(f->cancelFlags2, c.cancel2);
    EXPECT_EQ(f->actionMoveFlags, c.contact);
  }
  // A grant and its withdrawal by the same command; the on byte alone counts.
  const uint8_t off[] = {0xD6, 0x32, 0, 0, 0, 1, 0, 0};
  // The last case above left all cancel bits set, so this really clears one. The operand word is
  // 0x100, not 0, but its first byte is 0 and that counts as off.
  f->ExecuteCommand(off);
  EXPECT_EQ(f->cancelFlags & 0x1000, 0u);
  kit::ScriptBuilder script;
  EXPECT_THROW(kit::AttackActionBuilder(script).Cancel(0x20000), std::invalid_argument);
  EXPECT_THROW(kit::AttackActionBuilder(script).Cancel2(0x40), std::invalid_argument);
  EXPECT_THROW(kit::AttackActionBuilder(script).ContactCancel(0x100), std::invalid_argument);
}

// Adds an object on the other side that receives e's attack, so the tests can see what the unset
// and explicit words of the records turn into. It keeps the reset, setters and scaling of the base
// fixture.
class ReceivedWordsTest : public AttackRecordTest {
 protected:
  void SetUp() override {
    AttackRecordTest::SetUp();
    // The system settings are global as well. The option is held at 0 during the test, so the
    // expected numbers don't depend on its current value, and is put back in TearDown.
    saved = GAME_GetCurrentSystemSettings()->EtcKSVR2Function;
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = 0;
    defender = Spawn(Fighter(1), 1);
  }
  void TearDown() override {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = saved;
    AttackRecordTest::TearDown();
  }
  // Resolved hit word k of e's attack on a normal hit and on a counter hit.
  std::array<int32_t, 2> Resolve(int k) {
    std::array<int32_t, 2> out{};
    for (int counter = 0; counter < 2; ++counter) {
      // The kind of hit is set by hand before the attack is received, because the resolving reads
      // it. Element 0 of the result is the normal hit, element 1 the counter hit.
      defender->counterHitKind = counter ? 2 : 0;
      defender->ReceiveAttack(e);
      out[static_cast<size_t>(counter)] = defender->resolvedHitParams.Word(HitParams::kFirstWord + k);
    }
    return out;
  }
  OBJ_CBase* defender = nullptr;
  int32_t saved = 0;
};

TEST_F(ReceivedWordsTest, HitStunOfALevel3Attack) {
  constexpr int kHitStun = 7;
  Run(e, 9000);
  Run(e, 9002, {3});
  // With both records unset the level gives 17, and the counter hit adds its bonus in whole
  // numbers: 17 x 120 / 100 = 20, plus 2 is 22.
  EXPECT_EQ(Resolve(kHitStun), (std::array<int32_t, 2>{17, 22}));  // 17 x 120 / 100 + 2
  Run(e, 9154, {20});
  Run(e, 9157);
  EXPECT_EQ(Resolve(kHitStun), (std::array<int32_t, 2>{20, 26}));  // 20 x 120 / 100 + 2
  // An explicit counter word is taken as it stands: 30 stays 30 and doesn't become 30 x 120 / 100
  // + 2 = 38. It also holds when the normal word is unset again below.
  Run(e, 9156, {30});
  EXPECT_EQ(Resolve(kHitStun), (std::array<int32_t, 2>{20, 30}));
  Run(e, 9155);
  EXPECT_EQ(Resolve(kHitStun), (std::array<int32_t, 2>{17, 30}));
}

TEST_F(ReceivedWordsTest, ACounterOnlyWordLeavesANormalHit) {
  Run(e, 9000);
  Run(e, 9002, {3});
  Run(e, 9072, {9999});   // launch x, counter record only
  Run(e, 9240, {777});    // combo-time increase, counter record only
  // A counter word has no effect on a normal hit, which still gets the level's 5400. On the
  // counter hit 9999 replaces the value otherwise derived from the level.
  EXPECT_EQ(Resolve(0), (std::array<int32_t, 2>{5400, 9999}));
  EXPECT_EQ(Resolve(13), (std::array<int32_t, 2>{200, 777}));
  // 9071 after 9070 gives the table back; the counter word stays.
  Run(e, 9070, {1});
  // The explicit normal word 1 changes the normal hit alone, since the counter hit has its own
  // word and doesn't derive from this one.
  EXPECT_EQ(Resolve(0), (std::array<int32_t, 2>{1, 9999}));
  Run(e, 9071);
  EXPECT_EQ(Resolve(0), (std::array<int32_t, 2>{5400, 9999}));
}

}  // namespace

// The drawing commands on a pool object, run as bytes through the dispatcher: colour bytes
// and steps, blend mode, flag bits, the palette effect, overlays and afterimages, the
// private palette slots with their copies and entries, and the camera shake.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/test/command_bytes.h"
#include "Scene/Battle/test/palette_fixture.h"
#include "engine/asset/texture.h"

namespace {

// Two palettes are enough to show which one a command touched: the same entry differs only in red,
// so entry 7 is 0xFF010007 in palette 0 and 0xFF020007 in palette 1.
constexpr uint32_t kOwnPalettes = 2;

// Entry n of the player's palette p: opaque, red p + 1, blue n.
uint32_t OwnEntry(uint32_t p, uint32_t n) { return 0xFF000000u | (p + 1) << 16 | n; }

// Gives each test a bare object o with recognisable own palettes and a full set of private ones,
// so a wrong palette or entry index shows up as a wrong colour.
class DrawingCommandsTest : public PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    NoSprites();
    LoadPalettes(kOwnPalettes, [](uint32_t p) {
      std::vector<uint32_t> entries(256);
      for (uint32_t n = 0; n < 256; ++n) entries[n] = OwnEntry(p, n);
      return entries;
    });
    // The private palettes must exist before a command reserves one; until something is copied in,
    // their entries read 0, which the full-table test relies on.
    CreatePrivatePalettes(BATTLE_CObjectManager::kCustomPalettes);
    o = Spawn(nullptr, 0);
    // Starts o on palette 0; the tests then reach palette 1 by changing paletteSub alone.
    o->paletteColor = 0;
  }
  void Run(OBJ_CBase* target, const Cmd& c) {
    // Compares the size the dispatcher expects for the id with the bytes built, so a test with too
    // few or too many operands stops here instead of running a command past its buffer. The ASSERT
    // leaves only this helper: the test body goes on after the failure is recorded.
    ASSERT_EQ(KS_CommandSize(KS_ReadU32(c.bytes.data())), c.bytes.size());
    target->ExecuteCommand(c.bytes.data());
  }
  // Short form for commands made only of 32-bit operands, run on o. Commands with text, or aimed
  // at another object, build their Cmd by hand.
  void Run(uint32_t id, std::initializer_list<uint32_t> words = {}) { Run(o, Cmd(id).Words(words)); }

  OBJ_CBase* o = nullptr;
};

// Results are cut to one byte and never clamped: 250 + 10 = 260 becomes 4, and red 255 - 300 = -45
// becomes 211 (0xD3). Percentages truncate toward zero before the cut: 255 x -50 / 100 gives -127,
// stored as 129 (0x81). The other three channels must come through untouched, so whole ARGB words
// are compared.
TEST_F(DrawingCommandsTest, ColourBytesWrapAndPercentagesTruncate) {
  const struct {
    const char* name;
    uint32_t start;  // ARGB before
    uint32_t id;
    uint32_t operand;
    uint32_t argb;  // after
  } cases[] = {
      {"3001 keeps the low byte", 0xFFFFFFFFu, 3001, 0x1234, 0x34FFFFFFu},
      {"3002 wraps 250 + 10", 0xFAFFFFFFu, 3002, 10, 0x04FFFFFFu},
      {"3002 wraps below 0", 0x05FFFFFFu, 3002, W(-10), 0xFBFFFFFFu},
      {"3003 truncates 255 x 50 %", 0xFFFFFFFFu, 3003, 50, 0x7FFFFFFFu},
      {"3003 with a negative percentage wraps", 0xFFFFFFFFu, 3003, W(-50), 0x81FFFFFFu},
      {"3007 red", 0xFF000000u, 3007, 0x80, 0xFF800000u},
      {"3008 red wraps", 0xFFFF0000u, 3008, W(-300), 0xFFD30000u},
      {"3009 red", 0xFF640000u, 3009, 150, 0xFF960000u},
      {"3013 green", 0xFF000000u, 3013, 0x21, 0xFF002100u},
      {"3014 green", 0xFF001000u, 3014, 0x10, 0xFF002000u},
      {"3015 green", 0xFF00C800u, 3015, 10, 0xFF001400u},
      {"3019 blue", 0xFF000000u, 3019, 0x42, 0xFF000042u},
      {"3020 blue wraps", 0xFF0000FFu, 3020, 1, 0xFF000000u},
      {"3021 blue", 0xFF000033u, 3021, 200, 0xFF000066u},
      {"3026 sets all four", 0xFFFFFFFFu, 3026, 0x80FF0000u, 0x80FF0000u},
  };
  for (const auto& c : cases) {
    // Each row sets its own starting colour, so the rows don't depend on their order.
    o->mainColor.SetColor(c.start);
    Run(c.id, {c.operand});
    EXPECT_EQ(o->mainColor.GetColor(), c.argb) << c.name;
  }
}

// Unlike the colour bytes, the steps are signed 32-bit values, so negative steps survive and only
// a 32-bit overflow wraps. Each channel has three commands in the order set, add, scale.
TEST_F(DrawingCommandsTest, StepsAreSetAddedAndScaled) {
  const struct {
    uint32_t set, add, scale;
    // A pointer to member lets one loop check all four channels, so a command wired to the wrong
    // channel's step fails.
    int32_t ColorFade::*step;
  } channels[] = {{3004, 3005, 3006, &ColorFade::alphaStep},
                  {3010, 3011, 3012, &ColorFade::redStep},
                  {3016, 3017, 3018, &ColorFade::greenStep},
                  {3022, 3023, 3024, &ColorFade::blueStep}};
  for (const auto& c : channels) {
    Run(c.set, {W(-7)});
    EXPECT_EQ(o->mainColor.*c.step, -7) << c.set;
    Run(c.add, {W(-10)});
    EXPECT_EQ(o->mainColor.*c.step, -17) << c.add;
    Run(c.scale, {50});
    EXPECT_EQ(o->mainColor.*c.step, -8) << c.scale;  // toward zero
    // Adding INT32_MAX twice adds 2^32 - 2, which is -2 modulo 2^32: -8 becomes -10. One addition
    // alone would stay in range and prove nothing about the wrap.
    Run(c.add, {W(INT32_MAX)});
    Run(c.add, {W(INT32_MAX)});
    EXPECT_EQ(o->mainColor.*c.step, -10) << "wraps as a 32-bit word";
  }
}

// Starting a pulse takes the current colour as its start, rewinds the counter and switches the
// other colour animation off. The stale counter 9 and the switched-on animation are set first so
// that the test sees both being reset.
TEST_F(DrawingCommandsTest, PulseStartsFromTheCurrentColour) {
  o->mainColor.SetColor(0x80102030u);
  o->mainColor.colourAnimOn = 1;
  o->mainColor.pulseCounter = 9;
  Run(3025, {0xFFFF0000u, 12});
  EXPECT_EQ(o->mainColor.pulseTarget, 0xFFFF0000u);
  EXPECT_EQ(o->mainColor.pulseStart, 0x80102030u);
  EXPECT_EQ(o->mainColor.pulseCounter, 0);
  EXPECT_EQ(o->mainColor.pulsePeriod, 12);
  EXPECT_EQ(o->mainColor.pulseOn, 1);
  EXPECT_EQ(o->mainColor.colourAnimOn, 0u);
}

TEST_F(DrawingCommandsTest, BlendModeReplacesTheWholeFieldAndFlagsSwitchTheirBits) {
  // One bit on each side of the blend field (bits 16 to 19) is set beforehand; both must survive
  // every mode change.
  o->behaviourFlags = 0x80000001u;
  Run(3035);
  EXPECT_EQ(o->GetDrawBlend(), 4u);
  // Mode 1 after mode 4 catches a command that only ORs its bits in: 4 | 1 would read as mode 5.
  Run(3032);  // after 3035: mode 1, not 5
  EXPECT_EQ(o->behaviourFlags, 0x80010001u);
  for (uint32_t id : {3031u, 3032u, 3033u, 3034u, 3035u}) {
    Run(id);
    // The five ids are consecutive and give modes 0 to 4, so the mode is the id less 3031.
    EXPECT_EQ(o->GetDrawBlend(), id - 3031) << id;
    EXPECT_EQ(o->behaviourFlags & ~0xF0000u, 0x80000001u) << id;
  }
  // The operand is a switch and not a value to store: 7 sets its single bit just as 1 does, and 0
  // clears it.
  Run(3038, {1});
  Run(3057, {7});
  EXPECT_EQ(o->behaviourFlags & 0x2004u, 0x2004u);
  Run(3038, {0});
  Run(3057, {0});
  EXPECT_EQ(o->behaviourFlags & 0x2004u, 0u);

  // Setting and clearing are not mirror images here. From 0x0F, on adds 0x200 and gives 0x20F; off
  // removes 0x200 and also 0x8, leaving 0x07. Switching on and off again therefore doesn't restore
  // the old flags.
  o->typeFlags = 0x0F;
  Run(3029, {1});
  EXPECT_EQ(o->typeFlags, 0x20Fu);
  Run(3029, {0});  // clears bit 3 as well
  EXPECT_EQ(o->typeFlags, 0x07u);
}

// Most operands are stored whole, but some are cut to a byte: 0x104 arrives as 4 in 3069 and 0x103
// as 3 in 3070. The colour commands 3072 to 3075 take four operands, keep the low byte of each and
// pack them with the first one highest, so 1, 2, 3, 0x104 becomes 0x01020304.
TEST_F(DrawingCommandsTest, WordsLandInTheirFields) {
  const struct {
    uint32_t id;
    std::vector<uint32_t> words;
    // Widening to 64 bits keeps a field's signedness visible. 3044 must read back 0x80000005 as a
    // negative number, while the packed colour 0xFF000080 of 3075 must stay positive.
    std::function<int64_t(const OBJ_CBase*)> field;
    int64_t value;
  } cases[] = {
      {3000, {5}, [](const OBJ_CBase* x) { return x->paletteSub; }, 5},
      {3027, {W(-3)}, [](const OBJ_CBase* x) { return x->layerWord; }, -3},
      {3030, {0xABCD}, [](const OBJ_CBase* x) { return x->effectWord; }, 0xABCD},
      {3040, {1}, [](const OBJ_CBase* x) { return x->paletteFxMode; }, 1},
      {3041, {2}, [](const OBJ_CBase* x) { return x->paletteFxLength; }, 2},
      {3042, {3}, [](const OBJ_CBase* x) { return x->paletteFxEntryA; }, 3},
      {3043, {4}, [](const OBJ_CBase* x) { return x->paletteFxEntryB; }, 4},
      {3044, {0x80000005u}, [](const OBJ_CBase* x) { return x->paletteFxSelect; }, INT32_MIN + 5},
      {3045, {6}, [](const OBJ_CBase* x) { return x->paletteFxParam4; }, 6},
      {3046, {7}, [](const OBJ_CBase* x) { return x->paletteFxParam5; }, 7},
      {3047, {8}, [](const OBJ_CBase* x) { return x->paletteFxParam6; }, 8},
      {3048, {W(-9)}, [](const OBJ_CBase* x) { return x->paletteFxParam7; }, -9},
      {3058, {W(-1500)}, [](const OBJ_CBase* x) { return x->camouflageOffset; }, -1500},
      {3059, {25}, [](const OBJ_CBase* x) { return x->camouflageStep; }, 25},
      {3069, {0x104}, [](const OBJ_CBase* x) { return x->afterimageBlend; }, 4},
      {3070, {0x103}, [](const OBJ_CBase* x) { return x->afterimageSpacing; }, 3},
      {3071, {6}, [](const OBJ_CBase* x) { return x->afterimageCount; }, 6},
      {3072, {1, 2, 3, 0x104}, [](const OBJ_CBase* x) { return x->afterimageNearColor; }, 0x01020304},
      {3073, {5, 6, 7, 8}, [](const OBJ_CBase* x) { return x->afterimageFarColor; }, 0x05060708},
      {3074, {9, 10, 11, 12}, [](const OBJ_CBase* x) { return x->afterimageNearAdd; }, 0x090A0B0C},
      {3075, {0xFF, 0, 0, 0x80}, [](const OBJ_CBase* x) { return x->afterimageFarAdd; }, 0xFF000080},
      {3076, {1020}, [](const OBJ_CBase* x) { return x->afterimageNearScale; }, 1020},
      {3077, {W(-50)}, [](const OBJ_CBase* x) { return x->afterimageFarScale; }, -50},
      {3078, {1}, [](const OBJ_CBase* x) { return x->afterimageWobble; }, 1},
  };
  for (const auto& c : cases) {
    // The number of operands varies by row and is known only at run time, so the command is built
    // word by word and not through the initializer-list form of Run.
    Cmd cmd(c.id);
    for (uint32_t w : c.words) cmd.Word(w);
    Run(o, cmd);
    EXPECT_EQ(c.field(o), c.value) << c.id;
  }
}

TEST_F(DrawingCommandsTest, OverlaysZeroToTwoAreSetAndLargerNumbersDoNothing) {
  // The first and the last record are written and number 1 is left out, so that a write into a
  // neighbouring record is noticed below.
  for (uint32_t n : {0u, 2u}) {
    Run(o, Cmd(3060).Word(n).Text("glow", 32));
    // The flag is one byte, so 0x1FE is stored as 0xFE; positions, speeds and scales keep their
    // sign and full value.
    Run(3061, {n, 0x1FE});
    Run(3062, {n, W(-100)});
    Run(3063, {n, 200});
    Run(3064, {n, 3});
    Run(3065, {n, W(-4)});
    Run(3066, {n, 1500});
    Run(3067, {n, 500});
    // The four operands are packed into one word, the first in the highest byte: 0x80, 0x10, 0x20,
    // 0x30 gives 0x80102030.
    Run(3068, {n, 0x80, 0x10, 0x20, 0x30});
    const ExtraTexture& e = o->extraTextures[n];
    EXPECT_STREQ(e.name.c_str(), "glow");
    EXPECT_EQ(e.flag, 0xFE);
    EXPECT_EQ(e.x, -100);
    EXPECT_EQ(e.y, 200);
    EXPECT_EQ(e.speedX, 3);
    EXPECT_EQ(e.speedY, -4);
    EXPECT_EQ(e.scaleX, 1500);
    EXPECT_EQ(e.scaleY, 500);
    EXPECT_EQ(uint32_t(e.word), 0x80102030u);
  }
  // Record 1 was never named, so its empty name shows that numbers 0 and 2 did not spill into it.
  EXPECT_STREQ(o->extraTextures[1].name.c_str(), "");
  // Number 3 would lie past the three records: nothing changes anywhere.
  const int32_t afterimageScale = o->afterimageNearScale;
  // Every overlay command gets the number 3 here, since each one has to reject it by itself.
  Run(o, Cmd(3060).Word(3).Text("past", 32));
  for (uint32_t id = 3061; id <= 3067; ++id) Run(id, {3, 77});
  Run(3068, {3, 1, 2, 3, 4});
  for (const ExtraTexture& e : o->extraTextures) EXPECT_STRNE(e.name.c_str(), "past");
  EXPECT_EQ(o->extraTextures[1].x, 0);
  // A field outside the overlay records is compared as well, to notice a write that leaves the
  // array.
  EXPECT_EQ(o->afterimageNearScale, afterimageScale);
}

TEST_F(DrawingCommandsTest, PrivatePalettesAreReservedOnceCopiedAndReleased) {
  // Palette 1 is chosen before reserving so that the copy can be told from palette 0: entry 7 must
  // arrive as 0xFF020007, not 0xFF010007.
  o->paletteSub = 1;
  Run(3053, {1});
  ASSERT_EQ(o->paletteSlot, 0);
  // A reservation is held in two places that must agree: the object's paletteSlot (-1 for none)
  // and the manager's in-use word of that slot.
  EXPECT_EQ(manager->customPaletteInUse[0], 1u);
  EXPECT_EQ(Slot(0)->GetEntry(7), OwnEntry(1, 7));  // the object's palette copied in
  Run(3053, {1});  // already reserved: the first slot stays
  EXPECT_EQ(o->paletteSlot, 0);
  // A second reservation must not mark another slot, or the release, which frees just the slot the
  // object remembers, would leave one in use.
  EXPECT_EQ(manager->customPaletteInUse[1], 0u);

  Run(3053, {0});
  EXPECT_EQ(o->paletteSlot, -1);
  EXPECT_EQ(manager->customPaletteInUse[0], 0u);
  Run(3053, {0});  // none reserved: nothing
  EXPECT_EQ(o->paletteSlot, -1);

  // Released, slot 0 goes to another object; the next reservation takes slot 1.
  OBJ_CBase* other = Spawn(nullptr, 0);
  Run(other, Cmd(3053).Word(1));
  EXPECT_EQ(other->paletteSlot, 0);
  Run(3053, {1});
  EXPECT_EQ(o->paletteSlot, 1);
}

TEST_F(DrawingCommandsTest, AFullPaletteTableIsReportedAndLeavesTheObjectWithoutASlot) {
  // Marks each slot as taken without an owner, so the search finds nothing free.
  for (uint32_t& used : manager->customPaletteInUse) used = 1;
  // Drops reports made during set-up, so the count below covers the failed reservation alone.
  reports.clear();
  Run(3053, {1});
  EXPECT_EQ(o->paletteSlot, -1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Palette Reserve Error"), std::string::npos);
  // Without a slot, 3054 has no palette to change.
  const uint32_t before = Own(0)->GetEntry(5);
  Run(3054, {5, 0x10});
  EXPECT_EQ(Own(0)->GetEntry(5), before);
  // The failed command must not pick a slot by itself either: entry 5 still reads 0 in each
  // private palette.
  for (int slot = 0; slot < BATTLE_CObjectManager::kCustomPalettes; ++slot) EXPECT_EQ(Slot(slot)->GetEntry(5), 0u);
}

// 3054 changes an entry's alpha in the reserved slot, 3055 does the same in the object's own
// palette, and 3056 replaces a whole colour there. Only the first leaves other objects' colours
// alone.
TEST_F(DrawingCommandsTest, EntryCommandsRewriteTheReservedOrTheOwnPalette) {
  Run(3053, {1});
  ASSERT_EQ(o->paletteSlot, 0);
  Run(3054, {0x105, 0x140});  // byte operands: entry 5, alpha 0x40
  // Only the top byte changes: own entry 5 is 0xFF010005, so the private copy becomes 0x40010005
  // while the palette it was copied from keeps 0xFF.
  EXPECT_EQ(Slot(0)->GetEntry(5), 0x40000000u | (OwnEntry(0, 5) & 0xFFFFFFu));
  EXPECT_EQ(Own(0)->GetEntry(5), OwnEntry(0, 5));

  // The own palette (shared with every object that uses it).
  Run(3055, {6, 0x20});
  EXPECT_EQ(Own(0)->GetEntry(6), 0x20000000u | (OwnEntry(0, 6) & 0xFFFFFFu));
  Run(3056, {7, 0x12345678u});
  EXPECT_EQ(Own(0)->GetEntry(7), 0x12345678u);
  // An object spawned after the change already sees the new colour, because 3056 rewrote the
  // palette both objects share and not a copy.
  OBJ_CBase* other = Spawn(nullptr, 0);
  EXPECT_EQ(other->GetPaletteEntryColour(0, 0, 7), 0x12345678u);
  o->paletteSub = 1;  // the sub-index chooses the palette
  Run(3056, {7, 0x01010101u});
  EXPECT_EQ(Own(1)->GetEntry(7), 0x01010101u);
  EXPECT_EQ(Own(0)->GetEntry(7), 0x12345678u);
}

// The two operands are signed and divided by 1000, so 2500 becomes 2.5 and -1000 becomes -1.
TEST_F(DrawingCommandsTest, CameraShakeTakesThousandths) {
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  // The camera is a single instance that outlives the test, so its shake is cleared before the
  // commands and again at the end.
  camera->shakeX = camera->shakeY = 0.0f;
  Run(3028, {2500, W(-1000)});
  EXPECT_FLOAT_EQ(camera->shakeX, 2.5f);
  EXPECT_FLOAT_EQ(camera->shakeY, -1.0f);
  camera->shakeX = camera->shakeY = 0.0f;
}

// The flicker step on two consecutive frames: the same black-black-white pattern, scales
// 1000 on the even frame and two consecutive table entries on the odd one.
TEST_F(DrawingCommandsTest, FlickerPatternAndScalesOnConsecutiveFrames) {
  // Colours by entry number modulo 4, starting at entry 0. Entry 0 itself is the exception and
  // must be 0, which is why the loop below begins at 1.
  const uint32_t quad[4] = {0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFD7u};
  const struct {
    uint32_t ticks;
    int32_t userFlags;
    int32_t xScale, yScale;
  } frames[] = {{4, 0, 1000, 1000}, {5, 0, 942, 939}, {5, 57, 875, 942}, {5, -1, 1039, 942}};
  for (const auto& c : frames) {
    o->actionTicks = c.ticks;
    o->userFlags = c.userFlags;
    // 500 is none of the expected scales, so every row proves that the command wrote them, the
    // even frame's plain 1000 too.
    o->xScale = o->yScale = 500;
    Run(23016);
    // No 3053 ran before: the flicker command reserves the private palette itself, and Slot needs
    // a valid index.
    ASSERT_GE(o->paletteSlot, 0);
    VX_CPalette_Custom* palette = Slot(o->paletteSlot);
    EXPECT_EQ(palette->GetEntry(0), 0u);
    for (uint32_t n = 1; n < 256; ++n) EXPECT_EQ(palette->GetEntry(n), quad[n % 4]) << n;
    EXPECT_EQ(o->xScale, c.xScale) << c.ticks << " " << c.userFlags;
    EXPECT_EQ(o->yScale, c.yScale) << c.ticks << " " << c.userFlags;
  }
  // The pattern holds for ticks 4 and 5 and differs at tick 6, where entry 1 turns from black to
  // white.
  o->actionTicks = 6;
  Run(23016);
  EXPECT_EQ(Slot(o->paletteSlot)->GetEntry(1), 0xFFFFFFFFu);
  EXPECT_EQ(Slot(o->paletteSlot)->GetEntry(3), 0xFF000014u);
}

TEST_F(DrawingCommandsTest, FlickerWithoutAFreePaletteWritesNoShared) {
  // With no slot to reserve, the command must skip its palette writes and not fall back on the own
  // palette, which other objects share.
  for (uint32_t& inUse : manager->customPaletteInUse) inUse = 1;
  o->actionTicks = 5;
  Run(23016);
  EXPECT_LT(o->paletteSlot, 0);
  for (uint32_t n = 0; n < 256; ++n) EXPECT_EQ(Own(0)->GetEntry(n), OwnEntry(0, n)) << n;
  EXPECT_EQ(o->xScale, 942) << "the scales still flicker";
}

TEST_F(DrawingCommandsTest, SpecialMaterialTakesItsFiveColoursFromThePalette) {
  // 21009 switches the model's special material on and fills the five colours its draw
  // passes, from the object's palette at the five indices.
  Run(21009, {1, 3, 250, 0, 7, 255});
  EXPECT_NE(o->behaviourFlags & 0x800u, 0u);
  const uint32_t want[5] = {OwnEntry(0, 3), OwnEntry(0, 250), OwnEntry(0, 0), OwnEntry(0, 7), OwnEntry(0, 255)};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(o->modelMaterial[k], want[k]) << k;
  // Off: the bit goes, the colours stay as they were.
  Run(21009, {0, 9, 9, 9, 9, 9});
  EXPECT_EQ(o->behaviourFlags & 0x800u, 0u);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(o->modelMaterial[k], want[k]) << k;
}

}  // namespace

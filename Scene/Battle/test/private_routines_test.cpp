// The fighters' built-in routines on objects of a live object manager: the dispatch of
// private interrupts and private functions by name and owner code, the work records, the
// trail ribbons (rings in the record, the strip they draw) and the palette lights (entries
// of the object's own palette and of its reserved private palette).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ColorLerp.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/test/palette_fixture.h"
#include "engine/asset/texture.h"
#include "engine/core/color.h"
#include "engine/core/fatal_error.h"
#include "engine/render/draw_payloads.h"
#include "engine/render/render_command_buffer.h"
#include "game/framework/game_work.h"
#include "tools/kit/jonbin.h"
#include "tools/kit/ksscript.h"

namespace {

constexpr uint32_t kLineOn = 0x8;
constexpr int kPalettes = 16;  // sub-index + 8 x colour: colours 0 and 1

// Entry n of the player's palette p: opaque, red p + 1, green n, blue 255 - n.
uint32_t FileEntry(uint32_t p, uint32_t n) { return 0xFF000000u | (p + 1) << 16 | n << 8 | (255 - n); }

float F32(const uint8_t* record, int word) {
  float v;
  std::memcpy(&v, record + 4 * word, 4);
  return v;
}
uint32_t U32(const uint8_t* record, int word) {
  uint32_t v;
  std::memcpy(&v, record + 4 * word, 4);
  return v;
}

// A ribbon command decoded from the render buffer.
struct Strip {
  VX_RibbonPayload head;
  std::vector<VX_RibbonPoint> points;
};

class PrivateRoutineTest : public PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
    BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
    camera->zoom = 1.0f;
    camera->viewFlags = 0;
    NoSprites();
    LoadPalettes(kPalettes, [](uint32_t p) {
      std::vector<uint32_t> entries(256);
      for (uint32_t n = 0; n < 256; ++n) entries[n] = FileEntry(p, n);
      return entries;
    });
    CreatePrivatePalettes(2);
    savedMode = GAME_GetGameWork().GameMode;
    SetCode(0, "gh");
    SetCode(1, "zz");
    o = Spawn(Fighter(0), 0);
    o->paletteColor = 0;
  }
  void TearDown() override {
    for (OBJ_CBase* b : {static_cast<OBJ_CBase*>(Fighter(0)), static_cast<OBJ_CBase*>(Fighter(1)), o})
      if (b) b->collision.Attach(nullptr, 0);
    GAME_GetGameWork().BattleSlot[0].BossFlag = 0;
    GAME_GetGameWork().GameMode = savedMode;
    VX_RenderCommandBuffer::Get()->Reset();
    PaletteTest::TearDown();
  }

  void SetCode(int player, const char* code) { Fighter(player)->charCode.Assign(code); }

  // Command 23030 through the dispatcher, as the kit's script writer lays it out.
  void Call(OBJ_CBase* target, const char* name, std::vector<kit::ScriptArg> words = {}) {
    std::vector<kit::ScriptArg> args{name};
    for (kit::ScriptArg& w : words) args.push_back(w);
    args.resize(9, kit::ScriptArg(0));
    kit::ScriptBuilder script;
    script.CommandList(23030, args);
    const kit::Bytes file = script.Build();
    target->ExecuteCommand(file.data() + 4);
  }

  // The ribbon commands appended since the last reset of the buffer.
  static std::vector<Strip> Strips() {
    std::vector<Strip> out;
    VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
    for (uint32_t at = 0; at < buffer->Used();) {
      const VX_RenderCommand* c = nullptr;
      buffer->GetCommand(at, &c);
      at += c->size;
      if (c->opcode != kCmdRibbon) continue;
      Strip s;
      std::memcpy(&s.head, c->Payload(), sizeof s.head);
      s.points.resize(s.head.pointCount);
      std::memcpy(s.points.data(), static_cast<const uint8_t*>(c->Payload()) + sizeof s.head,
                  s.points.size() * sizeof(VX_RibbonPoint));
      out.push_back(s);
    }
    return out;
  }

  // A trail head named `name` with its line on.
  OBJ_CBase* Trail(const char* name) {
    OBJ_CBase* t = Spawn(Fighter(0), 0);
    t->privateInterruptName.Assign(name);
    t->featureFlags |= kLineOn;
    t->lineTexture = 5;
    t->lineWidth = 3000;
    return t;
  }
  static int Count(const OBJ_CBase* t, int ring) {
    return int((U32(t->extraWork, 1) + uint32_t(ring) - U32(t->extraWork, 0)) % uint32_t(ring));
  }

  OBJ_CBase* o = nullptr;
  uint32_t savedMode = 0;
};

// ----- dispatch and work records -----

TEST_F(PrivateRoutineTest, ObjectsOfTheKdFighterNeverRunTheirInterrupt) {
  for (const char* code : {"kd", "gh", "kdx", ""}) {
    SetCode(0, code);
    OBJ_CBase* t = Trail("DrainLine");
    t->RaiseEvent(0);
    t->RaiseEvent(3);
    const bool runs = std::strcmp(code, "kd") != 0;
    EXPECT_EQ(t->extraWork != nullptr, runs) << code;
    if (runs) {
      EXPECT_EQ(Count(t, 42), 3) << code;
    }
    t->Finalize();
  }
  // An unknown name, or none, does nothing.
  for (const char* name : {"", "drainline", "NoSuchRoutine"}) {
    OBJ_CBase* t = Trail(name);
    t->RaiseEvent(3);
    EXPECT_EQ(t->extraWork, nullptr) << name;
  }
}

TEST_F(PrivateRoutineTest, RecordsAreTheLowestFreeKeptByTheObjectAndReturnedAtFinalizeWithTheirWords) {
  OBJ_CBase* a = Spawn(nullptr, 0);
  OBJ_CBase* b = Spawn(nullptr, 0);
  ASSERT_EQ(a->GetExtraWork(), manager->extraWorkPool[0]);
  ASSERT_EQ(b->GetExtraWork(), manager->extraWorkPool[1]);
  ASSERT_EQ(a->GetLargeExtraWork(), manager->largeExtraWorkPool[0]);
  std::memset(a->extraWork, 0x5A, 512);
  std::memset(a->largeExtraWork, 0x5A, 2048);
  // A second request answers the same record, not cleared.
  EXPECT_EQ(a->GetExtraWork(), manager->extraWorkPool[0]);
  EXPECT_EQ(a->extraWork[511], 0x5A);

  a->Finalize();
  EXPECT_EQ(a->extraWork, nullptr);
  EXPECT_EQ(a->largeExtraWork, nullptr);
  EXPECT_EQ(manager->extraWorkInUse[0], 0);
  EXPECT_EQ(manager->extraWorkInUse[1], 1);
  EXPECT_EQ(manager->largeExtraWorkInUse[0], 0);

  // The next object takes the freed records as the last owner left them: nothing but the
  // battle start and the round reset clears a record.
  OBJ_CBase* c = Spawn(nullptr, 0);
  ASSERT_EQ(c->GetExtraWork(), manager->extraWorkPool[0]);
  ASSERT_EQ(c->GetLargeExtraWork(), manager->largeExtraWorkPool[0]);
  for (int i = 0; i < 512; ++i) ASSERT_EQ(c->extraWork[i], 0x5A) << i;
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(c->largeExtraWork[i], 0x5A) << i;
}

// A "DrainLine" head that drew a ribbon and was finalized hands its record on: the next
// head finds the old ring (head 0, tail 6: two frames of three points) until its own
// action begin empties it, and the points stay in the record behind the emptied ring.
TEST_F(PrivateRoutineTest, ARecordTakenAgainHoldsTheLastRibbonUntilTheActionBegin) {
  OBJ_CBase* first = Trail("DrainLine");
  first->RaiseEvent(0);
  first->posX = 10000;
  first->RaiseEvent(3);
  first->posX = 40000;
  first->RaiseEvent(3);
  uint8_t* record = first->extraWork;
  ASSERT_NE(record, nullptr);
  const float lastX = F32(record, 2 + 3 * 5);
  EXPECT_FLOAT_EQ(lastX, 40.0f);
  first->Finalize();

  OBJ_CBase* next = Trail("DrainLine");
  next->RaiseEvent(30);  // a draw before its begin takes the record and shows the old ribbon
  ASSERT_EQ(next->extraWork, record);
  EXPECT_EQ(U32(record, 0), 0u);
  EXPECT_EQ(U32(record, 1), 6u);
  ASSERT_EQ(Strips().size(), 1u);
  EXPECT_EQ(Strips()[0].head.pointCount, 6u);
  next->RaiseEvent(0);
  EXPECT_EQ(Count(next, 42), 0);
  EXPECT_FLOAT_EQ(F32(record, 2 + 3 * 5), lastX);
}

TEST_F(PrivateRoutineTest, AFullPoolAnswersNullAndTheRoutineSkipsTheEvent) {
  for (uint8_t& used : manager->extraWorkInUse) used = 1;
  OBJ_CBase* t = Trail("DrainLine");
  t->RaiseEvent(0);
  t->RaiseEvent(3);
  t->RaiseEvent(30);
  EXPECT_EQ(t->extraWork, nullptr);
  EXPECT_TRUE(Strips().empty());
}

TEST_F(PrivateRoutineTest, FunctionsAreSearchedInTheOwnersListAndOnlyTheGeneralListReportsAnUnknownName) {
  const uint32_t before = VX_FatalReportCount();
  Fighter(0)->currentSpriteName.Assign("gh_stand_00");
  // "gh": its own list; an unknown name there does nothing.
  Call(o, "GH_Copy");
  EXPECT_STREQ(o->currentSpriteName.c_str(), "gh_stand_00");
  EXPECT_EQ(o->spriteDuration, 5);
  Call(o, "TW_Light");
  Call(o, "NoSuchFunction");
  EXPECT_EQ(VX_FatalReportCount(), before);

  // "ys": "YS_Light" only for the fighter itself.
  SetCode(0, "ys");
  Own()->SetEntry(64, 0xFF102030);
  Call(o, "YS_Light");
  EXPECT_EQ(Own()->GetEntry(35), FileEntry(0, 35));
  Fighter(0)->paletteColor = 0;
  Call(Fighter(0), "YS_Light");
  EXPECT_EQ(Own()->GetEntry(35), 0xFF102030u);
  EXPECT_EQ(VX_FatalReportCount(), before);

  // Any other owner: the general list, where "GH_Copy" is unknown.
  SetCode(0, "zz");
  o->currentSpriteName.Assign("mine");
  Call(o, "GH_Copy");
  EXPECT_EQ(VX_FatalReportCount(), before + 1);
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("プライベートファンクションエラー"), std::string::npos);
  EXPECT_NE(reports.back().find("Scene/Battle/Object/obj_PrivateInterrupt"), std::string::npos);
  EXPECT_NE(reports.back().find("1879"), std::string::npos);
  EXPECT_STREQ(o->currentSpriteName.c_str(), "mine");
  // An object without owner searches the general list too.
  OBJ_CBase* lone = Spawn(nullptr, 0);
  Call(lone, "kd_drive_flash");
  EXPECT_EQ(VX_FatalReportCount(), before + 2);
}

// ----- trail ribbons -----

TEST_F(PrivateRoutineTest, DrainLineHoldsFortyOnePointsAfterFourteenFramesAndDropsThreeOnTheFifteenth) {
  OBJ_CBase* t = Trail("DrainLine");
  t->RaiseEvent(0);
  for (int frame = 1; frame <= 14; ++frame) {
    t->posX = frame * 1000;
    t->RaiseEvent(3);
  }
  // 42 points written; the last one pushed the oldest out.
  EXPECT_EQ(Count(t, 42), 41);
  EXPECT_EQ(U32(t->extraWork, 0), 1u);
  EXPECT_FLOAT_EQ(F32(t->extraWork, 2 + 3 * 1), 1.0f);
  t->RaiseEvent(3);
  EXPECT_EQ(U32(t->extraWork, 0), 4u);
  EXPECT_EQ(U32(t->extraWork, 1), 3u);
  EXPECT_EQ(Count(t, 42), 41);
  // The action begin empties the ring and leaves the points.
  const float kept = F32(t->extraWork, 2 + 3 * 10);
  t->RaiseEvent(0);
  EXPECT_EQ(Count(t, 42), 0);
  EXPECT_EQ(F32(t->extraWork, 2 + 3 * 10), kept);
}

TEST_F(PrivateRoutineTest, DrainLineInsertsTwoSmoothingPointsFromTheLastStepsAndScalesByTheZoom) {
  BATTLE_CCamera::GetInstance()->zoom = 2.0f;
  OBJ_CBase* t = Trail("DrainLine");
  t->RaiseEvent(0);
  const int32_t xs[3] = {3000, 9000, 21000};
  for (int32_t x : xs) {
    t->posX = x;
    t->posY = 1500;
    t->RaiseEvent(3);
  }
  // World x times 2 / 1000: 6, 18, 42. Frame 1: three copies of 6. Frame 2: A = 6, D = 12,
  // E = 0: 10, 14, 18. Frame 3: A = 18, D = 24, E = 18 - 14 = 4: 18 + 8 + 2, 18 + 16 + 1, 42.
  const float expect[9] = {6, 6, 6, 10, 14, 18, 28, 35, 42};
  for (int k = 0; k < 9; ++k) {
    EXPECT_FLOAT_EQ(F32(t->extraWork, 2 + 3 * k), expect[k]) << k;
    EXPECT_FLOAT_EQ(F32(t->extraWork, 3 + 3 * k), 3.0f) << k;
  }
  // Line off: no points.
  t->featureFlags &= ~kLineOn;
  t->RaiseEvent(3);
  EXPECT_EQ(Count(t, 42), 9);
}

TEST_F(PrivateRoutineTest, DrainLineShrinksByFourAFrameOnlyWhileTheUserWordIsExactlyOne) {
  for (int32_t user : {1, 3}) {
    OBJ_CBase* t = Trail("DrainLine");
    t->RaiseEvent(0);
    for (int i = 0; i < 5; ++i) t->RaiseEvent(3);
    ASSERT_EQ(Count(t, 42), 15);
    t->userFlags = user;
    t->RaiseEvent(3);
    EXPECT_EQ(Count(t, 42), user == 1 ? 14 : 18) << user;
    for (int i = 0; i < 20; ++i) t->RaiseEvent(3);
    EXPECT_EQ(Count(t, 42), user == 1 ? 0 : 41) << user;
    t->Finalize();
  }
}

TEST_F(PrivateRoutineTest, DrainLineDrawsOneStripFadingInOverItsOlderHalf) {
  OBJ_CBase* t = Trail("DrainLine");
  t->mainColor.SetColor(0xC8FFFFFF);  // alpha 200
  t->xScale = 1500;
  t->actionFrame = 10;
  t->RaiseEvent(0);
  t->RaiseEvent(30);
  EXPECT_TRUE(Strips().empty());  // nothing to draw yet
  for (int i = 0; i < 5; ++i) {
    t->posX = i * 1000;
    t->RaiseEvent(3);
  }
  t->RaiseEvent(30);
  std::vector<Strip> strips = Strips();
  ASSERT_EQ(strips.size(), 1u);
  const Strip& s = strips[0];
  EXPECT_EQ(s.head.texture.list, 5u);
  EXPECT_EQ(s.head.texture.index, 0u);
  EXPECT_EQ(s.head.shader, 9u);
  EXPECT_EQ(s.head.blendMode, 2u);
  EXPECT_EQ(s.head.placement, 0x20000000u);
  EXPECT_EQ(s.head.layer, 26u);
  EXPECT_FLOAT_EQ(s.head.halfWidth, 1500.0f * 4.8f / 1000.0f);
  EXPECT_FLOAT_EQ(s.head.firstV, 10.0f * 0.28f);
  EXPECT_FLOAT_EQ(s.head.vPerLength, 0.06f / 1.5f);
  ASSERT_EQ(s.points.size(), 15u);
  EXPECT_EQ(s.points[0].color, 0x00FFFFFFu);
  EXPECT_EQ(s.points[7].color >> 24, uint32_t(14.0f / 15.0f * 200.0f));
  for (size_t k = 8; k < 15; ++k) EXPECT_EQ(s.points[k].color, 0xC8FFFFFFu) << k;
  EXPECT_FLOAT_EQ(s.points[14].position[0], 4.0f);

  // The camera's filter bits choose the flags word; both bits give the first variant.
  const struct {
    uint32_t view, flags;
  } cases[] = {{0x1, 0x20000010}, {0x2, 0x20000020}, {0x3, 0x20000010}};
  for (const auto& c : cases) {
    BATTLE_CCamera::GetInstance()->viewFlags = c.view;
    VX_RenderCommandBuffer::Get()->Reset();
    t->RaiseEvent(30);
    strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].head.placement, c.flags) << c.view;
  }
  // Line off: no strip.
  t->featureFlags &= ~kLineOn;
  VX_RenderCommandBuffer::Get()->Reset();
  t->RaiseEvent(30);
  EXPECT_TRUE(Strips().empty());
}

// A collision file whose only box is of the kind (13 lit, 14 dark), at pixel x.
kit::Bytes MarkerCell(uint32_t kind, float x) {
  kit::JonFile file;
  file.boxes.resize(15);
  file.boxes[kind].push_back(kit::JonBox{0, kit::JonRect{x, 0, 4, 4}});
  return kit::WriteJonbin(file);
}

TEST_F(PrivateRoutineTest, MonoeyeLineRidesTheParentsMarkerAndFadesInAndOutWithIt) {
  OBJ_CCharBase* parent = Fighter(0);
  parent->facing = 0;
  parent->posX = 50000;
  OBJ_CBase* t = Trail("MonoeyeLine");
  t->RaiseEvent(0);
  // No marker box: dark, on the parent's position.
  t->RaiseEvent(3);
  EXPECT_EQ(t->GetWorldPosX(), 50000);
  EXPECT_EQ(Count(t, 56), 5);
  const uint8_t* light = t->extraWork + 456;
  for (int k = 0; k < 5; ++k) EXPECT_EQ(light[k], 0) << k;

  const kit::Bytes lit = MarkerCell(13, 20);
  ASSERT_EQ(parent->collision.Attach(lit.data(), lit.size()), 1);
  t->RaiseEvent(3);
  int32_t x = 0, y = 0;
  ASSERT_EQ(parent->GetBoxPosition(13, 0, &x, &y), 1u);
  EXPECT_EQ(t->GetWorldPosX(), x);
  const uint8_t up[5] = {51, 102, 153, 204, 255};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(light[5 + k], up[k]) << k;
  t->RaiseEvent(3);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(light[10 + k], 255) << k;

  const kit::Bytes dark = MarkerCell(14, -30);
  ASSERT_EQ(parent->collision.Attach(dark.data(), dark.size()), 1);
  t->RaiseEvent(3);
  ASSERT_EQ(parent->GetBoxPosition(14, 0, &x, &y), 1u);
  EXPECT_EQ(t->GetWorldPosX(), x);
  const uint8_t down[5] = {204, 153, 102, 51, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(light[15 + k], down[k]) << k;

  // The red strip: alpha is brightness x 2k / n.
  t->RaiseEvent(30);
  const std::vector<Strip> strips = Strips();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_FLOAT_EQ(strips[0].head.halfWidth, 3.0f);
  EXPECT_FLOAT_EQ(strips[0].head.firstV, 0.0f);
  EXPECT_FLOAT_EQ(strips[0].head.vPerLength, 0.0f);
  ASSERT_EQ(strips[0].points.size(), 20u);
  EXPECT_EQ(strips[0].points[10].color, 0xFFFF1919u);
  EXPECT_EQ(strips[0].points[5].color, uint32_t(51.0f * (10.0f / 20.0f) / 255.0f * 255.0f) << 24 | 0xFF1919);
  EXPECT_EQ(strips[0].points[19].color, 0x00FF1919u);
  EXPECT_FLOAT_EQ(strips[0].points[19].position[2], 0.0f);

  // The action begin clears points and brightness.
  t->RaiseEvent(0);
  for (int i = 0; i < 512; ++i) ASSERT_EQ(t->extraWork[i], 0) << i;
}

// ----- palette lights -----

TEST_F(PrivateRoutineTest, GhFrameFadesTheRangesTowardTheirGradientsWhileTheCounterIsOn) {
  VX_CPalette_Custom* palette = Own();
  auto file = [](uint32_t n) { return FileEntry(0, n); };
  Call(o, "GH_Frame");
  EXPECT_EQ(o->workValues[62 - 47], 0);
  for (uint32_t n = 0; n < 64; ++n) ASSERT_EQ(palette->GetEntry(n), file(n)) << n;

  Fighter(0)->fighterCounters[0] = 1;
  for (int i = 0; i < 40; ++i) Call(o, "GH_Frame");
  EXPECT_EQ(o->workValues[62 - 47], 35);
  // Ranges sampled at whole gradient steps take those entries; 27..29 spans 52..55 in
  // steps of 1.5.
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(palette->GetEntry(19 + i), file(48 + i)) << i;
    EXPECT_EQ(palette->GetEntry(23 + i), file(52 + i)) << i;
    EXPECT_EQ(palette->GetEntry(1 + i), file(52 + i)) << i;
    EXPECT_EQ(palette->GetEntry(37 + i), file(52 + i)) << i;
  }
  EXPECT_EQ(palette->GetEntry(27), file(52));
  EXPECT_EQ(palette->GetEntry(28), LerpColorARGB(0.5f, file(54), file(53)));
  EXPECT_EQ(palette->GetEntry(29), file(55));
  EXPECT_EQ(palette->GetEntry(5), file(5));  // outside every range

  // Counting down: at 29 the last range (delay 28) is half way, at 28 back to its colours.
  Fighter(0)->fighterCounters[0] = 0;
  for (int i = 0; i < 6; ++i) Call(o, "GH_Frame");
  EXPECT_EQ(o->workValues[62 - 47], 29);
  EXPECT_EQ(palette->GetEntry(1), LerpColorARGB(0.5f, file(52), file(1)));
  EXPECT_EQ(palette->GetEntry(19), file(48));
  Call(o, "GH_Frame");
  EXPECT_EQ(palette->GetEntry(1), file(1));
}

TEST_F(PrivateRoutineTest, YsLightCyclesEntry35ThroughEntries64To68Over51Frames) {
  SetCode(0, "ys");
  OBJ_CCharBase* f = Fighter(0);
  f->paletteColor = 0;
  const uint32_t keys[5] = {0xFF000000, 0xFF640000, 0xFF00C800, 0xFF0000FF, 0xFFFFFFFF};
  for (uint32_t i = 0; i < 5; ++i) Own()->SetEntry(64 + i, keys[i]);
  const struct {
    uint32_t frame, colour;
  } cases[] = {{0, keys[0]},
               {50, keys[0]},
               {51, keys[0]},
               {5, LerpColorARGB(0.5f, keys[1], keys[0])},
               {10, keys[1]},
               {45, LerpColorARGB(0.5f, keys[0], keys[4])},
               {102 + 30, keys[3]}};
  for (const auto& c : cases) {
    f->frameCount = c.frame;
    Call(f, "YS_Light");
    EXPECT_EQ(Own()->GetEntry(35), c.colour) << c.frame;
  }
  // "IV_Light" is the same cycle, from the general list.
  SetCode(0, "iv");
  o->frameCount = 10;
  Call(o, "IV_Light");
  EXPECT_EQ(Own()->GetEntry(35), keys[1]);
}

TEST_F(PrivateRoutineTest, KdDriveFlashFadesTheAdditiveColourTowardEntry95OfColourOne) {
  SetCode(0, "kd");
  o->paletteSub = 2;
  o->subColor.SetColor(0x12345678);
  Call(o, "kd_drive_flash");
  EXPECT_EQ(o->workValues[52 - 47], 1);
  EXPECT_EQ(o->subColor.GetColor(), 0u);
  EXPECT_EQ(o->subColor.pulseTarget, FileEntry(2 + 8, 95));
  EXPECT_EQ(o->subColor.pulsePeriod, 12);
  EXPECT_EQ(o->subColor.pulseOn, 2);
  EXPECT_EQ(o->subColor.colourAnimOn, 1u);
}

TEST_F(PrivateRoutineTest, DvEyeSwitchSwapsTheEyesWithTheFacingAndPulsesOnlyWithTheCounter) {
  SetCode(0, "dv");
  auto file = [](uint32_t n) { return FileEntry(0, n); };
  Own()->SetEntry(52, 0xFF010203);  // a leftover that the reset removes
  o->facing = 1;
  Fighter(0)->counterRecords[0].value = 0;
  Call(o, "DV_EyeSwitch");
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Own()->GetEntry(34 + i), file(37 + i)) << i;
    EXPECT_EQ(Own()->GetEntry(37 + i), file(34 + i)) << i;
    EXPECT_EQ(Own()->GetEntry(52 + i), file(52 + i)) << i;
  }
  o->facing = 0;
  Call(o, "DV_EyeSwitch");
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Own()->GetEntry(34 + i), file(34 + i)) << i;

  // Counter on but the side not active: the file's colours.
  Fighter(0)->counterRecords[0].value = 3;
  o->frameCount = 20;
  Call(o, "DV_EyeSwitch");
  EXPECT_EQ(Own()->GetEntry(52), file(52));
  // Active side: at frame 20 (mod 40) p = q = 1, so every channel saturates.
  GAME_GetGameWork().GameMode = kModeVersus;
  GAME_GetGameWork().BattleSlot[0].BossFlag = 1;
  ASSERT_TRUE(GAME_GetGameWork().IsSideActive(o->player));
  Call(o, "DV_EyeSwitch");
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Own()->GetEntry(52 + i), 0xFFFFFFFFu) << i;
  // At frame 0 p = q = 0: the offsets alone.
  o->frameCount = 40;
  Call(o, "DV_EyeSwitch");
  EXPECT_EQ(Own()->GetEntry(52), VX_MakeColorARGB(1.0f, 0.15f, 0.1f, 0.1f));
  EXPECT_EQ(Own()->GetEntry(54), VX_MakeColorARGB(1.0f, 0.045f, 0.03f, 0.03f));
}

TEST_F(PrivateRoutineTest, TwLinkColorLinksThePaletteOfTheNumberedControlObjectOfItsSide) {
  SetCode(0, "tw");
  OBJ_CBase* controls[2] = {Spawn(nullptr, 1), Spawn(nullptr, 0)};
  controls[0]->actionName.Assign("PaletteControlObj2");
  controls[0]->team = 1;  // another side's
  controls[0]->paletteSlot = 7;
  controls[1]->actionName.Assign("PaletteControlObj2");
  controls[1]->team = 0;
  controls[1]->paletteSlot = 1;
  OBJ_CBase* one = Spawn(nullptr, 1);
  one->actionName.Assign("PaletteControlObj1");
  one->team = 0;
  one->paletteSlot = 0;
  manager->AllActiveCheck();

  const struct {
    int32_t value, linked;
  } cases[] = {{8, 1}, {2, 1}, {13, 0}, {-4, 0}, {7, 0}, {0, -1}};
  for (const auto& c : cases) {
    o->paletteSlot2 = 99;
    o->workValues[55 - 47] = c.value;
    Call(o, "TW_LinkColor");
    EXPECT_EQ(o->paletteSlot2, c.linked) << c.value;
  }
  // No control object of the number: the link stays.
  o->paletteSlot2 = 4;
  o->workValues[55 - 47] = 3;
  Call(o, "TW_LinkColor");
  EXPECT_EQ(o->paletteSlot2, 4);
}

TEST_F(PrivateRoutineTest, TwLightAnimatesTheReservedPaletteInTheThemeOfItsOperand) {
  SetCode(0, "tw");
  // No reserved palette: nothing changes.
  Call(o, "TW_Light", {0, 13});
  o->paletteSlot = 1;
  EXPECT_EQ(Slot(1)->GetEntry(56), 0u);
  Call(o, "TW_Light", {0, 0});
  const uint32_t first60 = Slot(1)->GetEntry(60);
  EXPECT_LT(first60 >> 16 & 0xFF, 0xFFu);  // the dimmest entry of the strip
  // Operand 0: brightness 1 and no flash; the breath term is 0 too, so every frame is
  // the same and entry 57 (gain 1) is the base colour itself.
  for (uint32_t frame : {0u, 4u, 7u, 40u}) {
    o->frameCount = frame;
    Call(o, "TW_Light", {0, 0});
    EXPECT_EQ(Slot(1)->GetEntry(57), 0xFFFF0A80u) << frame;
    EXPECT_EQ(Slot(1)->GetEntry(60), first60) << frame;
  }
  // Operand 13 through a built-in value: the flash is the second colour; frame 4 flashes
  // entry 56, frame 8 entry 57, frame 40 none.
  o->workValues[50 - 47] = 13;
  o->frameCount = 40;
  Call(o, "TW_Light", {1, 50});
  EXPECT_LT(Slot(1)->GetEntry(56) >> 16 & 0xFF, 0x40u);
  o->frameCount = 4;
  Call(o, "TW_Light", {1, 50});
  EXPECT_EQ(Slot(1)->GetEntry(56) >> 16 & 0xFF, 0xFFu);
  o->frameCount = 8;
  Call(o, "TW_Light", {1, 50});
  EXPECT_EQ(Slot(1)->GetEntry(57) >> 16 & 0xFF, 0xFFu);
  EXPECT_LT(Slot(1)->GetEntry(56) >> 16 & 0xFF, 0x40u);
  EXPECT_EQ(Own()->GetEntry(56), FileEntry(0, 56));  // the own palette is untouched
}

}  // namespace

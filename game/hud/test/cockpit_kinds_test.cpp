// The element kinds' per-frame update and draw: the dispatch by kind and the kinds whose
// update is a single rule (marks shown by the fighter's state, flashes, signals).
#include <cstring>

#include "game/hud/cockpit_kinds.h"
#include "game/hud/test/cockpit_fixture.h"
#include "game/modes/training_mode_info.h"

namespace {

// Checks the dispatch by kind and the kinds whose update follows one rule, by setting a fake
// fighter, the sequence or the game work and reading back the element's flags, switches and
// colours. Update runs the rule alone, while Frame also moves the blends and draws, so the flash
// and drawing tests use Frame. One element serves a whole test and keeps its fields between cases,
// so tests reset whatever a stale value could hide. Game work and the mission info come from
// global accessors, and tests put back values they changed there.
class CockpitKinds : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    Load({{{"Element", {Ui("Wait", {1000})}}}, {}});
    element = Create("Element");
    SetFighterPresent(0, true);
    SetFighterPresent(1, true);
  }
  // One test takes fighter 1 away, so both are put back before the base class tears down.
  void TearDown() override {
    SetFighterPresent(0, true);
    SetFighterPresent(1, true);
    CockpitTest::TearDown();
  }
  // Runs the kind's update once on the element, outside a frame.
  bool Hidden() const { return (element->flags & GAME_CETCObjParam::kHidden) != 0; }
  // Copies the object's raw bytes, so comparing two copies catches a change in any field without
  // naming it. This works only for the same object before and after, since its pointers and
  // padding then match too.
  std::vector<uint8_t> Snapshot() const {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(element);
    return {bytes, bytes + sizeof(GAME_CETCObjParam)};
  }
};

// Each case runs on side 1, so an update that read fighter 0 would see a different state, and runs
// once from shown and once from hidden, so a rule must both set and clear the flag.
TEST_F(CockpitKinds, MarksFollowTheFightersState) {
  struct Case {
    const char* what;
    uint32_t kind;
    int32_t param;
    FakeFighter fighter;
    bool shown;
  };
  // Starts from a default fighter and applies one change, so a case with an empty change tests the
  // defaults: some barrier left, no burst stock, burst allowed and health not low.
  auto with = [](auto change) {
    FakeFighter f;
    change(f);
    return f;
  };
  // Kind 59 measures against the fighter's own gaugeMax, so 2500 of 2500 is full, while kind 9 is
  // not full at 9999. Kind 23 needs stock and permission; kind 24 needs stock and no permission.
  // For kind 53, parameter 0 wants fighter kind 2, parameter 1 wants fighter kind 1, and parameter
  // 2 shows for both.
  const Case cases[] = {
      {"gauge one short of full", 9, 0, with([](auto& f) { f.gaugeValue = 9999; }), false},
      {"gauge full", 9, 0, with([](auto& f) { f.gaugeValue = 10000; }), true},
      {"second style, full", 59, 0, with([](auto& f) { f.gaugeValue = f.gaugeMax = 2500; }), true},
      {"second style, not full", 59, 0, with([](auto& f) { f.gaugeValue = 0; }), false},
      {"barrier left", 19, 0, with([](auto&) {}), false},
      {"barrier empty", 19, 0, with([](auto& f) { f.barrierGauge = 0; }), true},
      {"no burst stock", 21, 0, with([](auto&) {}), false},
      {"burst stock", 22, 0, with([](auto& f) { f.burstMarks[0] = 1; }), true},
      {"ready: stock and allowed", 23, 0, with([](auto& f) { f.burstMarks[0] = 1; }), true},
      {"ready: no stock", 23, 0, with([](auto&) {}), false},
      {"ready: blocked", 23, 0, with([](auto& f) { f.burstMarks[0] = 1, f.burstAllowed = false; }), false},
      {"blocked: stock held", 24, 0, with([](auto& f) { f.burstMarks[0] = f.burstMarks[1] = 1, f.burstAllowed = false; }), true},
      {"blocked: allowed", 24, 0, with([](auto& f) { f.burstMarks[0] = f.burstMarks[1] = 1; }), false},
      {"blocked: no stock", 24, 0, with([](auto& f) { f.burstAllowed = false; }), false},
      {"health low", 61, 0, with([](auto& f) { f.healthRatio = 3000; }), true},
      {"health not low", 61, 0, with([](auto&) {}), false},
      {"block style 0, kind 1", 53, 0, with([](auto&) {}), false},
      {"block style 1, kind 1", 53, 1, with([](auto&) {}), true},
      {"block style 1, kind 2", 53, 1, with([](auto& f) { f.kind = 2; }), false},
      {"block style 0, kind 2", 53, 0, with([](auto& f) { f.kind = 2; }), true},
      {"block style 2, kind 1", 53, 2, with([](auto&) {}), true},
      {"block style 2, kind 2", 53, 2, with([](auto& f) { f.kind = 2; }), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool hiddenBefore : {false, true}) {
      element->kind = c.kind;
      element->side = 1;
      hud::elementParam(*element) = c.param;
      hiddenBefore ? hud::Hide(*element) : hud::Show(*element);
      Fighter(1) = c.fighter;
      Update();
      EXPECT_EQ(!Hidden(), c.shown);
    }
  }
}

// The tint is written even when the same update hides the element: a burstMarks[1] of 1 gives full
// white, and 2 gives half brightness.
TEST_F(CockpitKinds, TheBurstTintHidesAndTintsByBurstAvailability) {
  element->kind = hud::kBurstTint;
  Fighter(0).burstMarks[1] = 1;
  Update();
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(element->colourFrom, 0xFFFFFFFFu);
  Fighter(0).burstMarks[1] = 2;
  Update();
  EXPECT_EQ(element->colourFrom, 0xFF7F7F7Fu);
}

TEST_F(CockpitKinds, KindsWithoutAnUpdateAndUpdatesWithoutAFighterChangeNothing) {
  // The last two values lie far outside the range of kinds, so the dispatch has to ignore unknown
  // kinds as well as those without an update.
  for (uint32_t kind : {0u, 7u, 32u, 48u, 57u, 62u, 65u, 1000u, 0xFFFFFFFFu}) {
    element->kind = kind;
    const std::vector<uint8_t> before = Snapshot();
    Update();
    EXPECT_EQ(Snapshot(), before) << kind;
  }
  // Mend: a side outside 0..1 or a side without a fighter skips the update.
  Fighter(0).gaugeValue = 10000;
  Fighter(1).gaugeValue = 10000;
  for (uint32_t kind : {9u, 11u, 19u, 20u, 21u, 23u, 24u, 25u, 50u, 53u, 61u}) {
    element->kind = kind;
    element->side = 2;
    GAME_GetGameWork().BattleSlot[0].BossFlag = 1;
    // The copy is taken after kind and side are written, as those writes would otherwise show up
    // as differences.
    std::vector<uint8_t> before = Snapshot();
    Update();
    EXPECT_EQ(Snapshot(), before) << kind;
    element->side = 1;
    SetFighterPresent(1, false);
    before = Snapshot();
    Update();
    EXPECT_EQ(Snapshot(), before) << kind;
    SetFighterPresent(1, true);
  }
  GAME_GetGameWork().BattleSlot[0].BossFlag = 0;
}

TEST_F(CockpitKinds, TheLowHealthFlashPulsesWhileHealthIsLowAndStopsAtOnce) {
  element->kind = hud::kLowHealthFlash;
  // A junk start colour shows that the update writes its own.
  element->addColourFrom = 0x12345678;
  Fighter(0).healthRatio = 3000;
  std::vector<float> blends;
  // The first frame leaves the blend at 0, then each adds 0.05, so it reaches 1 at index 20 and is
  // back at 0 at index 40. Those ends are compared exactly, so the blend must land on them; the
  // points between allow for rounding in the repeated sums.
  for (int i = 0; i < 45; ++i) {
    Frame();
    blends.push_back(element->addColourT);
  }
  EXPECT_EQ(element->addColourFrom, 0u);
  EXPECT_EQ(element->addColourTo, 0x00FFFFFFu);
  EXPECT_FLOAT_EQ(blends[1], 0.05f) << "the rise starts from 0 at 0.05 a frame";
  EXPECT_FLOAT_EQ(blends[10], 0.5f);
  EXPECT_EQ(blends[20], 1.0f);
  EXPECT_NEAR(blends[30], 0.5f, 1e-5f) << "then falls";
  EXPECT_EQ(blends[40], 0.0f);
  EXPECT_FLOAT_EQ(blends[42], 0.1f) << "and rises again";
  // 3000 still counts as low and 3001 does not. Blend and velocity both drop to 0 in the very next
  // frame, with no fade.
  Fighter(0).healthRatio = 3001;
  Frame();
  EXPECT_EQ(element->addColourT, 0.0f);
  EXPECT_EQ(element->addColourTVelocity, 0.0f);

  // One update must clear a blend stopped part-way and restore both flash colours, whatever they
  // held.
  element->kind = hud::kResetFlash;
  element->addColourT = 0.7f;
  element->addColourFrom = 0x11111111;
  element->addColourTo = 0;
  Update();
  EXPECT_EQ(element->addColourT, 0.0f);
  EXPECT_EQ(element->addColourFrom, 0u);
  EXPECT_EQ(element->addColourTo, 0x00FFFFFFu);
}

// The wave takes 60 frames and each colour channel moves by itself: 0xFF falls to 0xA0 and 0x80 to
// 0 at frame 30. Half-way, at frame 15, they are at 207 and 64, which is 0xCF and 0x40.
TEST_F(CockpitKinds, TheSideGlowPulsesItsStartColourWhileTheSideIsActive) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  element->kind = hud::kSideGlow;
  element->side = 1;
  element->addColourFrom = 0x01020304;
  element->frameCount = 15;  // half-way up the wave
  Update();
  EXPECT_EQ(element->addColourFrom, 0x01020304u) << "inactive side: unchanged";
  work.BattleSlot[1].BossFlag = 1;
  struct Case {
    uint32_t frame;
    uint32_t colour;
  } const cases[] = {{0, 0x00FF80FF}, {15, 0x00CF40CF}, {30, 0x00A000A0}, {45, 0x00CF40CF}, {60, 0x00FF80FF}};
  for (const Case& c : cases) {
    element->frameCount = c.frame;
    Update();
    EXPECT_EQ(element->addColourFrom, c.colour) << c.frame;
  }
  work.BattleSlot[1].BossFlag = 0;
  work.GameMode = 0;
}

// For a motion of 200 the limit is 200 - 90 = 110, and the frame must be past it: 110 does not
// signal, 111 does. A motion of 90 has a limit of 0, which frame 0 is not past, so short motions
// need a rule of their own.
TEST_F(CockpitKinds, TheStageBannerSignals90FramesBeforeTheCameraMotionEnds) {
  struct Case {
    int32_t motion;
    uint32_t frame;
    bool signalled;
  } const cases[] = {
      {200, 110, false}, {200, 111, true}, {200, 500, true},
      // Mend: a motion of 90 frames or less signals at once.
      {90, 0, true}, {10, 0, true}, {0, 0, true},
  };
  element->kind = hud::kStageInfo;
  for (const Case& c : cases) {
    // A switch at 0 is the signal, so it is set back to 1 before each case.
    element->switches[0] = 1;
    element->frameCount = c.frame;
    hud::elementParam(*element) = c.motion;
    Update();
    EXPECT_EQ(element->switches[0] == 0, c.signalled) << c.motion << " at " << c.frame;
  }
}

// The timer counts 60 to a second, and the clock shows the whole seconds plus one. The pulse fires
// when 8 ticks remain over and the shown number ends in 1: 608 is 10 * 60 + 8 and shows 11, while
// 68 shows 2 and 609 has 9 left over.
TEST_F(CockpitKinds, TheClockPulseFiresOnSecondsReading1_11_21) {
  struct Case {
    int32_t timer;
    uint32_t flags;
    int32_t variant;
    bool signalled;
  } const cases[] = {
      {1268, 0, 0, false},  // second 21: 22 does not end in 1
      {608, 0, 0, true},    // second 10 shows 11
      {8, 0, 0, true},      // the last second shows 1
      {609, 0, 0, false},   {607, 0, 0, false},  {68, 0, 0, false},
      {608, 0, 2, true},    {608, 0, 1, false},  {608, 0, 3, false},
      {608, BATTLE_CSequence::kSuperFlash, 0, false},
      {608, BATTLE_CSequence::kDecided, 0, false},
      {608, BATTLE_CSequence::kHudHidden, 0, true},
  };
  element->kind = hud::kClockPulse;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timer << " flags " << c.flags << " variant " << c.variant);
    Sequence().timer = c.timer;
    // A super flash or a decided round holds the pulse back, but a hidden HUD does not.
    Sequence().flags = c.flags;
    // Variants 0 and 2 signal on this tick; 1 and 3 stay quiet.
    hud::elementParam(*element) = c.variant;
    element->switches[0] = 1;
    Update();
    EXPECT_EQ(element->switches[0] == 0, c.signalled);
  }
}

TEST_F(CockpitKinds, TheFinisherMarkHoldsItsSwitchAtZeroExactlyWhileTheFinisherIsReady) {
  element->kind = hud::kFinisherMark;
  // The switch is not reset between steps, so the update has to write both values itself. The
  // repeated true shows that it stays at 0 while ready instead of dropping for one frame only.
  for (bool ready : {false, true, true, false}) {
    Fighter(0).finisherReady = ready;
    Update();
    EXPECT_EQ(element->switches[0], ready ? 0u : 1u);
  }
}

TEST_F(CockpitKinds, ANameLabelNeverDrawsItsSpriteAndATutorialWindowAddsItsTexts) {
  KS_ColorQuad& quad = element->quads[0];
  quad.kind = KS_ColorQuad::kFilledRect;
  quad.points[1] = {10, 10};
  element->quadCount = 1;
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  struct Case {
    uint32_t kind;
    size_t drawn;
    bool guide;
  } const cases[] = {{hud::kLifeGauge, 1, false}, {hud::kPlayerName, 0, false}, {hud::kTutorialWindow, 1, true}};
  // The coach window shows the guide typed so far: its text record takes the typed count.
  mission->SetGuideText("GUIDE_1");
  mission->messageState = 2;
  mission->typedCount = 3.0f;
  for (const Case& c : cases) {
    element->kind = c.kind;
    // -1 cannot come from the typed count of 3, so a reveal of 3 afterwards proves that this frame
    // copied the count, which only the tutorial window may do.
    mission->guideBox.reveal = -1.0f;
    EXPECT_GE(Frame().size(), c.drawn) << c.kind;
    EXPECT_EQ(mission->guideBox.reveal == 3.0f, c.guide) << c.kind;
  }
  mission->SetGuideText("dummy");
}

}  // namespace

// The winner screen's command set, from the screen's rules by hand: the opcodes it answers,
// the children of kinds 1 to 9 and the render layers its commands choose, the jumps keyed
// on the voice and on game over, the background and the voice line, each kind's per-frame
// rule by the state and the count on show, and the dimming draw.
#include <cmath>
#include <string>
#include <vector>

#include "Scene/Battle/bg_manager.h"
#include "engine/core/text_table.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/ui/test/match_screen_fixture.h"
#include "game/ui/winner_scene.h"
#include "game/ui/winner_set.h"
#include "tools/kit/match_screen_packs.h"

namespace {

using W = WinnerState;
using K = Winner_CBase;

class WinnerSetTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    GAME_GetGameWork().SceneId = SCENE_CWinner::kSceneNumber;
    kit::UiScript script;
    script.entries = {{"Main", {Ui("Wait", {100})}},
                      {"Child", {Ui("Wait", {100})}},
                      {"ContinueRingEff", {Ui("Wait", {100})}},
                      {"ContinueBlazonEff0", {Ui("Wait", {100})}},
                      {"ContinueBlazonEff1", {Ui("Wait", {100})}}};
    Load(script, {kit::UiLayout(), kit::UiLayout()});
    State() = W();
    main = Create("Main");
    set().currentObject = main;
  }
  static W& State() { return GAME_CETCManager::GetInstance()->winnerState; }
  Winner_CBase& set() { return manager->winner; }
  uint32_t Run(uint32_t opcode, std::vector<uint32_t> args = {}) {
    args.resize(7);
    set().currentObject = main;
    return uint32_t(set().Execute(opcode, args.data()));
  }
  // The per-frame rule of a kind on a fresh object, `frames` times.
  GAME_CETCObjParam* Updated(uint32_t kind, int frames = 1) {
    GAME_CETCObjParam* o = Create("Child");
    o->kind = kind;
    set().currentObject = o;
    for (int i = 0; i < frames; ++i) set().UpdateKind();
    return o;
  }
  std::vector<std::string> LiveNames() {
    std::vector<std::string> names;
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r))
      if (!r->deleted) names.push_back(EntryName(*manager->GetScriptFile(0), r->entryIndex));
    return names;
  }

  GAME_CETCObjParam* main = nullptr;
};

TEST_F(WinnerSetTest, OpcodesUpTo249AreAnsweredAndEachChildCommandGivesItsKind) {
  for (uint32_t opcode = 228; opcode <= 236; ++opcode) {
    ASSERT_EQ(Run(opcode, {1}), 1u) << opcode;
    GAME_CETCObjParam* child = nullptr;
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r)) child = r;
    ASSERT_NE(child, main) << opcode;
    EXPECT_EQ(child->kind, opcode - 227) << "opcode " << opcode;
    EXPECT_EQ(child->parentHandle, main->handle);
  }
  const uint32_t before = Count();
  EXPECT_EQ(Run(228, {99}), 1u);
  EXPECT_EQ(Count(), before) << "no entry 99: no child, no kind";
  for (uint32_t opcode : {238u, 249u}) EXPECT_EQ(Run(opcode), 1u) << opcode;
  for (uint32_t opcode : {250u, 300u}) EXPECT_EQ(Run(opcode), 0u) << opcode;
}

TEST_F(WinnerSetTest, LayerCommandsPutTheObjectOnTheirLayers) {
  const struct {
    uint32_t opcode, layer;
  } cases[] = {{239, 6}, {240, 36}, {241, 1}, {242, 6}, {243, 34}, {244, 40}};
  for (const auto& c : cases) {
    main->renderLayer = 99;
    Run(c.opcode);
    EXPECT_EQ(main->renderLayer, c.layer) << c.opcode;
  }
}

TEST_F(WinnerSetTest, TheSideAnimationFollowsTheWinnersSideAndTheJumpsTheirConditions) {
  for (const int32_t side : {0, 1}) {
    State().winnerSide = side;
    Run(245, {0, 1, 7});
    size_t size = 0;
    EXPECT_EQ(main->layout.GetData(), manager->GetAnimationFile(uint32_t(side), 0, &size)) << "side " << side;
  }
  main->labels[2] = 40;
  const struct {
    uint32_t opcode;
    uint32_t voiceDone;
    int32_t state;
    bool jumps;
  } jumps[] = {{246, 0, W::kWinnerMain, true},      {246, 1, W::kWinnerMain, false},
               {247, 0, W::kContinueMain, true},    {247, 0, W::kGameOverMain, false}};
  for (const auto& j : jumps) {
    main->pc = 3;
    State().voiceDone = j.voiceDone;
    State().state = j.state;
    Run(j.opcode, {2});
    EXPECT_EQ(main->pc, j.jumps ? 40 : 3) << j.opcode << " voice done " << j.voiceDone << " state " << j.state;
  }
}

TEST_F(WinnerSetTest, TheBackgroundShowsVariantZeroOrNothingAndAVoiceThatCannotStartLasts250Frames) {
  BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
  const uint32_t kept = stages->currentVariant;
  Run(248, {1});
  EXPECT_EQ(stages->currentVariant, 0u) << "without a stage task of variant 0 only the variant is set";
  Run(248, {0});
  EXPECT_EQ(stages->currentVariant, BATTLE_CBGManager::kNoVariant);
  stages->currentVariant = kept;
  State().voiceTimer = -1;
  State().loserFighter = 3;
  Run(249);
  EXPECT_EQ(State().voiceTimer, K::kMinimumVoiceFrames) << "nothing routed to play";
}

// Kind 1 shows the quote's label from the quote text: one slot of the text's font + 16,
// flags 0x20101, white, parameters 0, 0, 0, 0xFFFFFFFF, and the shader word 1 for
// language index 1 (else -1).
TEST_F(WinnerSetTest, TheQuoteShowsItsLabelInTheQuoteTextsFont) {
  GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
  const kit::Bytes pack = kit::WriteSampleTextPack({{"Win_DV_KD", u"DV BEATS KD!"}, {"Win_KD_DV", u"AGAIN?"}});
  uint32_t text = 0;
  ASSERT_EQ(CreateSceneText(pack.data(), uint32_t(pack.size()), &text), 1);
  State().quoteText = text;
  State().quoteLabel = 1;
  const uint32_t font = dynamic_cast<const VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(text))->fontId;
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  const uint32_t language = save->GetU32(kSaveLanguage);
  for (const uint32_t index : {0u, 1u}) {
    save->SetU32(kSaveLanguage, index);
    GAME_CETCObjParam* quote = Updated(K::kQuote);
    ASSERT_EQ(quote->textSlotCount, 1u);
    const ETCTextSlot& slot = quote->textSlots[0];
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(slot.text)), u"AGAIN?");
    EXPECT_EQ(slot.fontSelector, font + 16);
    EXPECT_EQ(slot.flags, 0x20101u);
    EXPECT_EQ(slot.colour, 0xFFFFFFFFu);
    EXPECT_EQ(slot.params[3], 0xFFFFFFFFu);
    EXPECT_EQ(slot.shader, index == 1 ? 1 : -1) << "language " << index;
  }
  save->SetU32(kSaveLanguage, language);
  GAME_SceneTextTable::Get().Empty();
}

// Kinds 2 and 3: in state 2 they fade (-1/180 a frame); while the count shows an index
// above 6 they are held at 0; otherwise they creep in (+1/360).
TEST_F(WinnerSetTest, DimmingAndTintFollowTheStateAndTheCount) {
  const struct {
    int32_t state, countIndex;
    float velocity;
    bool heldClear;
  } cases[] = {{W::kDoContinue, 9, -1.0f / 180.0f, false},
               {W::kContinueMain, 7, 0.0f, true},
               {W::kContinueMain, 6, 1.0f / 360.0f, false},
               {W::kContinueMain, 2, 1.0f / 360.0f, false}};
  for (const auto& c : cases) {
    State().state = c.state;
    State().countIndex = c.countIndex;
    GAME_CETCObjParam* dim = Create("Child");
    dim->kind = K::kDimming;
    dim->alpha = dim->colourT = 0.5f;
    GAME_CETCObjParam* tint = Create("Child");
    tint->kind = K::kTint;
    tint->alpha = tint->colourT = 0.5f;
    set().currentObject = dim;
    set().UpdateKind();
    set().currentObject = tint;
    set().UpdateKind();
    EXPECT_FLOAT_EQ(dim->alphaVelocity, c.velocity) << "state " << c.state << " index " << c.countIndex;
    EXPECT_FLOAT_EQ(dim->alpha, c.heldClear ? 0.0f : 0.5f);
    EXPECT_FLOAT_EQ(dim->colourTVelocity, 0.0f) << "kind 2 leaves the colour";
    EXPECT_FLOAT_EQ(tint->colourTVelocity, c.velocity);
    EXPECT_FLOAT_EQ(tint->colourT, c.heldClear ? 0.0f : 0.5f);
    EXPECT_FLOAT_EQ(tint->alphaVelocity, 0.0f) << "kind 3 leaves the alpha";
  }
}

// Kinds 4 to 6 slide toward a target offset by the count on show, and in states 2 and 4
// toward their own after 15 (state 2) or 30 (state 4) counted frames.
TEST_F(WinnerSetTest, SlidesMoveTowardTheirTargets) {
  const struct {
    uint32_t kind;
    int32_t state, countIndex, frames;
    float x, y;  // the target; the object starts at (0, 0)
  } cases[] = {
      {K::kSlideA, W::kContinueMain, 3, 1, 60, 12},  {K::kSlideA, W::kContinueMain, 5, 1, 40, 8},
      {K::kSlideA, W::kContinueMain, 7, 1, 20, 4},   {K::kSlideA, W::kContinueMain, 8, 1, 0, 0},
      {K::kSlideA, W::kDoContinue, 9, 15, 0, 0},     {K::kSlideA, W::kDoContinue, 9, 16, -20, -4},
      {K::kSlideA, W::kGameOverMain, 9, 31, 100, 20}, {K::kSlideB, W::kContinueMain, 2, 1, 60, -12},
      {K::kSlideB, W::kContinueMain, 4, 1, 40, -8},  {K::kSlideB, W::kContinueMain, 6, 1, 20, -4},
      {K::kSlideB, W::kDoContinue, 9, 16, -24, 4},   {K::kSlideB, W::kGameOverMain, 9, 31, 100, -20},
      {K::kSlideC, W::kContinueMain, 3, 1, 24, 0},   {K::kSlideC, W::kContinueMain, 5, 1, 16, 0},
      {K::kSlideC, W::kContinueMain, 7, 1, 8, 0},    {K::kSlideC, W::kContinueMain, 9, 1, 0, 0},
      {K::kSlideC, W::kDoContinue, 3, 16, 0, 0},
  };
  for (const auto& c : cases) {
    State().state = c.state;
    State().countIndex = c.countIndex;
    GAME_CETCObjParam* o = Updated(c.kind, c.frames);
    const float step = c.kind == K::kSlideC ? 0.5f : 1.0f;
    const auto toward = [](float target, float by) { return target > 0 ? by : target < 0 ? -by : 0.0f; };
    EXPECT_FLOAT_EQ(o->offsetVelocity.x, toward(c.x, step))
        << "kind " << c.kind << " state " << c.state << " index " << c.countIndex << " frames " << c.frames;
    if (c.kind != K::kSlideC) {
      EXPECT_FLOAT_EQ(o->offsetVelocity.y, toward(c.y, 0.2f))
          << "kind " << c.kind << " state " << c.state << " index " << c.countIndex << " frames " << c.frames;
    }
  }
}

// Kind 7 ends the script's loops: switch 0 in states 2, 3 and 4, switch 1 in 2 and 4;
// kinds 4 and 5 clear switch 0 in states 2 and 4.
TEST_F(WinnerSetTest, SwitchesEndTheLoopsAsTheStateMovesOn) {
  const struct {
    uint32_t kind;
    int32_t state;
    uint32_t switch0, switch1;
  } cases[] = {{K::kSwitches, W::kContinueMain, 1, 1}, {K::kSwitches, W::kDoContinue, 0, 0},
               {K::kSwitches, W::kTimeUpMain, 0, 1},   {K::kSwitches, W::kGameOverMain, 0, 0},
               {K::kSlideA, W::kDoContinue, 0, 1},     {K::kSlideB, W::kGameOverMain, 0, 1},
               {K::kSlideA, W::kTimeUpMain, 1, 1},     {K::kSlideC, W::kDoContinue, 1, 1}};
  for (const auto& c : cases) {
    State().state = c.state;
    GAME_CETCObjParam* o = Create("Child");
    o->kind = c.kind;
    o->switches[0] = o->switches[1] = 1;
    set().currentObject = o;
    set().UpdateKind();
    EXPECT_EQ(o->switches[0], c.switch0) << "kind " << c.kind << " state " << c.state;
    EXPECT_EQ(o->switches[1], c.switch1) << "kind " << c.kind << " state " << c.state;
  }
}

TEST_F(WinnerSetTest, TheRingWindowFollowsItsScale) {
  GAME_CETCObjParam* o = Create("Child");
  o->kind = K::kRingWindow;
  o->scale = {0.5f, 2.0f};
  set().currentObject = o;
  set().UpdateKind();
  EXPECT_FLOAT_EQ(o->layerScroll[0].x, (640.0f - 128.0f) / 1280.0f);
  EXPECT_FLOAT_EQ(o->layerScroll[0].y, -(352.0f - 512.0f) / 1024.0f);
  EXPECT_FLOAT_EQ(o->layerScale[0].x, 256.0f / 1280.0f);
  EXPECT_FLOAT_EQ(o->layerScale[0].y, -1024.0f / 1024.0f);
}

// Kind 9 emits a ring once its counter passes the ring interval (count index below 4:
// index x 70 / 3 + 30, else 100) and, while the index is 7 or less, a blazon once its
// second counter passes the blazon interval (index below 5: index x 75 / 3 + 45, else
// 120; its counter starts at 120).
TEST_F(WinnerSetTest, TheRingEmitterEmitsRingsAndBlazonsAtTheirIntervals) {
  const struct {
    int32_t countIndex;
    int firstRing;        // the update that creates the first ring
    int firstBlazon;      // 0: none within 200 updates
    const char* blazon;
  } cases[] = {{2, 78, 1, "ContinueBlazonEff1"}, {3, 102, 2, "ContinueBlazonEff1"},
               {6, 102, 2, "ContinueBlazonEff0"}, {8, 102, 0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.countIndex);
    manager->ClearSceneLayer();
    State().state = W::kContinueMain;
    State().countIndex = c.countIndex;
    GAME_CETCObjParam* o = Create("Child");
    o->kind = K::kRingEmitter;
    int firstRing = 0, firstBlazon = 0;
    for (int update = 1; update <= 200 && (!firstRing || (c.firstBlazon && !firstBlazon)); ++update) {
      set().currentObject = o;
      set().UpdateKind();
      for (const std::string& name : LiveNames()) {
        if (!firstRing && name == "ContinueRingEff") firstRing = update;
        if (!firstBlazon && c.blazon && name == c.blazon) firstBlazon = update;
      }
    }
    EXPECT_EQ(firstRing, c.firstRing);
    EXPECT_EQ(firstBlazon, c.firstBlazon);
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r))
      if (EntryName(*manager->GetScriptFile(0), r->entryIndex) == "ContinueRingEff") {
        EXPECT_EQ(r->kind, K::kRingWindow);
      }
  }
}

// The dimming draw: the two clears and the switch of render layer 6 to off-screen target 1,
// then, with some alpha, the whole screen from target 1 in white at that alpha on layer 6.
TEST_F(WinnerSetTest, TheDimmingDrawSwitchesLayerSixAndDrawsItsPictureOnlyWithAlpha) {
  GAME_CETCObjParam* o = Create("Child");
  o->kind = K::kDimming;
  for (const float alpha : {0.0f, 0.5f}) {
    o->alpha = alpha;
    set().currentObject = o;
    NewFrame();
    set().Draw();
    const std::vector<RecordedCommand> drawn = Take();
    ASSERT_GE(drawn.size(), 4u);
    const uint32_t opcodes[4] = {0x1012, 0x1014, 0x1012, 0x1015};
    const uint32_t layers[4] = {1, 6, 6, 6};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(drawn[i].opcode, opcodes[i]) << i;
      EXPECT_EQ(drawn[i].As<VX_StatePayload>().layer, layers[i]) << i;
    }
    EXPECT_EQ(drawn[0].As<VX_StatePayload>().argument, 0xFF0E1620u);
    EXPECT_EQ(drawn[1].As<VX_StatePayload>().argument, 1u) << "off-screen target 1";
    EXPECT_EQ(drawn.size(), alpha > 0.0f ? 5u : 4u) << "alpha " << alpha;
  }
}

}  // namespace

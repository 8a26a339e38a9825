// The sample data set's HUD, as the content kit writes it: its root builds every element
// for both sides, registers the fonts its labels use, and the elements follow the fight.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Scene/Battle/Object/obj_DrawParam.h"
#include "game/hud/cockpit_fonts.h"
#include "game/hud/test/cockpit_fixture.h"
#include "tools/kit/cockpit_pack.h"

namespace {

class CockpitSample : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    images_ = kit::WritePac(kit::CockpitPictures());
    animations_ = kit::WritePac(kit::CockpitAnimations());
    script_ = kit::CockpitScript();
    GAME_RegisterLayoutImages(VX_PacArchive(images_.data(), images_.size()), 0);
    ASSERT_EQ(GAME_AttachLayoutScript(VX_PacArchive(animations_.data(), animations_.size()), script_.data(),
                                      script_.size(), 0),
              1);
    Sequence().roundsToWin = 2;
    Sequence().secondsShown = 99;
    for (uint32_t side = 0; side < 2; ++side) Fighter(side).burstMarks[0] = Fighter(side).burstMarks[1] = 1;
  }
  std::vector<GAME_CETCObjParam*> OfKind(uint32_t kind) {
    std::vector<GAME_CETCObjParam*> out;
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r))
      if (r->kind == kind && !r->deleted) out.push_back(r);
    return out;
  }

  kit::Bytes images_, animations_, script_;
};

TEST_F(CockpitSample, TheRootBuildsEveryElementForBothSides) {
  ASSERT_NE(Create("CockpitBase15NoAction"), nullptr);
  for (int i = 0; i < 3; ++i) Frame();
  struct Case {
    uint32_t kind;
    size_t count;
  } const cases[] = {{hud::kLifeGauge, 2},  {hud::kBarrierGauge, 2}, {hud::kHeatGauge, 2}, {hud::kWinMarks, 2},
                     {hud::kBurstRow, 2},   {hud::kTimer, 1},        {hud::kComboCounter, 2},
                     {hud::kBurstMark, 12},  // two marks a side: base, round mark and disabled mark
                     {hud::kPlayerName, 0}};  // network matches and replays only
  for (const Case& c : cases) EXPECT_EQ(OfKind(c.kind).size(), c.count) << c.kind;
  for (GAME_CETCObjParam* life : OfKind(hud::kLifeGauge)) {
    EXPECT_EQ(life->quads[0].points[1].x, 374.0f) << "full health";
    EXPECT_EQ(life->mirror, life->side) << "side 1 stands mirrored";
    EXPECT_NE(life->images.textureList[0], GAME_CETCObjParam::kNoList) << "the bar picture is found";
  }
  const GAME_CETCObjParam* timer = OfKind(hud::kTimer)[0];
  ASSERT_EQ(timer->textSlotCount, 1u);
  EXPECT_EQ(std::string(timer->textSlots[0].text), "99");
  for (uint32_t font : {0u, 3u, 4u, 5u}) {
    uint32_t index = 0;
    manager->GetSharedValue(font, &index);
    EXPECT_NE(VX_TextQueue::Get()->GetFont(index), nullptr) << "font " << font;
  }
  EXPECT_FALSE(Frame().empty());
  for (int i = 0; i < 70; ++i) Frame();
  EXPECT_EQ(OfKind(hud::kLifeGauge).size(), 2u) << "the elements stay";
  EXPECT_EQ(manager->warningCount, 0u) << "the script runs without a warning";
}

TEST_F(CockpitSample, WinMarksLightAsRoundsAreWon) {
  Create("CockpitBase15NoAction");
  for (int i = 0; i < 3; ++i) Frame();
  Sequence().roundWins[1] = 1;
  for (int i = 0; i < 3; ++i) Frame();
  int lit[2] = {};
  for (GAME_CETCObjParam* row : OfKind(hud::kWinMarks))
    for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r))
      lit[row->side & 1] += r->parentHandle == row->handle && r->switches[0] == 0;
  EXPECT_EQ(lit[0], 0);
  EXPECT_EQ(lit[1], 1);
}

// A fighter walking to the top of the screen passes under the gauges, and the round call
// stands over everything of the battle: every element that draws a picture or a text draws
// on a render layer above the fighters' and their effects' (script layers 0 to 3), and
// the round call above the elements.
TEST_F(CockpitSample, TheElementsAndTheRoundCallDrawOverTheFighters) {
  ASSERT_NE(Create("CockpitBase15NoAction"), nullptr);
  for (int i = 0; i < 3; ++i) Frame();
  uint32_t battleTop = 0;
  for (int32_t scriptLayer = 0; scriptLayer <= 3; ++scriptLayer)
    battleTop = std::max(battleTop, ScriptLayerToDrawLayer(scriptLayer));
  uint32_t elementsTop = 0;
  size_t drawing = 0;
  for (GAME_CETCObjParam* r = manager->First(0); r; r = GAME_CETCManager::Next(r)) {
    if (r->deleted || (r->images.textureList[0] == GAME_CETCObjParam::kNoList && r->textSlotCount == 0)) continue;
    ++drawing;
    EXPECT_GT(r->renderLayer, battleTop) << "element kind " << r->kind;
    elementsTop = std::max(elementsTop, r->renderLayer);
  }
  EXPECT_GE(drawing, 20u);
  GAME_CETCObjParam* call = Create("CPEF_ROUNDSTART");
  ASSERT_NE(call, nullptr);
  Frame();
  EXPECT_GT(call->renderLayer, elementsTop) << "the round call stands over the gauges";
}

// Every announcement the battle creates by name shows a picture of its words, not a plain
// band: the entry is in the sample's script, its layout holds a part and its image is one
// the pack registered. The win call shows the winning side's words.
TEST_F(CockpitSample, EveryAnnouncementTheBattleMakesShowsItsPicture) {
  const char* const kCalls[] = {"CPEF_ROUNDSTART", "CPEF_BOXMAIN1", "CPEF_REBELACTION", "CPEF_321ACTION",
                                "CPEF_FINISH",     "CPEF_DISTORTIONFINISH", "CPEF_ASTRALFINISH", "CPEF_TIMEUP",
                                "CPEF_WIN",        "CPEF_WIN_GH",   "CPEF_LOSE",        "CPEF_LOSE_GH",
                                "CPEF_DKO",        "CPEF_DRAW",     "CPEF_PERFECT",     "CPEF_SCORECALC",
                                "CPEF_SUCCESS",    "CPEF_TUTORIALCLEAR", "CPEF_CHALLENGECLEAR"};
  for (const char* name : kCalls) {
    GAME_CETCObjParam* call = Create(name);
    ASSERT_NE(call, nullptr) << name;
    Frame();
    EXPECT_EQ(call->layout.GetChunkCount(), 1u) << name;
    EXPECT_NE(call->images.textureList[0], GAME_CETCObjParam::kNoList) << name << "'s picture is not registered";
    manager->DeleteObjectByHandle(call->handle);
    Frame();
  }
  uint32_t winPicture[2] = {};
  for (int32_t winner : {0, 1}) {
    Sequence().roundWinner = winner;
    GAME_CETCObjParam* call = Create("CPEF_WIN");
    Frame();
    winPicture[winner] = call->images.textureList[0];
    manager->DeleteObjectByHandle(call->handle);
    Frame();
  }
  EXPECT_NE(winPicture[0], winPicture[1]) << "1P WINS and 2P WINS";
}

// The sample's font pictures as the HUD's fonts read them: each character the clock, the
// combo counters of both styles and their captions write has ink in the drawn part of its
// cell, and a picture of its own; the caption font's cell for every other character (a
// space between words) is empty.
TEST(CockpitSampleFonts, EveryCharacterTheLabelsWriteHasAGlyphOfItsOwn) {
  struct Case {
    uint32_t font;
    std::string characters;
  } const cases[] = {{0, "HEAT0123456789@"}, {3, "0123456789"}, {4, "0123456789"}, {5, "0123456789"}};
  for (const Case& c : cases) {
    const std::unique_ptr<VX_CFontBase> made(KS_CFontFactory_Cockpit(c.font).Create());
    const auto* font = dynamic_cast<const KS_CFontBase*>(made.get());
    ASSERT_NE(font, nullptr) << c.font;
    const kit::HipImage picture = kit::CockpitFontPicture(c.font);
    const KS_CellGrid& grid = font->Grid();
    ASSERT_EQ(picture.width, grid.textureWidth) << c.font;
    ASSERT_EQ(picture.height, grid.textureHeight) << c.font;
    // The drawn part of the character's cell, and whether any of it is inked.
    const auto glyph = [&](char character, bool& inked) {
      const uint32_t cell = font->CharToCell(uint8_t(character));
      const uint32_t x0 = cell % grid.cellsPerRow * grid.cellWidth + uint32_t(font->GetBearing(uint8_t(character)));
      const uint32_t y0 = cell / grid.cellsPerRow * grid.cellHeight;
      std::vector<uint32_t> pixels;
      inked = false;
      for (uint32_t y = y0; y < y0 + grid.cellHeight && y < picture.height; ++y)
        for (uint32_t x = x0; x < x0 + uint32_t(font->GetAdvance(uint8_t(character))) && x < picture.width; ++x) {
          pixels.push_back(picture.pixels[size_t(y) * picture.width + x]);
          inked = inked || (pixels.back() >> 24) != 0;
        }
      return pixels;
    };
    std::vector<std::vector<uint32_t>> seen;
    for (char character : c.characters) {
      bool inked = false;
      const std::vector<uint32_t> pixels = glyph(character, inked);
      EXPECT_TRUE(inked) << "font " << c.font << " has no glyph for '" << character << "'";
      EXPECT_EQ(std::count(seen.begin(), seen.end(), pixels), 0)
          << "font " << c.font << " draws '" << character << "' as an earlier character";
      seen.push_back(pixels);
    }
  }
  const std::unique_ptr<VX_CFontBase> made(KS_CFontFactory_Cockpit(0).Create());
  const auto* caption = dynamic_cast<const KS_CFontBase*>(made.get());
  ASSERT_NE(caption, nullptr);
  const kit::HipImage picture = kit::CockpitFontPicture(0);
  const KS_CellGrid& grid = caption->Grid();
  const uint32_t blank = caption->CharToCell(' ');
  const uint32_t x0 = blank % grid.cellsPerRow * grid.cellWidth, y0 = blank / grid.cellsPerRow * grid.cellHeight;
  uint32_t ink = 0;
  for (uint32_t y = y0; y < y0 + grid.cellHeight; ++y)
    for (uint32_t x = x0; x < x0 + grid.cellWidth; ++x) ink += (picture.pixels[size_t(y) * picture.width + x] >> 24) != 0;
  EXPECT_EQ(ink, 0u) << "a space shows a glyph";
}

}  // namespace

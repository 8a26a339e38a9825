// The play-count settlement panel through the front-end frame with pad 0's keys: where it
// slides, when decide is heard, what it lists, and that the counters turn into money and
// points exactly once, whether the panel is closed by decide or cut off by a mode switch.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/render/draw_payloads.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/play_count_settle.h"

namespace {

using Keys = ScriptedMenuKeys;

class PlayCountSettlement : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Localize({{"GShop_GetAct06", u"Arcade cleared"},
              {"GShop_GetAct12", u"Training"},
              {"GShop_GetActPD", u"P$"},
              {"GShop_GetActRP", u"RP"},
              {"GShop_GetActSum", u"Total"},
              {"GShop_LiquidateControl", u"Confirm: collect"}});
    Fresh();
  }
  void TearDown() override {
    Fresh();
    MenuHarness::TearDown();
  }
  static CSaveDataManager* Manager() { return CSaveDataManager::GetInstance(); }
  // The counters, the request and the key context outlive a test, so this runs before and after
  // each one. Money and points are left as they are, which is why the tests compare with values
  // read at their start.
  static void Fresh() {
    // Each kind has a 16-bit counter, two bytes apart: kind 6 is at kSavePlayCounters + 12.
    for (uint32_t k = 0; k < kSavePlayKinds; ++k) Manager()->Live().SetU16(kSavePlayCounters + 2 * k, 0);
    GetPlayCountSettleRequest() = PlayCountSettleRequest{};
    GAME_SetMenuKeyContext(0);
  }
  // Kind 6 counted three times (1,000 and 100 each), kind 12 once (100 and 10).
  static void Counted() {
    // Settling these is worth 3 x 1,000 + 100 = 3,100 money and 3 x 100 + 10 = 310 points, the
    // sums the tests expect.
    Manager()->Live().SetU16(kSavePlayCounters + 2 * 6, 3);
    Manager()->Live().SetU16(kSavePlayCounters + 2 * 12, 1);
  }
  // The vertical middles of the texts drawn on the panel's layer in the last frame.
  std::set<int> TextRows() const {
    // A set, so polygons whose middles round to the same pixel count as one row, however many a
    // line of text takes.
    std::set<int> rows;
    for (const RecordedCommand& c : frameCommands) {
      if (c.opcode != kCmdPolygon) continue;
      const VX_PolygonPayload& p = c.As<VX_PolygonPayload>();
      if (p.layer != 130) continue;
      // The vertices follow directly after the payload's fixed part, vertexCount of them.
      const auto* v = reinterpret_cast<const VX_PolygonVertex*>(c.payload.data() + sizeof p);
      // Start values outside any screen position, so the first vertex replaces both. A polygon
      // from 130 to 146 then gives the row 138.
      float top = 1e9f, bottom = -1e9f;
      for (uint32_t k = 0; k < p.vertexCount; ++k) top = std::min(top, v[k].y), bottom = std::max(bottom, v[k].y);
      rows.insert(int(std::lround((top + bottom) / 2.0f)));
    }
    return rows;
  }
};

TEST(PlayCountSettlePanel, SlidesInFromAboveAndOutBelowAlongItsCurve) {
  // Both ways cover 700 pixels. Opening runs from -562 in two steps of 245 and three of 70, then
  // rests at 138. Closing starts at 74, not at the resting place, takes two steps of 105 and three
  // equal ones for the remaining 490, and stays at 774. At counter 3 that is 74 + 700 x 0.5333 =
  // 447.33.
  struct Case {
    int32_t counter;
    uint32_t closing;
    float top;
  } const cases[] = {
      {0, 0, -562.0f}, {1, 0, -317.0f}, {2, 0, -72.0f}, {3, 0, -2.0f},  {4, 0, 68.0f},
      {5, 0, 138.0f},  {40, 0, 138.0f}, {0, 1, 74.0f},  {1, 1, 179.0f}, {2, 1, 284.0f},
      {3, 1, 74.0f + 700.0f * (0.3f + 0.7f / 3.0f)},    {5, 1, 774.0f}, {10, 1, 774.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(PlayCountSettlePanelTop(c.counter, c.closing), c.top, 0.01f) << c.counter << " closing " << c.closing;
}

TEST_F(PlayCountSettlement, OpeningTakesTheInputOnceAndShowsItsControlLine) {
  // A context other than the panel's own 0, so that the switch on opening can be seen.
  GAME_SetMenuKeyContext(9);
  EXPECT_EQ(StartPlayCountSettlement(), 0);
  EXPECT_EQ(StartPlayCountSettlement(), 1) << "already open";
  EXPECT_EQ(TakeCues(), std::vector<std::string>{}) << "cues are heard on the next frame";
  Frame();
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_04.wav"}) << "one window-open sound";
  EXPECT_EQ(IsUIExclusiveName(VX_String32::Of("GalleryShopLiquidate")), 1);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 0u);
  EXPECT_STREQ(GetControlTipsLine()->text.text, "GShop_LiquidateControl");
  EXPECT_EQ(GetHelpLine()->keepAlive, 0);
  // Long enough to show that the control line does not depend on the opening alone: its text and a
  // positive keepAlive must still be there.
  Frames(60);
  EXPECT_STREQ(GetControlTipsLine()->text.text, "GShop_LiquidateControl");
  EXPECT_GT(GetControlTipsLine()->keepAlive, 0) << "kept up while the panel is open";
}

TEST_F(PlayCountSettlement, DecideIsDeafForFortyOneFramesThenClosesAndSettlesOnce) {
  Counted();
  const uint32_t money = Manager()->GetMoney();
  const uint64_t points = Manager()->GetExperience();
  GAME_SetMenuKeyContext(9);
  StartPlayCountSettlement();
  // Fresh presses on the frames that draw counter values 0, 1, 20 and 40 go unheard.
  for (int32_t counter : {0, 1, 20, 40}) {
    while (GetPlayCountSettleRequest().frameCounter < counter) Frame();
    // Press runs one frame and so moves the counter on by one: the press at 0 leads straight to 1,
    // and the one at 40 leaves the 41 expected further down.
    ASSERT_EQ(GetPlayCountSettleRequest().frameCounter, counter);
    Press(Keys::kDecide);
    EXPECT_EQ(GetPlayCountSettleRequest().closing, 0u) << counter;
  }
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_04.wav"}) << "only the opening";
  // Glyphs sit a few pixels above the line's middle; the rows keep the panel's spacing.
  const std::set<int> rows = TextRows();
  ASSERT_EQ(rows.size(), 3u) << "two earning rows and the sum";
  // The panel has been at rest since counter 5 with its top at 138, so the rows lie near 138, 170
  // and 554. Kinds that were never counted get no row.
  const int first = *rows.begin();
  EXPECT_NEAR(first, 138, 4);
  EXPECT_EQ(rows, (std::set<int>{first, first + 32, first + 416})) << "rows 32 apart, the sum at top + 416";
  ASSERT_EQ(GetPlayCountSettleRequest().frameCounter, 41);
  Press(Keys::kDecide);
  EXPECT_EQ(GetPlayCountSettleRequest().closing, 1u) << "the 41st counter value takes decide";
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_00.wav"});
  for (int32_t frame = 1; frame <= 10; ++frame) {
    // Decide goes down afresh on the odd frames; it must neither cut the slide short nor settle
    // early. The money changes only in the eleventh frame, when the panel closes.
    Frame(frame % 2 ? Keys::kDecide : 0);
    EXPECT_EQ(GetPlayCountSettleRequest().active, 1u) << "still sliding out, frame " << frame;
    EXPECT_EQ(Manager()->GetMoney(), money);
  }
  Frame();
  EXPECT_EQ(GetPlayCountSettleRequest().active, 0u);
  EXPECT_TRUE(TextRows().empty()) << "not drawn once closed";
  EXPECT_EQ(Manager()->GetMoney(), money + 3 * 1000 + 100);
  EXPECT_EQ(Manager()->GetExperience(), points + 3 * 100 + 10);
  EXPECT_EQ(Manager()->IsPlayCounted(), 0);
  EXPECT_EQ(IsUIExclusiveName(VX_String32{}), 1) << "the menu underneath has its input back";
  EXPECT_EQ(GAME_GetMenuKeyContext(), 9u) << "the menu's key context is back";
  // With the panel already closed, the mode switch's call must find nothing to settle, and decide
  // held for five frames must not bring anything back.
  ProcessPlayCountSettleRequest();
  Frames(5, Keys::kDecide);
  EXPECT_EQ(Manager()->GetMoney(), money + 3100) << "settled once";
  EXPECT_TRUE(TakeCues().empty());
}

TEST_F(PlayCountSettlement, AModeSwitchWhileItIsOpenSettlesOnce) {
  Counted();
  const uint32_t money = Manager()->GetMoney();
  StartPlayCountSettlement();
  // Well inside the deaf frames and with no key pressed, so the panel is still open and only the
  // call below can settle it, without any slide out.
  Frames(12);
  ProcessPlayCountSettleRequest();
  EXPECT_EQ(GetPlayCountSettleRequest().active, 0u);
  EXPECT_EQ(Manager()->GetMoney(), money + 3100);
  EXPECT_EQ(IsUIExclusiveName(VX_String32{}), 1);
  ProcessPlayCountSettleRequest();
  // Gives a late settlement something to pay: the 60 frames of decide outlast the deaf ones, so a
  // panel still alive would add another 1,000 and make it 4,100.
  Manager()->Live().SetU16(kSavePlayCounters + 2 * 6, 1);  // counted again after the switch
  Frames(60, Keys::kDecide);
  EXPECT_EQ(Manager()->GetMoney(), money + 3100) << "nothing settles without a new panel";
}

}  // namespace

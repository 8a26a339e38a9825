// A menu's drawing against golden command streams (test/data/menu_*.txt, one line a
// command: the image or text, its layer, colour and rectangle; KS_WRITE_EXPECTED=1 writes
// them from this run), with the behaviours they show checked one by one: twenty rows in
// a window of twelve scrolling and fading at the band's edges, the value text "%sV%d" with
// its green tint once changed, the grey arrow where nothing can be chosen, the help line's
// "%sT", and a menu without the focus losing its marker and its tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "game/modes/abyss_state.h"

namespace {

using Keys = ScriptedMenuKeys;

class MenuDrawing : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Localize({{"ROW", u"Row"}, {"VOLUME", u"Volume"}, {"VOLUMEV2", u"Loud"}, {"VOLUMEV3", u"Louder"},
              {"VOLUMET", u"How loud"}, {"CTRL_UD_LR_Back", u"Keys"}});
    CResidentPack* johchu = GetResidentGroup_Johchu();
    for (int32_t i = 0; i < johchu->textureCount[CResidentPack::kCommon]; ++i)
      images[TextureListOfHandle(johchu->textureHandles[CResidentPack::kCommon][i])] =
          johchu->textureNames[CResidentPack::kCommon][i].text;
    MenuWindowLayout::Init(&layout);
  }
  // Twenty rows; row 0 steps VOLUME from 0 to 5, starting at 2.
  void OpenOptions() {
    menu.Ring("OPTIONS", 20, &layout);
    CMenuItem& volume = menu.rows[0];
    volume.Set("VOLUME", 2, 5, 0, 0, CMenuItem::kNoLink, CMenuItem::kNoLink, 19, 1, 0, 0, 0, 0, nullptr, 0);
    volume.SetFlags(CMenuItem::kSteps);
    for (int32_t i = 1; i < 20; ++i) menu.rows[size_t(i)].label.Assign("ROW");
    menu.SetActive(1);
    Frames(30);
  }
  void CompareGolden(const std::string& name) {
    CompareGoldenStream(std::string(KS_TEST_SOURCE_DIR) + "/data/" + name, DumpCommands(frameCommands, images));
  }
  // The sprites of the last frame drawn from the image.
  std::vector<VX_SpritePayload> SpritesOf(const std::string& image) { return SpritesOfImage(frameCommands, images, image); }
  // The texts of the last frame on the labels' layer, after the window's title (drawn twice,
  // first): their colour and glyph count.
  std::vector<std::pair<uint32_t, uint32_t>> Texts() {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const RecordedCommand& c : frameCommands) {
      if (c.opcode != kCmdPolygon || c.As<VX_PolygonPayload>().layer != 116) continue;
      const VX_PolygonPayload& p = c.As<VX_PolygonPayload>();
      const auto* v = reinterpret_cast<const VX_PolygonVertex*>(c.payload.data() + sizeof p);
      out.push_back({v[p.vertexCount - 1].color, p.vertexCount / 8});  // a glyph and its shadow
    }
    out.erase(out.begin(), out.begin() + std::min<ptrdiff_t>(2, ptrdiff_t(out.size())));
    return out;
  }

  std::map<uint32_t, std::string> images;
  MenuWindowLayout layout;
  RecordingMenu menu;
};

// The control tips of a menu without a fixed line, from the cursor item's flags: "_LR"
// where it steps values or is made to (unless removed), "_OK" where it does not step or is
// made to (unless removed), "_Back" unless removed, or kept whatever removes it.
TEST_F(MenuDrawing, TheTipsKeyFollowsTheCursorItemsFlags) {
  OpenOptions();
  struct Case {
    uint32_t flags;
    const char* tips;
  } const cases[] = {
      {0, "CTRL_UD_OK_Back"},
      {0x200, "CTRL_UD_LR_Back"},
      {0x200 | 0x1000000, "CTRL_UD_LR_OK_Back"},
      {0x10000000, "CTRL_UD_LR_OK_Back"},
      {0x200 | 0x20000000, "CTRL_UD_Back"},
      {0x10000000 | 0x20000000 | 0x2000000, "CTRL_UD_Back"},
      {0x8000000, "CTRL_UD_OK"},
      {0x8000000 | 0x4000000, "CTRL_UD_OK_Back"},
      {0x200 | 0x8000000, "CTRL_UD_LR"},
  };
  for (const Case& c : cases) {
    menu.rows[0].flags = CMenuItem::kShown | c.flags;
    Frame();
    EXPECT_STREQ(GetControlTipsLine()->text.text, c.tips) << std::hex << c.flags;
  }
}

// The cursor moved to row 12 scrolls the list by a row: the stripes and labels slide, the
// rows leaving the band fade, a scroll bar stands beside the window.
TEST_F(MenuDrawing, TwentyRowsScrollSmoothlyInTwelve) {
  OpenOptions();
  EXPECT_EQ(layout.shownCount, 20);
  EXPECT_EQ(SpritesOf("ks15scrollbar.hip").size(), 1u);
  CompareGolden("menu_window_rest.txt");
  for (int32_t row = 0; row < 12; ++row) {
    Press(Keys::kDown);
    Frames(3);
  }
  ASSERT_EQ(menu.cursor, 12);
  EXPECT_EQ(layout.firstRow, 1);
  Frame();
  const float halfway = layout.scrollSmooth;
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.0f) << "the rows slide, not jump";
  CompareGolden("menu_window_scrolling.txt");
  Frames(30);
  EXPECT_EQ(layout.scrollSmooth, 1.0f);
  // Row 0 is now a whole row above the band: faded out, 0.05 a pixel, it is not drawn.
  const float bandTop = float(layout.centreY) - float(layout.extraHeight + 12 * layout.rowHeight) / 2.0f +
                        float(layout.extraHeight);
  const std::vector<VX_SpritePayload> stripes = SpritesOf("ks15shimashima.hip");
  EXPECT_EQ(stripes.size(), 6u) << "even rows 2 to 12";
  for (const VX_SpritePayload& s : stripes) EXPECT_GT(s.corners[0].y, bandTop - 20.0f);
}

// Row 0 shows "VOLUMEV2"'s text; stepped to 3 it shows "VOLUMEV3"'s in the green tint;
// at 0 the left arrow is grey. The help line reads "VOLUMET", the tips "CTRL_UD_LR_Back".
TEST_F(MenuDrawing, ValueTextsTintAndArrows) {
  OpenOptions();
  ASSERT_EQ(menu.cursor, 0);
  EXPECT_STREQ(GetHelpLine()->text.text, "VOLUMET");
  EXPECT_STREQ(GetControlTipsLine()->text.text, "CTRL_UD_LR_Back");
  std::vector<std::pair<uint32_t, uint32_t>> texts = Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[1].second, 4u) << "\"Loud\"";
  const uint32_t plain = texts[1].first;
  EXPECT_EQ(SpritesOf("ks15yajirushi.hip").size(), 2u);
  Press(Keys::kRight);
  Frame();
  texts = Texts();
  EXPECT_EQ(texts[1].second, 6u) << "\"Louder\"";
  EXPECT_NE(texts[1].first, plain) << "a changed value is tinted";
  EXPECT_EQ(texts[1].first & 0xFF00FF00, plain & 0xFF00FF00) << "green and alpha stay";
  CompareGolden("menu_window_changed.txt");
  for (int k = 0; k < 3; ++k) {
    Press(Keys::kLeft);
    Frames(2);
  }
  EXPECT_EQ(menu.rows[0].value, 0);
  Frames(10);
  EXPECT_EQ(SpritesOf("ks15yajirushi_g.hip").size(), 1u) << "nothing below 0";
  EXPECT_EQ(SpritesOf("ks15yajirushi.hip").size(), 1u);
}

// A window over the menu takes the focus: the window stays, its cursor marker and
// highlight go, and its tips are no longer kept alive.
TEST_F(MenuDrawing, AMenuWithoutTheFocusLosesItsMarkerAndTips) {
  OpenOptions();
  EXPECT_EQ(SpritesOf("ks15hoshi.hip").size(), 1u);
  EXPECT_FALSE(SpritesOf("ks15optioncursorwaku.hip").empty());
  VX_String32 other;
  other.Assign("Other");
  PushUIExclusiveName(other);
  Frames(5);
  EXPECT_TRUE(SpritesOf("ks15hoshi.hip").empty());
  EXPECT_TRUE(SpritesOf("ks15optioncursorwaku.hip").empty());
  EXPECT_FALSE(SpritesOf("ks15shimashima.hip").empty()) << "the window stays";
  EXPECT_EQ(GetControlTipsLine()->keepAlive, 0);
  CompareGolden("menu_window_unfocused.txt");
}

// A menu drawn from its items' own rectangles: cursor image, labels and a value row.
TEST_F(MenuDrawing, AnOwnWindowDrawsItsCursorItemsAndValue) {
  menu.Ring("OWN", 3);
  menu.frameRect[0] = 80, menu.frameRect[1] = 80, menu.frameRect[2] = 480, menu.frameRect[3] = 200;
  CMenuItem& volume = menu.rows[1];
  volume.Set("VOLUME", 2, 5, 0, 1, CMenuItem::kNoLink, CMenuItem::kNoLink, 0, 2, 100, 140, 400, 36, nullptr, 0);
  volume.SetFlags(CMenuItem::kSteps);
  volume.valueWidth = 160;
  menu.SetActive(1);
  Frames(40);
  EXPECT_EQ(SpritesOf("select_carsol.hip").size(), 1u);
  EXPECT_EQ(SpritesOf("carsol_.hip").size(), 1u);
  EXPECT_EQ(SpritesOf("carsol.hip").size(), 1u);
  EXPECT_STREQ(GetHelpLine()->text.text, "ITEM0T");
  CompareGolden("menu_own_window.txt");
}

// An on/off row of an own window: its state image follows its value ("on"/"off") and the
// cursor ("_1" on it, "_2" elsewhere); its first icon and label stand on the cursor row,
// its second pair on every other row, whatever the value.
TEST_F(MenuDrawing, AnOnOffRowTakesItsFirstSwitchImagesOnlyUnderTheCursor) {
  kit::NamedHips withSwitches = kit::SampleJohchuImages();
  for (const char* name : {"sw_icon_cursor.hip", "sw_name_cursor.hip", "sw_icon_idle.hip", "sw_name_idle.hip"})
    withSwitches.push_back({name, kit::FramedImage(16, 16, 0xFF8080FF)});
  Johchu(withSwitches);
  auto drawn = [&](const char* image) {
    uint32_t handle = 0;
    FindResidentTexture(nullptr, &handle, image, nullptr);
    size_t n = 0;
    for (const RecordedCommand& c : frameCommands)
      n += c.opcode == kCmdSprite && c.As<VX_SpritePayload>().texture.list == TextureListOfHandle(handle);
    return n;
  };
  menu.Ring("SWITCHES", 3);
  for (CMenuItem& row : menu.rows) {
    row.SetFlags(CMenuItem::kSwitch);
    row.switchIconOn.Assign("sw_icon_cursor.hip");
    row.switchLabelOn.Assign("sw_name_cursor.hip");
    row.switchIconOff.Assign("sw_icon_idle.hip");
    row.switchLabelOff.Assign("sw_name_idle.hip");
  }
  menu.rows[0].value = 1;  // the cursor row, on
  menu.rows[1].value = 1;
  menu.rows[2].value = 0;
  menu.SetActive(1);
  Frames(40);
  ASSERT_EQ(menu.cursor, 0);
  EXPECT_EQ(drawn("on_1.hip"), 1u);
  EXPECT_EQ(drawn("on_2.hip"), 1u);
  EXPECT_EQ(drawn("off_2.hip"), 1u);
  EXPECT_EQ(drawn("sw_icon_cursor.hip"), 1u);
  EXPECT_EQ(drawn("sw_name_cursor.hip"), 1u);
  EXPECT_EQ(drawn("sw_icon_idle.hip"), 2u);
  EXPECT_EQ(drawn("sw_name_idle.hip"), 2u);
}

// Layout flag 0x800: the input player's controller-number icon (the pad's glyph over the
// small pad) beside the title; without the flag, none.
TEST_F(MenuDrawing, ThePadIconFlagShowsTheInputPlayersControllerNumberBesideTheTitle) {
  for (const bool flagged : {true, false}) {
    MenuWindowLayout::Init(&layout);
    if (flagged) MenuWindowLayout::SetFlags(&layout, MenuWindowLayout::kPadIcon);
    OpenOptions();
    menu.player = 1;
    Frames(1);
    const std::vector<VX_SpritePayload> base = SpritesOf("ps3_mini_0.hip"), number = SpritesOf("ps3_mini_2.hip");
    ASSERT_EQ(base.size(), flagged ? 1u : 0u);
    EXPECT_EQ(number.size(), flagged ? 1u : 0u) << "pad 1 shows the number 2";
    EXPECT_TRUE(SpritesOf("ps3_mini_1.hip").empty());
    if (flagged) {
      EXPECT_GT(base[0].corners[0].x, float(layout.left)) << "right of the title's start";
    }
    menu.SetActive(0);
    Frames(10);
  }
}

// A pad key-configuration window: the cursor on a row that binds nothing (Exit, Default)
// shows the "OK" icon and the cursor "carsol_.hip" blinking, 21 frames of every 41; on a
// bound row neither.
TEST_F(MenuDrawing, APadKeyRowThatBindsNothingShowsOkAndABlinkingCursor) {
  MenuWindowLayout::SetFlags(&layout, MenuWindowLayout::kPadKeys);
  GetKeyConfigPadState()->windowPlayer[0] = 0;
  OpenOptions();
  int shown = 0;
  for (int f = 0; f < 41; ++f) {
    Frames(1);
    shown += SpritesOf("carsol_.hip").empty() ? 0 : 1;
  }
  EXPECT_EQ(shown, 21);
  // OK names the key of the device used last: none yet, so the keyboard's (the wide key sheet).
  const auto icons = [&] { return SpritesOf("icon.hip").size() + SpritesOf("iconbig.hip").size(); };
  const size_t iconsOnExit = icons();
  menu.cursor = 2;
  Frames(41);
  EXPECT_TRUE(SpritesOf("carsol_.hip").empty());
  EXPECT_EQ(icons() + 1, iconsOnExit) << "the OK icon goes with the cursor";
  GetKeyConfigPadState()->windowPlayer[0] = -1;
}

// A key-configuration window waiting for a key (layout flag 0x40000): its prompt stands in
// the window's header, under the title and above the first row, within the window's width,
// so nothing drawn below the window (the control tips' box) can cover it.
TEST_F(MenuDrawing, TheCapturePromptStandsInTheWindowsHeader) {
  Localize({{"KYCF_PressAnyKey", u"Press a key"}});
  MenuWindowLayout::SetFlags(&layout, MenuWindowLayout::kKeyboardKeys | MenuWindowLayout::kPressAnyKey);
  OpenOptions();
  std::vector<const RecordedCommand*> texts;
  for (const RecordedCommand& c : frameCommands)
    if (c.opcode == kCmdPolygon && c.As<VX_PolygonPayload>().layer == 116) texts.push_back(&c);
  ASSERT_GT(texts.size(), 2u);
  // The title twice, then the prompt.
  const VX_PolygonPayload& prompt = texts[2]->As<VX_PolygonPayload>();
  EXPECT_EQ(prompt.vertexCount / 8, 9u) << "the prompt's nine letters and their shadows";
  const auto* v = reinterpret_cast<const VX_PolygonVertex*>(texts[2]->payload.data() + sizeof prompt);
  const float rows = float(std::min(layout.visibleRows, layout.shownCount));
  const float height = float(layout.extraHeight) + float(layout.rowHeight) * rows;
  const float top = float(layout.centreY) - height / 2.0f, firstRow = top + float(layout.extraHeight);
  for (uint32_t k = 0; k < prompt.vertexCount; ++k) {
    EXPECT_GT(v[k].y, top + 16.0f) << "below the title";
    EXPECT_LT(v[k].y, firstRow) << "above the first row";
    EXPECT_GT(v[k].x, float(layout.left));
    EXPECT_LT(v[k].x, float(layout.left + layout.width));
  }
}

// Shop rows (layout flag 0x1000): a stat item's counts ("+n") at the row's right end and,
// for the item bought in this visit, the owned mark; a row never found shows neither.
TEST_F(MenuDrawing, ShopRowsShowTheirCountsAndTheBoughtItemsMark) {
  AbyssState* run = GetAbyssState();
  const AbyssState kept = *run;
  run->itemSlotStates[0] = 3;  // "ABY_ITEM_ATK_01", +1, bought
  run->itemSlotStates[1] = 2;  // "ABY_ITEM_ATK_02", +2
  for (int slot = 2; slot < 20; ++slot) run->itemSlotStates[slot] = 0;
  const auto counts = [&] {
    int n = 0;
    for (const RecordedCommand& c : frameCommands) n += c.opcode == kCmdPolygon && c.As<VX_PolygonPayload>().layer == 117;
    return n;
  };
  for (const bool flagged : {false, true}) {
    MenuWindowLayout::Init(&layout);
    if (flagged) MenuWindowLayout::SetFlags(&layout, MenuWindowLayout::kShopRows);
    OpenOptions();
    const size_t marks = SpritesOf("icon.hip").size();
    EXPECT_EQ(counts(), flagged ? 2 : 0) << "flag " << flagged;
    EXPECT_EQ(marks, flagged ? 1u : 0u) << "flag " << flagged;
    menu.SetActive(0);
    Frames(10);
  }
  *run = kept;
}

}  // namespace

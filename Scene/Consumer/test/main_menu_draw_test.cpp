// The main menu's picture against golden command streams (test/data/main_menu_*.txt, one
// line a command; KS_WRITE_EXPECTED=1 writes them from this run) on the kit's sample
// images, frame by frame from a new visit: the fade from black and the rows flying in, the
// banner settling, the circles, the comet and the sparkles, the side panel, and the leave.
// The behaviours the streams show are checked on their own as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/core/random.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/test/game_state_fixture.h"
#include "game/online/player_levels.h"
#include "tools/kit/caption_image.h"
#include "tools/kit/main_menu_packs.h"
#include "tools/kit/screen_captions.h"
#include "tools/kit/story_select_pack.h"

namespace {

using Keys = ScriptedMenuKeys;

class MainMenuPicture : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    ResetGameState();
    Localize(kit::MainMenuTexts());
    CResidentPack* group = GetResidentGroup("gr_mainmenu");
    group->Reset();
    for (const auto& [images, archive] : {std::pair{kit::SampleMainMenuImages(), CResidentPack::kCommon},
                                          std::pair{kit::SampleMainMenuLanguageImages(), CResidentPack::kLanguage}})
      for (const auto& [name, image] : images) {
        kept.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
        ASSERT_EQ(group->AddTexture(kept.back()->data(), uint32_t(kept.back()->size()), name.c_str(),
                                    CResidentPack::kHipImages, archive), 1);
      }
    group->SortTextureNames();
    group->ready = 1;
    for (CResidentPack* g : {GetResidentGroup_Johchu(), group})
      for (int32_t a = 0; a < 2; ++a)
        for (int32_t i = 0; i < g->textureCount[a]; ++i)
          images[TextureListOfHandle(g->textureHandles[a][i])] = g->textureNames[a][i].text;
    VX_Random::Presentation().Seed(7);
    menu->cursor = kMainMenuVersus;
    menu->StartVisit();
    menu->saveChecked = 1;
    beforeFrontEnd = [this] {
      menu->Update();
      menu->Draw();
    };
  }
  void TearDown() override {
    GetResidentGroup("gr_mainmenu")->Reset();
    MenuHarness::TearDown();
  }
  void Golden(const char* name) {
    CompareGoldenStream(std::string(KS_TEST_SOURCE_DIR) + "/data/" + name, DumpCommands(frameCommands, images));
  }
  // The sprites of the last frame drawn from the image.
  std::vector<VX_SpritePayload> SpritesOf(const std::string& image) { return SpritesOfImage(frameCommands, images, image); }
  // Runs frames until the frame counter has drawn frame n.
  void ToFrame(int32_t n) {
    while (menu->frameCounter < n + 1) Frame(0);
  }

  MainMenuWork* menu = GetMainMenuWork();
  std::map<uint32_t, std::string> images;
};

TEST_F(MainMenuPicture, TheScreenComesInFrameByFrame) {
  const struct {
    int32_t frame;
    const char* golden;
  } frames[] = {{0, "main_menu_f000.txt"},  {12, "main_menu_f012.txt"}, {29, "main_menu_f029.txt"},
                {40, "main_menu_f040.txt"}, {51, "main_menu_f051.txt"}, {100, "main_menu_f100.txt"}};
  for (const auto& f : frames) {
    ToFrame(f.frame);
    SCOPED_TRACE(f.golden);
    Golden(f.golden);
    // The rows fly in two frames apart; the banner panel settles at x 410 by frame 29.
    const std::vector<VX_SpritePayload> rows = SpritesOf("ks15menu.hip");
    if (f.frame == 0) {
      EXPECT_EQ(rows.size(), 1u) << "the rows come in one after another";
    }
    if (f.frame >= 40) {
      EXPECT_EQ(rows.size(), size_t(kMainMenuEntries));
    }
    if (f.frame == 29) {
      const std::vector<VX_SpritePayload> frame = SpritesOf("ks15bannerwaku.hip");
      ASSERT_FALSE(frame.empty());
      EXPECT_FLOAT_EQ(frame[0].corners[0].x, 410.0f);
    }
    if (f.frame == 100) {
      EXPECT_FALSE(SpritesOf("ks15ene.hip").empty()) << "the comet passes from frame 100";
    }
  }
}

// The corner shows the level the save's point total reaches, not the total itself.
TEST_F(MainMenuPicture, TheCornerShowsThePlayerLevelOfThePointTotal) {
  CSaveDataManager::GetInstance()->Live().SetU64(kSaveExperience, GetPointsForLevel(12) + 1);
  ToFrame(40);
  int32_t levelGlyphs = -1;
  for (const RecordedCommand& c : frameCommands) {
    if (c.opcode != kCmdPolygon) continue;
    const VX_PolygonPayload& p = c.As<VX_PolygonPayload>();
    const auto* v = reinterpret_cast<const VX_PolygonVertex*>(c.payload.data() + sizeof p);
    float top = 1e9f;
    for (uint32_t k = 0; k < p.vertexCount; ++k) top = std::min(top, v[k].y);
    if (p.layer == 74 && top == 22.0f) levelGlyphs = int32_t(p.vertexCount / 4);
  }
  EXPECT_EQ(levelGlyphs, 4) << "\"Lv12\"";
}

// A move down slides the new banner in from the left and the old one out to the right.
TEST_F(MainMenuPicture, AMoveCrossFadesTheBanners) {
  ToFrame(60);
  Frame(Keys::kDown);
  Frames(3);
  const std::vector<VX_SpritePayload> incoming = SpritesOf("ks15banner04.hip");
  const std::vector<VX_SpritePayload> outgoing = SpritesOf("ks15banner03.hip");
  ASSERT_EQ(incoming.size(), 1u);
  ASSERT_EQ(outgoing.size(), 1u);
  EXPECT_LT(incoming[0].corners[0].x, 410.0f + 256.0f);
  EXPECT_GT(outgoing[0].corners[0].x, 410.0f + 256.0f);
  Golden("main_menu_move.txt");
}

// The side panel: the pad that takes side 1 glides to its marker and side 1's computer
// marker fades out.
TEST_F(MainMenuPicture, APadTakingSide1GlidesToItsMarker) {
  ToFrame(40);
  Frame(Keys::kDecide);
  Frames(30);
  Frame(Keys::kLeft);
  Frames(20);
  const std::vector<VX_SpritePayload> computers = SpritesOf("com.hip");
  ASSERT_EQ(computers.size(), 1u) << "side 2's marker only";
  EXPECT_GT(computers[0].corners[0].x, 640.0f);
  const std::vector<VX_SpritePayload> pads = SpritesOf("gfwl_0.hip");
  ASSERT_EQ(pads.size(), 2u);
  EXPECT_NEAR((pads[0].corners[0].x + pads[0].corners[3].x) / 2.0f, 306.0f, 1.0f);
  Golden("main_menu_panel.txt");
}

// Each entry's description ends inside the text window, and the control tips' box (the
// side band reaches 7 pixels left of its text) stays right of the rows, the cursor row's
// too, however far down the cursor is.
TEST_F(MainMenuPicture, TheDescriptionsFitTheirWindowAndTheTipsClearTheRows) {
  float windowRight = 0.0f;  // of the frame inside the window image
  for (const auto& [name, image] : kit::SampleMainMenuImages())
    if (name == "ks15moziwaku.hip")
      for (uint32_t x = 0; x < image.width; ++x)
        for (uint32_t y = 0; y < image.height; ++y)
          if (image.pixels[size_t(y) * image.width + x] >> 24) windowRight = float(x + 1);
  ASSERT_GT(windowRight, 0.0f);
  for (int32_t entry = 0; entry < kMainMenuEntries; ++entry) {
    SCOPED_TRACE(MainMenu_EntryLabel(entry));
    menu->cursor = entry;
    ToFrame(90 + 30 * entry);
    const std::vector<VX_SpritePayload> window = SpritesOf("ks15moziwaku.hip");
    ASSERT_FALSE(window.empty());
    float textRight = 0.0f;
    for (const RecordedCommand& c : frameCommands) {
      if (c.opcode != kCmdPolygon) continue;
      const VX_PolygonPayload& p = c.As<VX_PolygonPayload>();
      const auto* v = reinterpret_cast<const VX_PolygonVertex*>(c.payload.data() + sizeof p);
      for (uint32_t k = 0; k < p.vertexCount; ++k)
        if (p.layer == 74 && v[k].y > 330.0f && v[k].y < 390.0f) textRight = std::max(textRight, v[k].x);
    }
    EXPECT_GT(textRight, 0.0f) << "no description drawn";
    EXPECT_LE(textRight, window.back().corners[0].x + windowRight - 8.0f);

    float rowsRight = 0.0f;
    for (const VX_SpritePayload& row : SpritesOf("ks15menu.hip"))
      for (const auto& corner : row.corners) rowsRight = std::max(rowsRight, corner.x);
    const CMenuTextRecord* tips = GetControlTipsLine();
    EXPECT_STREQ(tips->text.text, "CTRL_MainMenuDefault");
    EXPECT_GT(1180.0f - tips->width - 7.0f, rowsRight);
  }
}

// Leaving: the chosen row flashes, the texts fade from 13 frames into the exit count and
// the screen is black 40 frames in.
TEST_F(MainMenuPicture, LeavingFadesToBlack) {
  menu->cursor = kMainMenuReplay;
  ToFrame(40);
  Frame(Keys::kDecide);
  Frames(2);
  EXPECT_EQ(SpritesOf("ks15menu_kettei.hip").size(), 2u);
  while (menu->exitCounter < 20) Frame(0);
  Golden("main_menu_exit.txt");
  while (menu->exitCounter < 41) Frame(0);
  bool black = false;
  for (const RecordedCommand& c : frameCommands) {
    if (c.opcode != kCmdRect) continue;
    VX_RectDrawParam r;
    std::memcpy(&r, c.payload.data(), sizeof r);
    black |= r.layer == 134 && r.color == 0xFF000000u;
  }
  EXPECT_TRUE(black);
}

// The kit's captioned pictures (the main menu's rows and banners, the story board's plates
// and icons) keep their letters inside their frames: every pixel of the frame's band is
// still the frame's colour.
TEST(FramedCaptions, TheLettersStandInsideTheFrame) {
  std::vector<std::string> captioned;
  for (const auto& [name, text] : kit::MainMenuCaptions()) captioned.push_back(name);
  for (const auto& [name, text] : kit::StorySelectCaptions()) captioned.push_back(name);
  kit::NamedHips images = kit::SampleMainMenuLanguageImages();
  for (auto& image : kit::StorySelectImages()) images.push_back(image);
  size_t checked = 0;
  for (const auto& [name, image] : images) {
    if (std::find(captioned.begin(), captioned.end(), name) == captioned.end()) continue;
    ++checked;
    const uint32_t band = kit::FrameWidth(image.width, image.height);
    const uint32_t frame = image.pixels[0];
    uint32_t over = 0;
    for (uint32_t y = 0; y < image.height; ++y)
      for (uint32_t x = 0; x < image.width; ++x)
        if ((x < band || y < band || x + band >= image.width || y + band >= image.height) &&
            image.pixels[size_t(y) * image.width + x] != frame)
          ++over;
    EXPECT_EQ(over, 0u) << name;
  }
  EXPECT_GE(checked, 60u);
}

}  // namespace

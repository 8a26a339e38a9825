// Localised text, a general window, the info panel and the menu font through the whole
// renderer on the off-screen GL device: the kit's letter font and the sample's gr_johchu
// images are uploaded as the game uploads them, a frame is drawn and read back. Letters
// must come out upright in their cells and over their window; the whole screen, shrunk
// by 4, matches the expected picture (KS_WRITE_EXPECTED=1 writes it from this run).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_MenuFont.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/test/front_end_fixture.h"
#include "engine/core/class_generator.h"
#include "engine/render/test/command_fixture.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/test/png_fixture.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/hip.h"

namespace {

constexpr uint32_t kShrink = 4;

class FrontEndPictures : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    r->SetClearColor(0xFF000000);
    GAMESTEAM_CClassGeneratorFactory factory;
    GAME_SetClassGenerator(factory.Create());
    ASSERT_NO_FATAL_FAILURE(
        AttachLetterFontAndTexts(&files, {{"CAPTION", u"MAIN MENU"}, {"PANEL", u"Please wait^n;a moment"}}));
    CResidentPack* johchu = GetResidentGroup_Johchu();
    for (const auto& [name, hip] : kit::SampleJohchuImages()) {
      Keep(kit::WriteHip(hip));
      ASSERT_EQ(johchu->AddTexture(files.back()->data(), uint32_t(files.back()->size()), name.c_str(),
                                   CResidentPack::kHipImages, CResidentPack::kCommon), 1);
    }
    johchu->SortTextureNames();
    johchu->ready = 1;
  }
  void TearDown() override {
    GetResidentGroup_Johchu()->Reset();
    GAME_SetClassGenerator(nullptr);
    CommandFixture::TearDown();
  }
  void Keep(kit::Bytes bytes) { files.push_back(std::make_unique<kit::Bytes>(std::move(bytes))); }
  static bool Lit(uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) > 200 && (rgb & 0xFF) > 200; }
};

TEST_F(FrontEndPictures, TextStandsUprightInItsWindowAndTheScreenMatches) {
  DrawFrameWindow(kFrameWindowGeneral, 640.0f, 200.0f, 360.0f, 36.0f, 0.6f, 20, 0xFFFFFFFF, 0, 1, 0);
  KS_SpriteDrawParam caption;
  caption.x = 100.0f;
  caption.y = 400.0f;
  caption.text = "CAPTION";
  caption.renderLayer = 21;
  DrawLocalizeText(&caption);
  DrawInfoPanel("PANEL", 1, 150, 22, -1.0f);
  DrawFontTextCore("Score 1234", 1200.0f, 40.0f, 0.5f, 0xFFFFFFFF, 1, 23, 2, 0, 1.0f, 1.0f, 1);
  Frame();

  // "M" (first column lit, second row's second dot lit) at the pen's 101: its dots are 3
  // pixels, one pixel in from the cell and four down from the line.
  EXPECT_TRUE(Lit(Pixel(101 + 1 + 1, 400 + 4 + 1))) << std::hex << Pixel(103, 405);
  EXPECT_TRUE(Lit(Pixel(101 + 1 + 3 + 1, 400 + 4 + 3 + 1))) << "the M's inner stroke";
  EXPECT_FALSE(Lit(Pixel(101 + 1 + 6 + 1, 400 + 4 + 3 * 5 + 1))) << "the M's middle foot is empty";
  EXPECT_FALSE(Lit(Pixel(101 + 1 + 1, 400 + 4 + 3 * 7 + 1))) << "nothing below the letter: it is not upside down";
  // The window's frame is its back's light edge (0xB0C0E8, 4 pixels wide), 24 + 50 outside
  // the rectangle's left edge; inside it the back is dark.
  const int edge = 640 - 180 - 24 - 50;
  EXPECT_EQ(Pixel(edge + 1, 200) & 0xFFFFFF, 0xB0C0E8u) << std::hex << Pixel(edge + 1, 200);
  EXPECT_EQ(Pixel(edge - 1, 200) & 0xFFFFFF, 0u) << "nothing outside the frame";
  EXPECT_FALSE(Lit(Pixel(edge + 8, 200))) << std::hex << Pixel(edge + 8, 200);

  const std::string shot = "front_end_picture.png";
  ASSERT_EQ(r->GetDevice()->SaveSurfaceToPng(r->OffscreenTarget(), shot), host::gfx::Result::Ok);
  PngPicture picture;
  ASSERT_TRUE(ReadPng(shot, &picture));
  const PngPicture small = ShrinkPicture(picture, {0, 0, picture.width, picture.height}, kShrink);
  ExpectLikeExpectedPicture(small, std::string(KS_TEST_SOURCE_DIR) + "/data/front_end_screen.png", 2.0);
}

}  // namespace

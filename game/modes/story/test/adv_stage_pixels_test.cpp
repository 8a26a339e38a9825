// A composed portrait and the screen filter through the whole renderer on the off-screen
// device: the base, face and eyes painted into the composite texture stand where the box
// file places them, the right way up; a filter pass covers the screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/test/command_fixture.h"
#include "game/framework/class_generator_steam.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "tools/kit/avatar_layout.h"
#include "tools/kit/hip.h"
#include "tools/kit/jonbin.h"

namespace {

kit::Bytes Solid(uint32_t w, uint32_t h, uint32_t top, uint32_t bottom) {
  kit::HipImage image;
  image.width = w;
  image.height = h;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) image.pixels.push_back(y < h / 2 ? top : bottom);
  return kit::WriteHip(image);
}

bool Near(uint32_t argb, uint32_t rgb) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((argb >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 8) return false;
  return true;
}

class StagePixels : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    r->SetClearColor(0xFF000000);
    previous = GAME_GetClassGenerator();
    GAME_SetClassGenerator(&generator);
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    story->ResetCamera();
  }
  void TearDown() override {
    story->EndScene();
    story->Close();
    Adv_CAvatarInfo::GetInstance()->Reset();
    GAME_SetClassGenerator(previous);
    CommandFixture::TearDown();
  }
  GAMESTEAM_CClassGenerator generator;
  GAME_CClassGenerator* previous = nullptr;
  GAME_CAdvModeInfo* story = nullptr;
};

TEST_F(StagePixels, AComposedPortraitReadsBackWhereItsBoxesPlaceIt) {
  // Base 256 x 384: blue above, green below; a 128-pixel red face at (64, 96) with a
  // white eye strip at (96, 136).
  kit::AvatarLayoutFace face;
  const float positions[10] = {64, 96, 96, 136, 0, 0, 0, 0, 0, 0};
  std::copy(positions, positions + 10, face.positions);
  face.masks = {{"m", 0, -1, -1}};
  const kit::AvatarLayoutBase base{"b", {{"x", "base", {{"face", "eye", "", "", ""}}}}, {face}, false, {}};
  kit::JonFile box;
  kit::JonChunk chunk;
  chunk.source = {0, 0, 256, 384};
  chunk.dest = {-128, -192, 256, 384};
  box.chunks = {chunk};
  const kit::Bytes pack = kit::WriteAvatarPack(
      kit::WriteAvatarLayout({base}), {{"base.jonbin", kit::WriteJonbin(box)}},
      {{"base.hip", Solid(256, 384, 0xFF0000FF, 0xFF00FF00)},
       {"face.hip", Solid(128, 128, 0xFFFF0000, 0xFFFF0000)},
       {"eye000.hip", Solid(64, 16, 0xFFFFFFFF, 0xFFFFFFFF)}});
  Adv_CAvatarInfo* avatars = Adv_CAvatarInfo::GetInstance();
  avatars->Reset();
  ASSERT_EQ(avatars->AddPack("p", "vs", nullptr, 0), 1);
  avatars->CreateInstances();
  ASSERT_EQ(avatars->LoadPack(0, pack.data(), pack.size()), 1);
  ASSERT_EQ(avatars->CreateAvatar("vs"), 1);
  AvatarInstance* portrait = avatars->FindAvatar("vs");
  ASSERT_EQ(portrait->SetBase("b", "x"), 1);
  // 100 units before the camera (scale 1), centred on the screen.
  portrait->transform.move[AdvTransform::kPosition].current = {0.0f, -100.0f, -10.0f, 0.0f};
  avatars->ComposeAll();
  avatars->DrawAll();
  Frame();
  // The portrait spans x 512..768 and y 192..576; the face x 576..704, y 288..416.
  EXPECT_TRUE(Near(Pixel(530, 220), 0x0000FF)) << std::hex << Pixel(530, 220);
  EXPECT_TRUE(Near(Pixel(530, 560), 0x00FF00)) << std::hex << Pixel(530, 560) << " the base's lower half below";
  EXPECT_TRUE(Near(Pixel(600, 400), 0xFF0000)) << std::hex << Pixel(600, 400);
  EXPECT_TRUE(Near(Pixel(640, 335), 0xFFFFFF)) << std::hex << Pixel(640, 335) << " the eye strip";
  EXPECT_TRUE(Near(Pixel(100, 100), 0x000000)) << std::hex << Pixel(100, 100);

  // A second frame with nothing changed paints nothing new and shows the same picture.
  avatars->ComposeAll();
  avatars->DrawAll();
  Frame();
  EXPECT_TRUE(Near(Pixel(600, 400), 0xFF0000)) << std::hex << Pixel(600, 400);
}

TEST_F(StagePixels, AFilterPassRedrawsTheCapturedScreen) {
  AdvEntry* board = story->AllocEntry();
  board->inUse = 1;
  board->flags = AdvEntry::kWhiteBoard;
  board->move[AdvTransform::kColour].current = {1.0f, 0.0f, 0.0f, 0.0f};
  story->filter = 3;
  board->Draw(story->entries, story->camera);
  story->DrawScreenFilter();
  Frame();
  const uint32_t centre = Pixel(640, 384);
  EXPECT_FALSE(Near(centre, 0x000000)) << std::hex << centre << " the captured red board shows through the filter";
}

}  // namespace

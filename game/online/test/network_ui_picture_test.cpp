// The network UI scene with its top menu through the whole renderer on the off-screen GL
// device: the sample's player plate and "gr_johchu" images and the kit's
// letter font with the sample's texts are uploaded as the game uploads them, the scene's
// frames run with the top menu opened by its command until the banner and the list have
// slid in, and the screen, shrunk by 4, matches the expected picture (KS_WRITE_EXPECTED=1
// writes it from this run).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/class_generator.h"
#include "engine/render/test/command_fixture.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/test/png_fixture.h"
#include "game/online/network_mode.h"
#include "game/online/network_ui.h"
#include "game/online/network_ui_scene.h"
#include "tools/kit/dds.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/hip.h"
#include "tools/kit/network_packs.h"
#include "tools/kit/tool_font.h"

namespace {

constexpr uint32_t kShrink = 4;
constexpr int kFrames = 40;

class NetworkUIPicture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    r->SetClearColor(0xFF000000);
    GAMESTEAM_CClassGeneratorFactory factory;
    GAME_SetClassGenerator(factory.Create());
    const kit::LetterFont font = kit::MakeLetterFont(kit::LetterCharacters());
    Keep(kit::WriteToolFont(font.font));
    const kit::Bytes* fontData = files.back().get();
    Keep(kit::WriteHip(font.sheet));
    const kit::Bytes* image = files.back().get();
    Keep(kit::WriteLocalizeText(kit::SampleEnglishTexts()));
    kit::Bytes* text = files.back().get();
    LocalizeText* tables = GetLocalizeText();
    ASSERT_EQ(tables->AttachFont(fontData->data(), uint32_t(fontData->size()), image->data(), uint32_t(image->size())), 1);
    ASSERT_EQ(tables->ParseMainText(reinterpret_cast<uint16_t*>(text->data()), uint32_t(text->size())), 1);
    // The off-screen device here takes a few dozen textures: the plate and the menus'
    // images; the backdrop (the menus' shared one) is left out.
    Fill(GetResidentGroup("gr_network"), {kit::NetworkImages()[0]}, {});
    Fill(GetResidentGroup_Johchu(), kit::SampleJohchuImages(), {});
    for (const char* group : {"gr_network", "gr_johchu"})
      ASSERT_GT(GetResidentGroup(group)->textureCount[CResidentPack::kCommon], 0) << group;
    GetUIInputState()->ResetUIState();
    for (int32_t i = 0; i < 2; ++i) GetMessageWindow(i)->Init(i);
    *GetNetworkUIState() = NetworkUIState{};
    GAME_GetNetworkModeWork()->ClearEvents();
  }
  void TearDown() override {
    CloseAllNetworkMenus();
    *GetNetworkUIState() = NetworkUIState{};
    GAME_GetNetworkModeWork()->ClearEvents();
    GetUIInputState()->ResetUIState();
    GetResidentGroup("gr_network")->Reset();
    GetResidentGroup_Johchu()->Reset();
    MenuBackdrop::Init(nullptr);
    GAME_SetClassGenerator(nullptr);
    CommandFixture::TearDown();
  }
  void Keep(kit::Bytes bytes) { files.push_back(std::make_unique<kit::Bytes>(std::move(bytes))); }
  void Fill(CResidentPack* group, const kit::NamedHips& hips, const kit::NamedDds& dds) {
    group->Reset();
    for (const auto& [name, hip] : hips) {
      Keep(kit::WriteHip(hip));
      ASSERT_EQ(group->AddTexture(files.back()->data(), uint32_t(files.back()->size()), name.c_str(),
                                  CResidentPack::kHipImages, CResidentPack::kCommon), 1);
    }
    for (const auto& [name, image] : dds) {
      Keep(kit::WriteDds(image));
      ASSERT_EQ(group->AddTexture(files.back()->data(), uint32_t(files.back()->size()), name.c_str(),
                                  CResidentPack::kDdsImages, CResidentPack::kCommon), 1);
    }
    group->SortTextureNames();
    group->ready = 1;
  }
};

TEST_F(NetworkUIPicture, TheTopMenuStandsUnderTheBannerAndThePlate) {
  CMenuTextRecord::Init(GetControlTipsLine());
  CMenuTextRecord::Init(GetHelpLine());
  NetworkUIState* state = GetNetworkUIState();
  state->bannerPage = NetworkUIState::kNetworkModeBanner;
  state->scenePresent = 1;
  state->OpenMenu(NetworkUIState::kOpenTopMenu, -1, -1);
  SCENE_CNetworkUI scene;
  for (int i = 0; i < kFrames; ++i) {
    scene.Frame();
    GetUIInputState()->UpdateFrontEnd();
    if (i + 1 < kFrames) Frame();
  }
  EXPECT_EQ(state->bannerFrame, NetworkUIState::kBannerFrames);
  Frame();

  const std::string shot = "network_ui_picture.png";
  ASSERT_EQ(r->GetDevice()->SaveSurfaceToPng(r->OffscreenTarget(), shot), host::gfx::Result::Ok);
  PngPicture picture;
  ASSERT_TRUE(ReadPng(shot, &picture));
  const PngPicture small = ShrinkPicture(picture, {0, 0, picture.width, picture.height}, kShrink);
  ExpectLikeExpectedPicture(small, std::string(KS_TEST_SOURCE_DIR) + "/data/network_top_menu.png", 2.0);
}

}  // namespace

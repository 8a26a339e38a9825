// The front end in the real program on the sample data, drawn by the real renderer (the
// offscreen video driver's GL on llvmpipe): the program boots, the first screen's opening
// reloads the localisation pack and gr_johchu when the save's language differs from the
// one start-up read, and the main menu shows the cursor entry's description as localised
// text in its banner window. The text's region is read back and its letters compared with
// the expected picture of each language (KS_WRITE_EXPECTED=1 writes them from this run).
// Without a working offscreen GL the tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/core/application.h"
#include "engine/platform/sound_player_list.h"
#include "engine/render/device_renderer.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_routing.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "host/app/window.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kFrontEndMaxFrames = 3000;
// Frames the menu shows before the picture: its fade-in is over, the banner has settled
// and the comet has passed; the start-up's save window is gone.
constexpr uint32_t kFrontEndShownFrames = 200;
// The menu's frames drawn before the picture; the boot, the title and the menu's first
// frames are only built.
constexpr uint32_t kFrontEndDrawnFrames = 30;
constexpr uint32_t kFrontEndMainMenuMode = 2;
constexpr uint32_t kFrontEndFramePhase = 8;
// The description's line in the banner window.
constexpr uint32_t kFrontEndLeft = 660, kTop = 348, kWidth = 560, kHeight = 40;

class FrontEndScreenTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    if (!OffscreenGlWorks())
      GTEST_SKIP() << "no GL context on the offscreen video driver: the front end's screen is not checked";
    SampleTreeTest::SetUp();
    DrawWithoutAntiAliasing();
  }

  void Run(uint32_t frames) {
    for (uint32_t i = 0; i < frames; ++i) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app->MainLoop(), 0);
    }
  }
  const SCENE_CMainMenu* MainMenu() const {
    VX_TaskNode* scene = app->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority));
    return dynamic_cast<const SCENE_CMainMenu*>(scene);
  }

  // Boots on a save of the language, goes from the title to the main menu and reads the
  // description's region back.
  void Shoot(uint32_t language, PngPicture* region) {
    Put("Save/kssave.dat", kit::WriteDefaultSave(0, language));
    ::setenv("KS_UNPACED", "1", 1);
    const int started = GAME_Startup(0);
    ::unsetenv("KS_UNPACED");
    ASSERT_EQ(started, 1);
    app = GAME_GetPlatformManager()->application;
    VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
    renderer->SetDrawOnDemand(1);
    uint32_t frames = 0;
    while (frames < kFrontEndMaxFrames && GAME_GetGameWork().SceneFrameCount == 0) Run(1), ++frames;
    Run(60);
    GAME_GetGameWork().RequestedTopMode = kFrontEndMainMenuMode;
    while (frames < kFrontEndMaxFrames && !(MainMenu() && MainMenu()->phase == kFrontEndFramePhase)) Run(1), ++frames;
    ASSERT_NE(MainMenu(), nullptr) << "the main menu did not open in " << frames << " frames";
    Run(kFrontEndShownFrames - kFrontEndDrawnFrames);
    renderer->SetDrawOnDemand(0);
    Run(kFrontEndDrawnFrames);
    const std::string shot = PathOf("menu.png");
    ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
    PngPicture picture;
    ASSERT_TRUE(ReadPng(shot, &picture));
    *region = CutPicture(picture, {kFrontEndLeft, kTop, kWidth, kHeight});
  }
  // The backdrop cycles with the frame count, which loading times vary: the letters, the
  // lit pixels, are compared.
  void Compare(const PngPicture& region, const std::string& name) {
    ExpectLitPixelsMatch(region, std::string(KS_TEST_SOURCE_DIR) + "/data/" + name);
  }

  VXWin_CApplication* app = nullptr;
};

TEST_F(FrontEndScreenTest, AJapaneseSaveShowsTheJapanesePackAfterTheReload) {
  PngPicture region;
  Shoot(0, &region);
  EXPECT_EQ(GetResidentGroup_Johchu()->language, 0);
  EXPECT_EQ(GetLocalizeText()->GetLanguage(), 0);
  const uint16_t* caption = GetLocalizeText()->Find("MAIN MENU");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption[0], u'メ');
  EXPECT_GT(LitPixels(region), 200u) << "the description's letters";
  GAME_Shutdown();
  Compare(region, "main_menu_jpn.png");
}

TEST_F(FrontEndScreenTest, AnEnglishSaveShowsTheEnglishCaption) {
  PngPicture region;
  Shoot(1, &region);
  EXPECT_EQ(GetLocalizeText()->GetLanguage(), 1);
  EXPECT_EQ(GetLocalizeText()->Find("MAIN MENU")[0], u'M');
  GAME_Shutdown();
  Compare(region, "main_menu_eng.png");
}

// The menu cues are in the sample's system bank and play on the system effects channel.
TEST_F(FrontEndScreenTest, MenuSoundsPlayTheirCues) {
  ASSERT_EQ(GAME_Startup(0), 1);
  app = GAME_GetPlatformManager()->application;
  Run(60);
  PlayMenuSE_00();
  PlayMenuSE_02();
  uint32_t list = 0;
  ASSERT_EQ(GetRoutedChannel(GetSoundRouting(), &list, kSoundOwnerSystem, 2), 1);
  VX_CSoundPlayerList* channel = VX_SoundPlayerTable::Get().GetList(list);
  ASSERT_NE(channel, nullptr);
  int played = 0;
  for (uint32_t i = 0; i < channel->GetCount(); ++i) {
    const std::string name = channel->GetSound(i)->GetName()->text;
    played += name == "zmmse_00.wav" || name == "zmmse_02.wav";
  }
  EXPECT_EQ(played, 2);
  GAME_Shutdown();
}

}  // namespace

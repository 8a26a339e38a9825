// The screen setting menu through the front-end frame with pad 0's keys, on the null
// device with the adapter's modes and the desktop given by the test: the two resolution
// lists and their texts, when the renderer is switched (a decide on the anti-aliasing,
// resolution or screen-mode row, Exit or cancel, and only when something differs), the
// defaults and a stored window size that is no longer offered.
#include <gtest/gtest.h>

#include <string>

#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_ScreenSettingOption.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/render/device_renderer.h"
#include "engine/render/display_modes.h"
#include "game/framework/config_file.h"
#include "game/framework/display_settings_file.h"
#include "game/framework/game_work.h"
#include "host/gfx/device.h"

namespace {

using Keys = ScriptedMenuKeys;
using Menu = CScreenSettingOptionManager;
using host::gfx::kFmtX8R8G8B8;

// The display words, the resolution lists, the mode-change flag and the device overrides are
// global, so they are put back both before and after each test. Without that, one test's modes or
// pending switch would show up in the next.
class ScreenSetting : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    host::gfx::ResetOverrides();
    // The modes are out of order on purpose of the full-screen list test: it expects 1920x1080
    // first, 1280x768 ahead of 1280x720, and no entry for 800x600.
    host::gfx::Overrides().modes = {{1920, 1080, 60, kFmtX8R8G8B8}, {1280, 768, 60, kFmtX8R8G8B8},
                                    {800, 600, 60, kFmtX8R8G8B8},   {1280, 720, 60, kFmtX8R8G8B8},
                                    {1024, 768, 60, kFmtX8R8G8B8}};
    host::gfx::Overrides().desktop = {1280, 1024, 60, kFmtX8R8G8B8};
    // Reset comes after the modes and the desktop are set, so that no list from an earlier test's
    // adapter is used.
    VX_ResolutionLists::Get().Reset();
    GAME_GetGameWork().Display = GAME_CDisplaySettings();
    g_VX_ModeChangePending = 0;
  }
  void TearDown() override {
    g_VX_ModeChangePending = 0;
    GetResidentGroup_Johchu()->textHook = nullptr;
    GAME_GetGameWork().Display = GAME_CDisplaySettings();
    VX_ResolutionLists::Get().Reset();
    host::gfx::ResetOverrides();
    MenuHarness::TearDown();
  }
  static GAME_CDisplaySettings& Display() { return GAME_GetGameWork().Display; }
  static Menu* ScreenMenu() { return GetScreenSettingOptionManager(); }

  // The menu takes its keys only after its first input frame, so that many frames run before the
  // first tap. The loop ends only when the cursor lands on the row, so the row must be one that
  // Down can reach.
  void OpenAt(int32_t row) {
    ScreenMenu()->SetActive(1);
    Frames(CMenuItemManager::kFirstInputFrame);
    while (ScreenMenu()->cursor != row) Tap(Keys::kDown);
  }
  void Tap(uint32_t mask) {
    Press(mask);
    Frames(9);
  }
  static std::string Text(int32_t index) {
    char out[1024] = {};
    const std::string id = "MOSS_ResolutionV" + std::to_string(index);
    // The empty string stands both for an index the hook refuses and for no hook at all, so a test
    // that expects "" should also read a valid index.
    return GetResidentGroup_Johchu()->textHook && GetResidentGroup_Johchu()->textHook(out, id.c_str()) ? out : "";
  }
  // The mode the renderer was last told to take; empty when it was not told since the
  // last call.
  static std::string TakeModeChange() {
    if (!g_VX_ModeChangePending) return "";
    // Clearing the flag lets a second call report only a newer switch. It also leaves the renderer
    // nothing to take at its next frame; a test that needs the real switch must raise the flag
    // again.
    g_VX_ModeChangePending = 0;
    const host::gfx::PresentParams& p = VXSTEAM_CRenderer::Get()->CurrentParams();
    return std::to_string(p.backBufferWidth) + "x" + std::to_string(p.backBufferHeight) +
           (g_VX_Windowed ? " window" : " full screen");
  }
};

TEST_F(ScreenSetting, ADesktopOf1280x1024OffersFourWindowSizesWith1280x768TheDefault) {
  // The word runs against its name: 1 is a window and 0 is full screen. Index 0 of the resolution
  // words is the full-screen size and index 1 the window size.
  Display().FullScreen = 1;
  OpenAt(Menu::kResolution);
  const CMenuItem& row = ScreenMenu()->rows[Menu::kResolution];
  // The row's max is the last index, so 3 means four sizes.
  EXPECT_EQ(row.max, 3);
  EXPECT_EQ(row.value, 3);
  EXPECT_EQ(row.storedValue, 3);
  // The two 16:9 sizes come before the two 5:3 ones, so the list is not sorted by width. For width
  // 1024 the heights are 1024 x 9 / 16 = 576 and 1024 x 3 / 5 = 614.4, cut to 614.
  const char* sizes[] = {"1024x576", "1280x720", "1024x614", "1280x768"};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Text(i), sizes[i]);
  EXPECT_EQ(Text(4), "") << "past the list";
  char out[1024] = {};
  // An ID that names no resolution returns 0.
  EXPECT_EQ(ScreenResolutionText(out, "MOSS_FpsDisplayV0"), 0);
}

TEST_F(ScreenSetting, AWideFullScreenSizeIsOfferedTwiceAsArcadeThenFull) {
  OpenAt(Menu::kResolution);
  // Only the 16:9 modes appear twice; 1280x768 and 1024x768 have one entry each. Six entries make
  // the row's max 5.
  const char* texts[] = {"1920x1080[ARCADE]", "1920x1080[FULL]", "1280x768", "1280x720[ARCADE]", "1280x720[FULL]",
                         "1024x768"};
  EXPECT_EQ(ScreenMenu()->rows[Menu::kResolution].max, 5);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Text(i), texts[i]);
  EXPECT_EQ(ScreenMenu()->rows[Menu::kResolution].value, 2) << "the stored 1280 x 768";
  // From index 2, Left goes to 1, the FULL entry, and then to 0, the ARCADE one. Both are
  // 1920x1080, so only the aspect word tells them apart.
  Tap(Keys::kLeft);
  EXPECT_EQ(Display().ResolutionWidth[0], 1920u);
  EXPECT_EQ(Display().AspectRatioFixed, 0u);
  Tap(Keys::kLeft);
  EXPECT_EQ(Display().AspectRatioFixed, 1u);
}

TEST_F(ScreenSetting, StepsChangeTheWordsAndOnlyADecideOrLeavingSwitchesTheRenderer) {
  OpenAt(Menu::kResolution);
  Tap(Keys::kRight);
  EXPECT_EQ(Display().ResolutionWidth[0], 1280u);
  EXPECT_EQ(Display().ResolutionHeight[0], 720u);
  EXPECT_EQ(TakeModeChange(), "") << "a step alone";
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeModeChange(), "1280x720 full screen");
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeModeChange(), "") << "nothing differs the second time";
  Tap(Keys::kUp);
  Tap(Keys::kUp);
  Tap(Keys::kUp);
  // The next Right must change the anti-aliasing and no other row, so the test stops here if the
  // row order differs.
  ASSERT_EQ(ScreenMenu()->cursor, Menu::kAntiAliasing);
  Tap(Keys::kRight);
  EXPECT_EQ(Display().AntiAliasing, 1u);
  EXPECT_EQ(TakeModeChange(), "");
  Tap(Keys::kCancel);
  EXPECT_EQ(TakeModeChange(), "1280x720 full screen") << "cancel keeps the steps and applies them";
  // The word is a choice, not a sample count: 1 gives two samples.
  EXPECT_EQ(VXSTEAM_CRenderer::Get()->CurrentParams().multiSampleType, host::gfx::MultiSample::Two);
  Frames(10);
  EXPECT_EQ(ScreenMenu()->active, 0);
}

TEST_F(ScreenSetting, DefaultThenExitSwitchesToFullScreen1280x768WithTheAspectFixed) {
  Display().FullScreen = 1;
  Display().ResolutionWidth[1] = 1024;
  Display().ResolutionHeight[1] = 576;
  Display().AspectRatioFixed = 0;
  Display().DisplayFPS = 1;
  OpenAt(Menu::kDefault);
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeModeChange(), "") << "nothing is applied yet";
  EXPECT_EQ(Display().FullScreen, 0u);
  EXPECT_EQ(Display().DisplayFPS, 0u);
  // The row now uses the full-screen list, where 1280x768 is index 2; in the window list the same
  // size is index 3.
  EXPECT_EQ(ScreenMenu()->rows[Menu::kResolution].value, 2);
  Tap(Keys::kDown);
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeModeChange(), "1280x768 full screen");
  EXPECT_EQ(Display().ResolutionWidth[0], 1280u);
  EXPECT_EQ(Display().ResolutionHeight[0], 768u);
  EXPECT_EQ(Display().AspectRatioFixed, 1u);
}

TEST_F(ScreenSetting, AStoredWindowSizeNoLongerOfferedGivesWayToTheFirst) {
  Display().ResolutionWidth[1] = 1600;  // larger than this desktop
  Display().ResolutionHeight[1] = 900;
  OpenAt(Menu::kScreenMode);
  // Right turns full screen into a window and swaps the resolution row to the window list.
  // 1600x900 is not in it, so the row falls to index 0 and the stored words are rewritten to
  // 1024x576 at once, before any decide.
  Tap(Keys::kRight);
  EXPECT_EQ(Display().FullScreen, 1u);
  EXPECT_EQ(ScreenMenu()->rows[Menu::kResolution].value, 0);
  EXPECT_EQ(ScreenMenu()->rows[Menu::kResolution].max, 3);
  EXPECT_EQ(Display().ResolutionWidth[1], 1024u);
  EXPECT_EQ(Display().ResolutionHeight[1], 576u);
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeModeChange(), "1024x576 window");
}

// A mode the device refuses leaves the renderer in its fall-back window; the words and the
// file then hold that window, so the next start does not ask for the refused mode again.
TEST_F(ScreenSetting, AModeTheDeviceRefusesFallsBackToAWindowThatTheFileKeeps) {
  OpenAt(Menu::kResolution);
  Tap(Keys::kLeft);
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  renderer->GetDevice()->FailResets(1);
  Tap(Keys::kDecide);
  ASSERT_EQ(TakeModeChange(), "1920x1080 full screen");
  // TakeModeChange cleared the flag, so it is raised again for BeginFrame to attempt the switch
  // and meet the refusal.
  g_VX_ModeChangePending = 1;
  renderer->BeginFrame();  // where the renderer takes the mode
  ASSERT_EQ(renderer->DisplayModeFellBack(), 1u);
  // The front-end frame after the fall-back brings the words, the menu rows and the file into line
  // with the window.
  Frame();
  EXPECT_EQ(Display().FullScreen, 1u);
  EXPECT_EQ(Display().ResolutionWidth[1], 1280u);
  EXPECT_EQ(Display().ResolutionHeight[1], 768u);
  EXPECT_EQ(Display().AntiAliasing, 2u);
  EXPECT_EQ(ScreenMenu()->rows[Menu::kScreenMode].value, 1);
  EXPECT_EQ(ScreenMenu()->rows[Menu::kResolution].value, 3);
  int32_t words[kDisplaySettingCount] = {};
  ASSERT_TRUE(GAME_ReadDisplaySettings(GAME_ConfigPath(kDisplaySettingsFileName).c_str(), words));
  EXPECT_EQ(words[kFullScreen], 1);
  // The Left step had made the full-screen width 1920, so 1280 here shows that the refused size is
  // gone from the full-screen words too, not just masked by the window mode.
  EXPECT_EQ(words[kFullscreenResolutionWidth], 1280);
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeModeChange(), "") << "the window is what the renderer has";
}

}  // namespace

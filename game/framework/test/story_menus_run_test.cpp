// The story menus under the real program, booted without a graphics device and unpaced,
// played with a pad as a person would: the main menu's Story entry opens the category
// select on story without a save check; it ignores keys while its panels slide in; left
// and right flip the categories; the tips category opens the previous edition's teaching
// menu and cancel comes back to it; the story category opens the board, where the badge
// button toggles the beginner option (and does nothing under the category select); cancel
// twice fades out to the main menu, the save file on disk untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/test/booted_program_fixture.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_category_select.h"
#include "game/modes/story/story_menus.h"
#include "game/ui/title_loop.h"

namespace {

constexpr uint32_t kMenusEasyModeAsked = 0x1;

class StoryMenusRunTest : public BootedProgramTest {
 protected:
  void SetUp() override {
    BootedProgramTest::SetUp();
    Boot();
  }
  template <typename Done>
  bool RunUntil(Done done) {
    return BootedProgramTest::RunUntil(done, 6000, std::chrono::seconds(40));
  }
  void Press(uint16_t buttons) { BootedProgramTest::Press(buttons, 4); }
  std::string SaveFile() const {
    std::ifstream in(PathOf("Save/kssave.dat"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool FocusIs(const char* name) { return std::strcmp(GetUIExclusiveName()->text, name) == 0; }
  static bool TakesKeys(const CMenuItemManager* menu) {
    return menu->active && menu->HasFocus() && menu->openFrames >= CMenuItemManager::kFirstInputFrame &&
           menu->focusLockout == 0;
  }
  static bool SelectTakesKeys() {
    return GetStoryCategorySelect()->frames >= CStoryCategorySelect::kInputFrame && FocusIs("StoryCategorySelect");
  }
};

TEST_F(StoryMenusRunTest, TheCategorySelectLeadsToBothCategoriesAndCancelFadesBackToTheMainMenu) {
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CTitleLoop>(); }));
  int frame = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (++frame % 20 == 0) Press(host::kXPadA);
    return TitleMenuShown();
  }));
  Frames(40);
  Press(host::kXPadStart);
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CMainMenu>(); }));
  CSaveDataManager::GetInstance()->SetFlag2(kMenusEasyModeAsked);
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  save->SetU32(kSaveBeginnerMode, 0);
  Frames(30);
  for (int entry = kMainMenuTutorial; entry < kMainMenuStory; ++entry) Press(host::kXPadDown);
  Press(host::kXPadA);
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CStoryUI>(); }));
  const std::string onDisk = SaveFile();
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  CStoryCategorySelect* select = GetStoryCategorySelect();
  EXPECT_EQ(story->scenario, GAME_CAdvModeInfo::kFromMainMenu);
  EXPECT_EQ(select->active, 1u);
  EXPECT_EQ(select->category, 0u);
  EXPECT_LT(select->frames, CStoryCategorySelect::kInputFrame);
  // While the panels slide in, keys do nothing.
  Press(host::kXPadRight);
  EXPECT_EQ(select->category, 0u);
  ASSERT_TRUE(RunUntil(SelectTakesKeys));
  EXPECT_EQ(GetStoryUIShared()->storyUIStarted, 1u) << "no save check after the main menu";
  EXPECT_EQ(CSaveSequence::GetInstance()->IsBusy(), 0);
  Press(host::kXPadRight);
  EXPECT_EQ(select->category, 1u);
  Press(host::kXPadLeft);
  EXPECT_EQ(select->category, 0u);
  Press(host::kXPadLeft);
  EXPECT_EQ(select->category, 1u);
  // The badge button does nothing while the category select holds the focus.
  Press(host::kXPadY);
  EXPECT_EQ(save->GetU32(kSaveBeginnerMode), 0u);

  Press(host::kXPadA);
  CKSVR_TipsMenu* tips = GetKSVRTipsMenu();
  ASSERT_TRUE(RunUntil([&] { return TakesKeys(tips); }));
  EXPECT_EQ(select->active, 0u);
  EXPECT_TRUE(tips->rows[0].TestFlags(CMenuItem::kShown));
  EXPECT_EQ(tips->rows[0].valueSlots[2].name.text, std::string("c_new.hip"));
  Press(host::kXPadY);
  EXPECT_EQ(save->GetU32(kSaveBeginnerMode), 0u) << "nor while a teaching menu does";
  Press(host::kXPadB);
  ASSERT_TRUE(RunUntil(SelectTakesKeys));
  EXPECT_EQ(select->category, 1u) << "cancel comes back on the tips category";
  EXPECT_EQ(tips->active && !tips->closing, false);

  Press(host::kXPadLeft);
  Press(host::kXPadA);
  CStoryMainMenu* board = GetStoryMainMenu();
  ASSERT_TRUE(RunUntil([&] { return TakesKeys(board); }));
  Press(host::kXPadY);
  EXPECT_EQ(save->GetU32(kSaveBeginnerMode), 1u) << "the board lets the badge button toggle";
  Press(host::kXPadY);
  EXPECT_EQ(save->GetU32(kSaveBeginnerMode), 0u);
  // Both page buttons lead to the load page, from opposite sides.
  Press(host::kXPadRightShoulder);
  CStoryLoadMenu* load = GetStoryLoadMenu();
  ASSERT_TRUE(RunUntil([&] { return TakesKeys(load); }));
  EXPECT_EQ(load->openStyle, 1);
  Press(host::kXPadLeftShoulder);
  ASSERT_TRUE(RunUntil([&] { return TakesKeys(board); }));
  EXPECT_EQ(board->openStyle, 2);

  Press(host::kXPadB);
  ASSERT_TRUE(RunUntil(SelectTakesKeys));
  EXPECT_EQ(select->category, 0u);
  Frame(host::kXPadB);
  Frame(host::kXPadB);
  // The fade draws 19 frames; the frame after them leaves for the main menu.
  int fadeFrames = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (GetStoryUIShared()->exitFadeFrames) ++fadeFrames;
    return FindTask<SCENE_CMainMenu>() != nullptr;
  }));
  EXPECT_GE(fadeFrames, 18);
  EXPECT_LE(fadeFrames, 20);
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CMainMenu>(); }));
  EXPECT_EQ(story->scenario, GAME_CAdvModeInfo::kFromMainMenu) << "no scenario written";
  EXPECT_EQ(SaveFile(), onDisk) << "cancel writes nothing";
  EXPECT_EQ(Log(), "");
}

}  // namespace

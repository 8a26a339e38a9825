// The sample story under the real program, booted without a graphics device and unpaced,
// played with a pad and the keyboard as a person would: the title, the main menu's Story
// entry, the story menus' category select and board, the opening (which opens the first
// fighter's story), then the story entry scene and the adventure scenes of the sample
// scenario: its messages with their speakers' names, portraits and voices (the speaker's
// mouth moving to the voice), the picture of its image pack (one in indexed colours), its
// 3-D background, the story options opened and closed with start, the choice, the save
// point (a slot written into the save), the story battle with its settings (one round, the
// opponent at 1 %), the interlude after it (stage 32 under its camera sweep), the message
// after it and the clear, back to the board with the scenario's badge, whose load page
// resumes the story from the slot the save point wrote. The other stories a fresh save
// offers play their dialogue too (the board's first entry into its battle, the teaching
// menu's first lesson), and a script the board cannot find is named on screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Battle/bg_manager.h"
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/file_slot_table.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/sound_player_list.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/sound_routing.h"
#include "game/framework/test/booted_program_fixture.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/play_count_settle.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/scene_adv.h"
#include "game/modes/story/scene_init_story_mode.h"
#include "game/modes/story/story_category_select.h"
#include "game/modes/story/story_menus.h"
#include "game/modes/story/story_option_menu.h"
#include "game/modes/story/story_scenario_table.h"
#include "game/modes/story/story_ui_scene.h"
#include "game/stage/bg_base.h"
#include "game/ui/extra_scene.h"
#include "game/ui/vs_info_scene.h"
#include "game/ui/title_loop.h"
#include "host/fs/path.h"
#include "host/input/key_codes.h"
#include "host/input/scripted_input.h"

namespace {

constexpr uint32_t kStallFrames = 20000;
constexpr std::chrono::seconds kStallTime{60};
// Player 1's keyboard: attack A.
constexpr uint8_t kKeyAttackA = 0x47;

class StorySampleRunTest : public BootedProgramTest {
 protected:
  void SetUp() override {
    BootedProgramTest::SetUp();
    Boot();
  }

  template <typename Done>
  bool RunUntil(Done done) {
    return BootedProgramTest::RunUntil(done, kStallFrames, kStallTime);
  }
  // The scene of that type has been built and runs; then the keys its menus ignore at
  // first have passed.
  template <typename Scene>
  bool Reach() {
    const bool running = RunUntil([&] { return SceneRuns<Scene>(); });
    Frames(30);
    return running;
  }
  void Press(uint16_t buttons) { BootedProgramTest::Press(buttons, 4); }
  // From the start through the title, the main menu's Story entry and the easy-mode
  // question a fresh save asks (refused) to the category select taking keys on story.
  void OpenTheCategorySelect();
  // On to the board taking keys, where only the opening and the previous title's story are
  // open at first.
  void OpenTheBoard();
};

// The story menu takes keys: its window is in and holds the focus.
bool MenuTakesKeys(const CMenuItemManager* menu) {
  return menu->active && menu->HasFocus() && menu->openFrames >= CMenuItemManager::kFirstInputFrame &&
         menu->focusLockout == 0 && CanOpenSystemMessage();
}

bool CategorySelectTakesKeys() {
  const CStoryCategorySelect* select = GetStoryCategorySelect();
  return select->active && select->frames >= CStoryCategorySelect::kInputFrame &&
         std::strcmp(GetUIExclusiveName()->text, "StoryCategorySelect") == 0 && CanOpenSystemMessage();
}

bool MessageShown(const char* key) {
  const AdvMessageInfo& message = GAME_CAdvModeInfo::GetInstance()->message;
  return std::strcmp(message.key, key) == 0 && message.totalChars > 0 && message.shownChars >= message.totalChars;
}

// The speaker's portrait is shown, its pack loaded and its expression's base image composed.
void ExpectPortraitShown(const char* code) {
  Adv_CAvatarInfo* avatars = Adv_CAvatarInfo::GetInstance();
  const AvatarInstance* portrait = avatars->FindAvatar(code);
  ASSERT_NE(portrait, nullptr) << code << "'s portrait is not shown";
  EXPECT_NE(avatars->packs[portrait->pack].layout, nullptr) << code << "'s portrait pack was not loaded";
  EXPECT_GE(portrait->baseImage, 0) << code << "'s base image is not among its parts";
  EXPECT_GE(portrait->box, 0) << code << "'s base image has no box file";
}

// The first voice channel's player holds the named sound and has been started.
void ExpectVoicePlaying(const char* name) {
  uint32_t list = 0;
  ASSERT_TRUE(GetSoundRoutingEntry(GetSoundRouting(), &list, 25));
  VX_CSoundPlayerList* players = VX_SoundPlayerTable::Get().GetList(list);
  ASSERT_NE(players, nullptr);
  VX_CSoundPlayer* player = players->GetSound(0);
  ASSERT_NE(player, nullptr);
  EXPECT_STREQ(player->GetName()->text, name);
  EXPECT_NE(player->GetState(), VX_CSoundPlayer::kIdle) << name << " is not playing";
}

const char* QuestionShown() {
  const MsgWindow* window = GetMessageWindow(0);
  return MsgWindow_IsOpen(window) ? window->request.text.text : "";
}

void StorySampleRunTest::OpenTheCategorySelect() {
  // Presses skip the logo and the movie to the title menu.
  ASSERT_TRUE(Reach<SCENE_CTitleLoop>());
  int frame = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (++frame % 20 == 0) Press(host::kXPadA);
    return TitleMenuShown();
  }));
  Frames(40);
  Press(host::kXPadStart);
  ASSERT_TRUE(Reach<SCENE_CMainMenu>());
  for (int entry = kMainMenuTutorial; entry < kMainMenuStory; ++entry) Press(host::kXPadDown);
  Press(host::kXPadA);
  ASSERT_TRUE(Reach<SCENE_CStoryUI>());
  ASSERT_TRUE(RunUntil([] { return MsgWindow_IsOpen(GetMessageWindow(0)) != 0; }));
  Frames(30);
  Press(host::kXPadB);
  ASSERT_TRUE(RunUntil([] { return MsgWindow_IsOpen(GetMessageWindow(0)) == 0; }));
  ASSERT_TRUE(RunUntil(CategorySelectTakesKeys));
}

void StorySampleRunTest::OpenTheBoard() {
  ASSERT_NO_FATAL_FAILURE(OpenTheCategorySelect());
  Press(host::kXPadA);
  ASSERT_TRUE(RunUntil([] { return MenuTakesKeys(GetStoryMainMenu()); }));
}

TEST_F(StorySampleRunTest, TheMainMenusStoryPlaysTheSampleScenarioFromItsFirstMessageToTheClear) {
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
  CStoryMainMenu* board = GetStoryMainMenu();
  EXPECT_EQ(board->rows[2].valueSlots[3].name.text, std::string("c_lock.hip")) << "the first story waits";
  int frame = 0;
  Press(host::kXPadDown);
  Press(host::kXPadA);
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  ASSERT_TRUE(RunUntil([] { return MessageShown("S18_0000"); }));
  EXPECT_EQ(story->scenario, 18);
  EXPECT_EQ(story->commonFlags.data[180], 1) << "the opening's played mark";
  Press(host::kXPadA);
  // The opening's clear opens the first story: back on the board it is new.
  ASSERT_TRUE(Reach<SCENE_CStoryUI>());
  EXPECT_EQ(story->commonFlags.data[120], 1);
  ASSERT_TRUE(RunUntil([&] { return MenuTakesKeys(board); }));
  EXPECT_EQ(board->rows[2].valueSlots[3].name.text, std::string("c_new.hip"));
  std::memset(save->bytes + kSaveStorySlots, 0, 4);
  Press(host::kXPadDown);
  Press(host::kXPadDown);
  Press(host::kXPadA);

  // The entry scene starts the script; its first scene request builds the adventure scene,
  // which installs the story text and shows the first message with its speaker's name.
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CInitStoryMode>() || SceneRuns<SCENE_CAdv>(); }));
  // The first message is voiced: its voice starts on the first voice channel, as long as
  // its file says (half a second), and the speaker's mouth follows the voice's lip file.
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CAdv>() && std::strcmp(story->message.key, "S00_0000") == 0; }));
  ExpectVoicePlaying("S00_0000.wav");
  EXPECT_EQ(story->message.voiceLength, 30);
  EXPECT_EQ(story->voiceSpeaker[0], story->message.speaker);
  EXPECT_EQ(story->voiceLip[0], story->FindLipIndex("S00_0000.lip"));
  EXPECT_GE(story->voiceLip[0], 0);
  ASSERT_TRUE(RunUntil([] {
    const AvatarInstance* portrait = Adv_CAvatarInfo::GetInstance()->FindAvatar("vs");
    return portrait && portrait->faces[0].lipFrame >= 0;
  })) << "the speaker's mouth never moved";
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CAdv>() && MessageShown("S00_0000"); }));
  EXPECT_EQ(GAME_GetGameWork().GameMode, uint32_t(kModeStory));
  EXPECT_EQ(story->active, 1u);
  ASSERT_NE(story->message.TextTable(), nullptr) << "the adventure scene installed no text table";
  EXPECT_EQ(story->message.FindText("NAME_S00_0000"), story->message.nameText) << "the name plate shows VESS";
  EXPECT_GE(story->FindIndexByName("message_0.hip"), 0) << "the common pack's window image";
  // The script registered two portrait packs: they arrive in slots 245 and 246 and nothing
  // else is queued there; both speakers' portraits stand, and the image pack's picture.
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  EXPECT_GT(slots->GetSize(245), 0u);
  EXPECT_GT(slots->GetSize(246), 0u);
  EXPECT_EQ(slots->GetSize(247), 0u);
  EXPECT_EQ(Adv_CAvatarInfo::GetInstance()->packCount, 2u);
  ExpectPortraitShown("vs");
  ExpectPortraitShown("pk");
  EXPECT_GE(story->FindIndexByName("story_room.hip"), 0) << "the image pack's picture";
  const AdvEntry* room = story->FindEntryByName("room");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->texture, story->FindIndexByName("story_room.hip"));
  // The indexed-colour picture comes with its palette's list as second value.
  int32_t palette = -1;
  const int32_t sign = story->FindIndexByName("story_sign.hip", &palette);
  EXPECT_GE(sign, 0);
  EXPECT_GE(palette, 0) << "the indexed picture has no palette";
  EXPECT_NE(palette, sign);
  // The script's background stands behind the story: its model and its textures arrived
  // in slots 221 and 225 and made the shown stage of id 7.
  EXPECT_GT(slots->GetSize(221), 0u);
  EXPECT_GT(slots->GetSize(225), 0u);
  const BG_CBase* background = BATTLE_CBGManager::GetInstance()->FindStage(7);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->active, 1u);
  // Start opens the story options over the page; confirm there does not advance the text;
  // start closes them again.
  Press(host::kXPadStart);
  EXPECT_EQ(IsStoryOptionOpen(), 1);
  Frames(20);
  Press(host::kXPadA);
  EXPECT_TRUE(MessageShown("S00_0000")) << "the page advanced under the story options";
  Press(host::kXPadStart);
  ASSERT_TRUE(RunUntil([] { return IsStoryOptionOpen() == 0; }));
  Frames(20);
  Press(host::kXPadA);
  ASSERT_TRUE(RunUntil([] { return MessageShown("S00_0001"); }));
  Press(host::kXPadA);
  // The choice: down to the second answer, and confirm.
  ASSERT_TRUE(RunUntil([&] { return story->message.choicesShown != 0; }));
  EXPECT_EQ(story->message.choiceCount, 2u);
  Frames(20);
  Press(host::kXPadDown);
  EXPECT_EQ(story->message.choiceCursor, 1u);
  Press(host::kXPadA);
  ASSERT_TRUE(RunUntil([] { return MessageShown("S00_0003"); }));
  EXPECT_EQ(story->tmpValues.data[0], 2u) << "the second answer's branch";
  Press(host::kXPadA);

  // The save point: the scene fades out and asks; yes (the cursor starts on no), then the
  // first slot, which is empty and so is written at once.
  ASSERT_TRUE(RunUntil([] { return std::strcmp(QuestionShown(), "STRPOP_SAVECHECK") == 0; }));
  Frames(10);
  Press(host::kXPadUp);
  Press(host::kXPadA);
  ASSERT_TRUE(RunUntil([&] { return story->saveState == 4u; }));
  Frames(25);
  Press(host::kXPadA);
  ASSERT_TRUE(RunUntil([] { return MessageShown("S00_0004"); }));
  // The next scene loaded the packs anew and shows only the portrait its script asks for.
  ExpectPortraitShown("vs");
  EXPECT_EQ(Adv_CAvatarInfo::GetInstance()->FindAvatar("pk"), nullptr);
  EXPECT_EQ(save->GetU32(kSaveStorySlots), 1u) << "slot 0 was not written";
  EXPECT_EQ(save->GetI32(kSaveStorySlots + kSlotValue), 0) << "scenario 0";
  EXPECT_STREQ(reinterpret_cast<const char*>(save->bytes + kSaveStorySlots + kSlotName), "S00_TITLE");
  EXPECT_EQ(CSaveSequence::GetInstance()->IsBusy(), 0);
  Press(host::kXPadA);

  // The story battle loads behind its VS screen.
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CVSInfo>(); }));
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  ASSERT_TRUE(RunUntil([&] { return manager->sequence.phase == BATTLE_CSequence::kFight; }));
  const GAME_CGameWork& work = GAME_GetGameWork();
  EXPECT_EQ(work.BattleSlot[0].Fighter, 2);
  EXPECT_EQ(work.BattleSlot[1].Fighter, 4);
  EXPECT_EQ(manager->sequence.roundsToWin, 1);
  EXPECT_EQ((manager->sequence.timer + 59) / 60, 60);
  const OBJ_CCharBase* opponent = manager->GetPlayer(1);
  EXPECT_EQ(opponent->health, opponent->maxHealth / 100) << "the opponent starts at 1 %";

  // Walk in and jab until the battle is over and the story goes on after it.
  host::script::SetKey(host::kKeyRight, 1);
  frame = 0;
  const bool over = RunUntil([&] {
    host::script::SetKey(kKeyAttackA, (++frame / 4) % 2);
    return SceneRuns<SCENE_CAdv>();
  });
  host::script::SetKey(host::kKeyRight, 0);
  host::script::SetKey(kKeyAttackA, 0);
  ASSERT_TRUE(over);
  EXPECT_EQ(story->battle.battleResult, 1u);
  EXPECT_STREQ(story->battle.finishAction.text, "NmlAtk5A") << "a jab took the last 1 %";
  EXPECT_GE(story->localFlags.data[2], 1) << "the script's skill counter counted the jab";
  // The interlude of stage 32 plays its camera sweep before the story goes on.
  int32_t interludeStage = -1;
  ASSERT_TRUE(RunUntil([&] {
    if (const SCENE_CExtra* extra = FindTask<SCENE_CExtra>()) interludeStage = extra->stageId;
    return MessageShown("S00_0005");
  }));
  EXPECT_EQ(interludeStage, 32);
  EXPECT_EQ(story->localFlags.data[1], 1) << "the script read the battle's report";

  Frames(20);
  Press(host::kXPadA);
  ASSERT_TRUE(Reach<SCENE_CStoryUI>());
  EXPECT_EQ(story->active, 0u) << "leaving the story closes it";
  EXPECT_EQ(story->commonFlags.data[100], 1) << "scenario 0 is recorded as cleared";
  // Back on the board, the battle's play counter notice is answered first; the scenario's
  // entry shows every checkpoint passed.
  EXPECT_STREQ(QuestionShown(), "GShop_GetMoneyAndExp");
  const uint32_t money = CSaveDataManager::GetInstance()->GetMoney();
  Press(host::kXPadStart);
  // The earnings panel takes decide once it has been up 41 frames, then settles.
  ASSERT_TRUE(RunUntil([] { return GetPlayCountSettleRequest().frameCounter >= PlayCountSettleRequest::kFirstDecideFrame; }));
  EXPECT_EQ(CSaveDataManager::GetInstance()->GetMoney(), money);
  Press(host::kXPadA);
  ASSERT_TRUE(RunUntil([] { return GetPlayCountSettleRequest().active == 0; }));
  EXPECT_GT(CSaveDataManager::GetInstance()->GetMoney(), money);
  EXPECT_EQ(CSaveDataManager::GetInstance()->IsPlayCounted(), 0);
  ASSERT_TRUE(RunUntil([&] { return MenuTakesKeys(board); }));
  EXPECT_EQ(board->rows[2].valueSlots[2].name.text, std::string("c_complete.hip"));
  EXPECT_EQ(board->rows[2].valueSlots[3].kind, 0) << "no longer new";

  // The load page lists the slot of the save point; deciding it resumes the story there.
  Press(host::kXPadRightShoulder);
  CStoryLoadMenu* load = GetStoryLoadMenu();
  ASSERT_TRUE(RunUntil([&] { return MenuTakesKeys(load); }));
  EXPECT_STREQ(load->rows[0].valueSlots[2].name.text, "S00_TITLE");
  EXPECT_STREQ(load->rows[0].valueSlots[0].name.text, "icon3_dv_color.hip");
  Press(host::kXPadA);
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CInitStoryMode>() || SceneRuns<SCENE_CAdv>(); }));
  EXPECT_EQ(story->scenario, 0);
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CAdv>() && MessageShown("S00_0004"); }));
  EXPECT_EQ(GAME_GetGameWork().GameMode, uint32_t(kModeStory));
  EXPECT_EQ(Log(), "");
}

// The board's first entry, the previous title's story: its scene of dialogue between both
// speakers, each line voiced and named, into its story battle of the sample fighters.
TEST_F(StorySampleRunTest, TheBoardsFirstEntryPlaysItsDialogueIntoItsBattle) {
  ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
  EXPECT_EQ(GetStoryMainMenu()->cursor, 0) << "the board opens on its first entry";
  Press(host::kXPadA);
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CAdv>() && MessageShown("S21_0000"); }));
  EXPECT_EQ(story->scenario, 21);
  ExpectPortraitShown("vs");
  ExpectPortraitShown("pk");
  for (const char* line : {"S21_0000", "S21_0001", "S21_0002", "S21_0003"}) {
    ASSERT_TRUE(RunUntil([&] { return MessageShown(line); })) << line;
    EXPECT_EQ(story->message.FindText((std::string("NAME_") + line).c_str()), story->message.nameText) << line;
    Frames(10);
    Press(host::kXPadA);
  }
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CVSInfo>(); }));
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  ASSERT_TRUE(RunUntil([&] { return manager->sequence.phase == BATTLE_CSequence::kFight; }));
  EXPECT_EQ(GAME_GetGameWork().BattleSlot[0].Fighter, 2);
  EXPECT_EQ(GAME_GetGameWork().BattleSlot[1].Fighter, 4);
  EXPECT_EQ(Log(), "");
}

// The teaching menu's first lesson, open on a fresh save: its scene of dialogue, then the
// clear, and the teaching menu again.
TEST_F(StorySampleRunTest, TheTeachingMenusFirstLessonPlaysItsDialogue) {
  ASSERT_NO_FATAL_FAILURE(OpenTheCategorySelect());
  Press(host::kXPadRight);
  Press(host::kXPadA);
  CKSVR_TipsMenu* lessons = GetKSVRTipsMenu();
  ASSERT_TRUE(RunUntil([&] { return MenuTakesKeys(lessons); }));
  Press(host::kXPadA);
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  for (const char* line : {"S32_0000", "S32_0001", "S32_0002"}) {
    ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CAdv>() && MessageShown(line); })) << line;
    Frames(10);
    Press(host::kXPadA);
  }
  EXPECT_EQ(story->scenario, 32);
  ASSERT_TRUE(Reach<SCENE_CStoryUI>());
  EXPECT_EQ(story->commonFlags.data[141], 1) << "the lesson is recorded as cleared";
  ASSERT_TRUE(RunUntil([&] { return MenuTakesKeys(lessons); }));
  EXPECT_EQ(Log(), "");
}

// Every entry the board and the teaching menu (the tips category's) offer on the sample's
// save has its scenario script in the sample (an offered entry without one would return
// to the board).
TEST_F(StorySampleRunTest, EveryEntryOfferedOnTheSamplesSaveHasItsScript) {
  ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  std::vector<int32_t> offered;
  for (uint32_t item = 0; item < CStoryMainMenu::kItems; ++item)
    if (!save->IsItemLocked(StoryMainMenuItemToScenario(item))) offered.push_back(StoryMainMenuItemToScenario(item));
  for (int32_t tip = 0; tip < CKSVR_TipsMenu::kItems; ++tip)
    if (save->IsEditionTipOpen(tip)) offered.push_back(32 + tip);
  ASSERT_GE(offered.size(), 2u);
  for (int32_t scenario : offered) {
    const char* pack = GetStoryScriptPack(scenario);
    ASSERT_NE(pack, nullptr) << scenario;
    EXPECT_TRUE(std::filesystem::exists(host::fs::Resolve(PathOf(std::string("data/story/script/") + pack))))
        << "scenario " << scenario << " is offered without " << pack;
  }
}

// A script pack the board asks for and cannot find: the file-error notice names it on the
// way back, the log names it once, and the board comes back with its entries as they were.
TEST_F(StorySampleRunTest, AMissingScriptIsNamedByTheFileErrorNoticeAndTheBoardComesBack) {
  const std::string pack = "data/story/script/storyscr_vesperline.pac";
  ASSERT_TRUE(std::filesystem::remove(PathOf(pack)));
  ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
  Press(host::kXPadA);
  MsgWindow* window = GetMessageWindow(0);
  ASSERT_TRUE(RunUntil([&] { return MsgWindow_IsOpen(window) != 0; }));
  EXPECT_STREQ(window->request.text.text, "NTER_FileOpenErr");
  EXPECT_EQ(window->request.fileName.text, pack);
  ASSERT_TRUE(RunUntil([&] { return window->frameCounter >= MsgWindow::kFirstInputFrame; }));
  Press(host::kXPadA);
  ASSERT_TRUE(Reach<SCENE_CStoryUI>());
  ASSERT_TRUE(RunUntil([] { return MenuTakesKeys(GetStoryMainMenu()); }));
  EXPECT_EQ(GetStoryMainMenu()->cursor, 0);
  EXPECT_EQ(Log(), pack + ": cannot be found; the story returns to its menus\n");
}

}  // namespace

// The lesson command set on the battle HUD and the mission runtime: the coach's window by
// language with its face, the waits for the player, the keyword and percent setters, the
// gauge codes, the recipe and its 50-step bound, flash icons and demo entries by name.
#include <cstring>
#include <string>

#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/hud/test/cockpit_fixture.h"
#include "game/modes/story/tutorial_script.h"
#include "game/modes/training_mode_info.h"
#include "tools/kit/event_script.h"
#include "tools/kit/pac.h"

namespace {

using Mission = GAME_CMissionModeInfo;

// Runs lesson scripts and checks their effect in two places: the mission runtime, a singleton
// reached through M(), and the HUD objects whose handles the event slot keeps. Start attaches a
// source and starts it, Run also steps it once, and StepPressing steps it with a button held for
// that one frame. The input comes from a pad that reads no device and stands in for the first menu
// pad while a test runs. The runtime, the menu pad, the language and the sample slots outlive a
// test, so the fixture resets or restores them.
class LessonPad : public GAME_KeyControler {
 public:
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}
};

class LessonCommands : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    // Made is asked by position in this list: 0 and 1 are the two coach windows and 3 is "Spark".
    LoadIdleEntries({"MessageObjectC", "MessageObjectD", "MessageFace", "Spark"});
    *M() = Mission();
    // The test pad is a member and is destroyed with the fixture, so the former pointer has to be
    // put back in TearDown.
    saved = VX_GetSystemManager()->menuKey[0];
    VX_GetSystemManager()->menuKey[0] = &pad;
    // Side 0 reads pad 0, which leads the waits of the lesson commands to the test pad.
    GAME_GetGameWork().PadOfSide[0] = 0;
    GAME_GetGameWork().CurrentSide = 0;
  }
  void TearDown() override {
    // The events stop while the pad and the HUD manager they work with are still in place.
    engine.StopAll();
    VX_GetSystemManager()->menuKey[0] = saved;
    CSaveDataManager::GetSaveData()->SetU32(kSaveLanguage, 0);
    for (uint32_t slot : {GAME_CTutorialScript::kPlayerSampleSlot, GAME_CTutorialScript::kCoachSampleSlot})
      GAME_GetFileSlotTable()->Free(slot);
    *M() = Mission();
    CockpitTest::TearDown();
  }
  static Mission* M() { return Mission::GetInstance(); }
  // Attaches the lesson script and starts its event "e" (kept for the test to poll).
  GAME_CEventSlot& Start(const std::string& source) {
    std::string error;
    EXPECT_TRUE(kit::CompileEventScript("EventHead \"e\"\n" + source, kit::EventSet::kLesson, &bytes, &error)) << error;
    EXPECT_EQ(engine.AttachScript(bytes.data(), bytes.size()), 1);
    return *engine.GetEvent(engine.StartEvent("e", 1));
  }
  // Runs the lines in one frame of the event engine.
  GAME_CEventSlot& Run(const std::string& source) {
    // The long wait keeps the event, and with it the window handles, alive after its lines have
    // run. Without it the event would run past the last line and be ended.
    GAME_CEventSlot& slot = Start(source + "Wait 1000\n");
    engine.StepAll();
    return slot;
  }
  // One event frame with `mask` pressed on the current side's menu pad.
  void StepPressing(uint32_t mask) {
    pad.pressedMask = mask;
    engine.StepAll();
    // Cleared at once, so a plain StepAll afterwards is a frame without a press.
    pad.pressedMask = 0;
  }
  GAME_CETCObjParam* Object(int32_t handle) { return manager->FindObjectByHandle(uint32_t(handle), 0); }
  static void FillSlot(uint32_t slot, const kit::Bytes& pack) {
    // Store sets the slot up for the size first, and only then is there a buffer to copy into. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(GAME_GetFileSlotTable()->Store(slot, uint32_t(pack.size())), 1);
    std::memcpy(GAME_GetFileSlotTable()->GetBuffer(slot), pack.data(), pack.size());
  }

  kit::Bytes bytes;
  GAME_CTutorialScript engine;
  LessonPad pad;
  GAME_KeyControler* saved = nullptr;
};

TEST_F(LessonCommands, TheCoachWindowByLanguageAt252WithNoFaceAndTheTitleBack) {
  // Languages 0, 2 and 3 get the first window entry; 1, 4 and 7 get the second.
  const struct {
    uint32_t language;
    uint32_t entry;  // 0 "MessageObjectC", 1 "MessageObjectD"
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 1}, {7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    CSaveDataManager::GetSaveData()->SetU32(kSaveLanguage, c.language);
    // "dummy" is the text id for showing nothing. The title starts hidden with another one kept,
    // so the command has to bring it back, while the old guide text has to go.
    M()->titleKept.Assign("TITLE_1");
    M()->titleShown.Assign("dummy");
    M()->guideText.Assign("OLD");
    GAME_CEventSlot& slot = Run("Btl_CreateMsgWindow\n");
    EXPECT_EQ(M()->messageState, 2u);
    EXPECT_STREQ(M()->titleShown.text, "TITLE_1") << "the last title comes back";
    EXPECT_STREQ(M()->guideText.text, "dummy");
    EXPECT_EQ(Made(c.entry).size(), 1u);
    GAME_CETCObjParam* w = Object(slot.specialObjects[0]);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->kind, hud::kTutorialWindow);
    EXPECT_EQ(w->position.y, 252.0f);
    EXPECT_EQ(w->renderLayer, 36u);
    // Row and column 0xFF mean no face is chosen yet; the two -1 below stand for no message and no
    // face object.
    EXPECT_EQ(hud::partRow(*w), 0xFF);
    EXPECT_EQ(hud::partColumn(*w), 0xFF);
    EXPECT_EQ(hud::elementParam(*w), -1);
    EXPECT_EQ(hud::elementParam3(*w), -1);
    EXPECT_EQ(hud::elementLatch(*w), 1u) << "done";
    engine.StopAll();
    // Without this the next language would still find this window in its Made count.
    manager->ReleaseAllObjects();
  }
}

TEST_F(LessonCommands, FacesShowAndGoAndClosingHidesTheWindowButKeepsTheTitle) {
  // The Wait splits the script in two: the first step opens the window with title and face, and
  // everything after the Wait runs together in a later frame.
  GAME_CEventSlot& slot = Start(
      "Btl_CreateMsgWindow\nBtl_TitleText 0 \"T_A\"\nBtl_SetMsgWindowFace 0 \"EX\" 3\nWait 3\n"
      "Btl_SetMsgWindowFace 0 \"zz\" 1\nBtl_DeleteMsgWindowFace\nBtl_DeleteMsgWindow\nWait 1000\n");
  engine.StepAll();
  GAME_CETCObjParam* w = Object(slot.specialObjects[0]);
  ASSERT_TRUE(w);
  // Set by hand so that the check at the end proves the command cleared it and the window was not
  // merely never visible.
  w->flags |= GAME_CETCObjParam::kVisible;
  EXPECT_EQ(hud::partRow(*w), 19);
  EXPECT_EQ(hud::partColumn(*w), 3);
  EXPECT_EQ(hud::elementInit(*w), 1u);
  EXPECT_EQ(M()->faceShown, 1u);
  // The script only picks row and column; the face object does not exist before the window has
  // been updated once.
  Frame();  // the window's update brings the face in
  GAME_CETCObjParam* face = Object(hud::elementParam3(*w));
  ASSERT_TRUE(face);
  EXPECT_EQ(face->kind, hud::kTutorialFace);
  face->flags |= GAME_CETCObjParam::kVisible;
  // Any value but 1 would do: closing the window sets 1, and the loop below stops on it. Five
  // frames are enough to get past the Wait 3.
  M()->messageState = 4;
  for (int frame = 0; frame < 5 && M()->messageState != 1; ++frame) engine.StepAll();
  EXPECT_EQ(M()->messageState, 1u);
  EXPECT_EQ(hud::partRow(*w), 0) << "an unknown code shows face 0";
  EXPECT_EQ(M()->faceShown, 0u);
  EXPECT_FALSE(face->flags & GAME_CETCObjParam::kVisible) << "the face is hidden";
  EXPECT_FALSE(w->flags & GAME_CETCObjParam::kVisible) << "the window is hidden";
  EXPECT_STREQ(M()->titleShown.text, "dummy");
  EXPECT_TRUE(M()->RestoreTitleText());
  EXPECT_STREQ(M()->titleShown.text, "T_A") << "the title was kept";
}

TEST_F(LessonCommands, WindowCommandsWithoutAWindowOnlySetTheRuntime) {
  // No window has been created, so the commands have no object to work on, yet the runtime state
  // still has to follow.
  Run("Btl_SetMsgWindowFace 1 \"EX\" 2\nBtl_DeleteMsgWindow\n");
  EXPECT_EQ(M()->faceShown, 1u);
  EXPECT_EQ(M()->messageState, 1u);
  // Neither a face nor an effect object exists here; deleting them must simply do nothing to the
  // HUD.
  Run("Btl_DeleteMsgWindowFace\nBtl_CPEffectDelete\n");
  EXPECT_EQ(M()->faceShown, 0u);
}

TEST_F(LessonCommands, TheMessageWaitLasts300FramesOrEndsOnAnAttackButton) {
  GAME_CEventSlot& slot = Start("Btl_CreateMsgWindow\nBtl_WaitMessage\nEventEnd\n");
  int frame = 0;
  while (!slot.ended && frame < 400) ++frame, engine.StepAll();
  // One frame to start the wait, 300 to count and one to go on, as in the arcade set.
  EXPECT_EQ(frame, 302) << "a finished window lets it go on in the frame the counter runs out";

  GAME_CEventSlot& typing = Start("Btl_CreateMsgWindow\nBtl_WaitMessage\nEventEnd\n");
  engine.StepAll();
  GAME_CETCObjParam* w = Object(typing.specialObjects[0]);
  ASSERT_TRUE(w);
  // No HUD frame runs in this test, so the latch is cleared by hand to make the window look
  // unfinished.
  hud::elementLatch(*w) = 0;  // still typing
  engine.StepAll();
  StepPressing(0x1);
  EXPECT_FALSE(typing.ended) << "a direction is no skip";
  // A press does one thing at a time: with the latch at 0 it only completes the text, and it takes
  // another press with the latch at 1 to leave the wait.
  StepPressing(0x2000);
  EXPECT_FALSE(typing.ended) << "the press completes the typing window first";
  EXPECT_EQ(hud::elementLatch(*w), 1u);
  // A frame without a press shows that completing the window did not end the wait by itself.
  engine.StepAll();
  EXPECT_FALSE(typing.ended) << "the counter still runs";
  StepPressing(0x8000);
  EXPECT_TRUE(typing.ended) << "a second press finds the window done and ends the wait";
}

TEST_F(LessonCommands, ButtonPushWaitShowsTheWholeTextFirstThenEnds) {
  // Asked for through the key setup and not written as a number, so the test presses whatever the
  // wait looks for.
  const uint32_t confirm = GAME_GetButtonMask(3, 0);
  GAME_CEventSlot& slot = Start("Btl_CreateMsgWindow\nBtl_RequstMessage 0 \"GUIDE\"\nBtl_ButtonPushWait\nEventEnd\n");
  // The first step creates the window, requests the text and enters the wait. Message state 2 is a
  // guide text still appearing, 4 is one shown whole.
  engine.StepAll();
  EXPECT_STREQ(M()->guideText.text, "GUIDE");
  EXPECT_EQ(M()->messageState, 2u);
  engine.StepAll();
  EXPECT_FALSE(slot.ended);
  StepPressing(confirm);
  EXPECT_EQ(M()->messageState, 4u) << "the first press shows the whole text";
  EXPECT_FALSE(slot.ended);
  GAME_CETCObjParam* w = Object(slot.specialObjects[0]);
  ASSERT_TRUE(w);
  // Puts the window back into typing by hand, so the next press has something to complete before
  // it may end the wait.
  hud::elementLatch(*w) = 0;
  StepPressing(confirm);
  // Completing the window also takes the state from 4 back to 2, so the wait asks for both presses
  // once more.
  EXPECT_EQ(M()->messageState, 2u);
  EXPECT_EQ(hud::elementLatch(*w), 1u) << "the second press only completes the window";
  StepPressing(confirm);
  EXPECT_EQ(M()->messageState, 4u) << "both presses are asked again";
  // State 4 and latch 1 now hold together, so this press is the one that releases the event; the
  // step after it lets the end command run.
  StepPressing(confirm);
  engine.StepAll();
  EXPECT_TRUE(slot.ended);
}

TEST_F(LessonCommands, EnemyStatusAddsKeywordsAndAnyOtherWordClearsAllFive) {
  // The keywords add up: STAND does not go away when CROUCH is set.
  Run("Btl_EnemyStatus 0 \"STAND\"\nBtl_EnemyStatus 0 \"CROUCH\"\nBtl_EnemyGuard 0 \"ON\"\n");
  EXPECT_EQ(M()->flags, Mission::kEnemyStand | Mission::kEnemyCrouch | Mission::kEnemyGuard);
  Run("Btl_EnemyStatus 0 \"JUMP\"\nBtl_EnemyStatus 0 \"CPU\"\nBtl_EnemyStatus 0 \"ACTION\"\n");
  // Run does not reset the runtime, so STAND and CROUCH from the first script are still in. The
  // five status bits make 0x8F, and the guard bit 0x10 brings the sum to 0x9F.
  EXPECT_EQ(M()->flags, 0x1u | 0x2 | 0x4 | 0x8 | 0x80 | 0x10);
  Run("Btl_EnemyStatus 0 \"NONE\"\n");
  EXPECT_EQ(M()->flags, Mission::kEnemyGuard) << "the guard flag is not the status command's";
  // In lower case it is just another unknown word: it sets nothing and clears the status bits, as
  // NONE does.
  Run("Btl_EnemyStatus 0 \"stand\"\n");
  EXPECT_EQ(M()->flags, Mission::kEnemyGuard) << "keywords are case-sensitive";
}

TEST_F(LessonCommands, OnOffAndKeywordCommandsSetAndClearTheirFlags) {
  // `bit` is what the word sets and `clears` what any other word takes away. Words that exclude
  // each other share one mask: ON and ALLON of the guard are 0x10 and 0x20, so both rows clear
  // 0x30.
  const struct {
    const char* command;
    const char* word;
    uint32_t bit;
    uint32_t clears;  // what another word clears
  } cases[] = {
      {"Btl_HpHeal", "ON", 0x400, 0x400},
      {"Btl_HeatHeal", "ON", 0x1000, 0x1000},
      {"Btl_BarstHeal", "ON", 0x800, 0x800},
      {"Btl_EnemyUkemi", "ON", 0x40, 0x40},
      {"Btl_SetCounter", "ON", 0x100, 0x100},
      {"Btl_PlaySamplePlay", "ON", 0x8000, 0x8000},
      {"Btl_SetAstralMission", "ON", 0x400000, 0x400000},
      {"Btl_EnemyGuard", "ON", 0x10, 0x30},
      {"Btl_EnemyGuard", "ALLON", 0x20, 0x30},
      {"Btl_SetLessonType", "MAINLAST", 0x100000, 0x180000},
      {"Btl_SetLessonType", "SUBLAST", 0x80000, 0x180000},
      {"Btl_SetCorner", "PLAYER", 0x20000, 0x60000},
      {"Btl_SetCorner", "COACH", 0x40000, 0x60000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.word);
    // One foreign bit is set beforehand and must still be there after the command.
    M()->flags = 0x1;
    Run(std::string(c.command) + " 0 \"" + c.word + "\"\n");
    EXPECT_EQ(M()->flags, 0x1u | c.bit);
    // Starting from all ones shows exactly which bits go: for the guard 0xFFFFFFFF becomes
    // 0xFFFFFFCF.
    M()->flags = 0xFFFFFFFFu;
    Run(std::string(c.command) + " 0 \"OFF\"\n");
    EXPECT_EQ(M()->flags, ~c.clears);
  }
  Run("Btl_GotoNextLesson\n");
  EXPECT_TRUE(M()->flags & Mission::kNextLessonRequest);
}

TEST_F(LessonCommands, PercentsAreClampedAndTakeTheLow16Bits) {
  // Health stays within 1 to 100 and heat within 0 to 100, after the value has been cut to 16
  // bits. 0x10000 + 40 becomes 40, and 0x10000 becomes 0, which health raises to 1.
  const struct {
    uint32_t value;
    uint16_t hp, heat;
  } cases[] = {{0, 1, 0}, {1, 1, 1}, {50, 50, 50}, {100, 100, 100}, {250, 100, 100}, {0x10000 + 40, 40, 40}, {0x10000, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Run("Btl_HpSet 0 " + std::to_string(c.value) + "\nBtl_HeatSet 0 " + std::to_string(c.value) + "\n");
    EXPECT_EQ(M()->hpPercent, c.hp);
    EXPECT_EQ(M()->heatPercent, c.heat);
  }
  Run("Btl_AllClearFigure 0 3\nBtl_SuccessTime 0 20\n");
  EXPECT_EQ(M()->stepsTarget, 3u);
  EXPECT_EQ(M()->requiredCount, 20u);
}

TEST_F(LessonCommands, SpecialGaugeCodesInTableOrder) {
  // The code picks the bits and the level says what to do with them. "MG" at 1 adds 0x40 to 0x1
  // and makes 0x41, at 0 it clears the 0x1. "TS" takes 1 for 0x4 and 2 for 0x8 and ignores 3.
  // "QR", "MI" and "TW" also store the level as the value. An unknown code wipes all the flags,
  // while a level of -1 leaves them alone.
  const struct {
    uint32_t before;
    int32_t level;
    const char* code;
    uint32_t flags;
    int32_t value;
  } cases[] = {
      {0x1, 1, "MG", 0x41, 0},   {0x1, 0, "MG", 0, 0},     {0, 1, "GB", 0x1, 0},      {0x40, 2, "GB", 0x40, 0},
      {0, 3, "QR", 0x2, 3},      {0x1, 0, "QR", 0x1, 0},   {0, 1, "TS", 0x4, 0},      {0, 2, "TS", 0x8, 0},
      {0x1, 3, "TS", 0x1, 0},    {0, 5, "MI", 0x10, 5},    {0, 2, "TW", 0x20, 2},     {0x7F, 1, "XX", 0, 0},
      {0x7F, -1, "TW", 0x7F, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.level));
    // Seeded for each row, because the commands change existing flags and do not start from zero.
    M()->gaugeFlags = c.before;
    M()->specialValue = 0;
    Run("Btl_SetSpecialGauge " + std::to_string(c.level) + " \"" + c.code + "\"\n");
    EXPECT_EQ(M()->gaugeFlags, c.flags);
    EXPECT_EQ(M()->specialValue, c.value);
  }
}

TEST_F(LessonCommands, ARecipeListsItsStepsInLineOrderAndARuleEndsIt) {
  Run("Btl_SuccessComboSet 0 \"NmlAtk5A\" \"CHA_01\"\nBtl_SuccessComboSet 4 \"JC\" \"CHA_02\"\n"
      "Btl_SuccessComboSet 24 \"NmlAtk5B\" \"CHA_THIRTY_ONE_CHARACTERS_LONG\"\n");
  // Setting a step also switches the combo rule on; the plain condition at the end of the test
  // switches it off again and stores its own name.
  EXPECT_TRUE(M()->flags & Mission::kComboRule);
  ASSERT_EQ(M()->conditionCount, 3u);
  EXPECT_STREQ(M()->conditions[0].name.text, "NmlAtk5A");
  EXPECT_STREQ(M()->conditions[1].name.text, "JC");
  EXPECT_STREQ(M()->conditions[1].textId.text, "CHA_02");
  // The id of the command text is not in the script; it is the text id with "_CMD" added.
  EXPECT_STREQ(M()->conditions[1].commandTextId.text, "CHA_02_CMD");
  EXPECT_EQ(M()->conditions[1].stepFlags, 4u);
  EXPECT_EQ(M()->conditions[2].stepFlags, 24u);
  // The text id has 30 characters and "_CMD" would make 34, so of the suffix only the underscore
  // fits.
  EXPECT_STREQ(M()->conditions[2].commandTextId.text, "CHA_THIRTY_ONE_CHARACTERS_LONG_") << "cut at 31";
  Run("Btl_SuccessCondition 0 \"airdash\"\n");
  EXPECT_FALSE(M()->flags & Mission::kComboRule);
  EXPECT_STREQ(M()->ruleName.text, "airdash");
}

TEST_F(LessonCommands, AFifty1stStepIsRefusedWithAReport) {
  std::string source;
  // Steps are numbered from 0, so the last one that fits is "Step49" and "Step50" is the one
  // refused.
  for (int i = 0; i < 51; ++i) source += "Btl_SuccessComboSet 0 \"Step" + std::to_string(i) + "\" \"T\"\n";
  const uint32_t before = VX_FatalReportCount();
  Run(source);
  EXPECT_EQ(M()->conditionCount, 50u);
  EXPECT_STREQ(M()->conditions[49].name.text, "Step49");
  EXPECT_EQ(VX_FatalReportCount(), before) << "a report, not a fatal error";
  // Asked directly, the full list answers false, which is how the command learns that the step did
  // not fit.
  EXPECT_FALSE(M()->AddCondition("more", "T", "T_CMD", 0));
}

TEST_F(LessonCommands, AFifthFlashIconDropsTheFirst) {
  Run("Btl_FlashIcon 0 \"Left\"\nBtl_FlashIcon 0 \"Up\"\nBtl_FlashIcon 0 \"Down\"\nBtl_FlashIcon 0 \"Right\"\n");
  EXPECT_STREQ(M()->flashIcons[3].name.text, "Right");
  // Lights "Up" while it is second. When "Left" drops out, "Up" moves to the front and has to
  // bring the flag along.
  M()->flashIcons[1].lit = 1;
  Run("Btl_FlashIcon 0 \"CMDA\"\n");
  const char* expected[] = {"Up", "Down", "Right", "CMDA"};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_STREQ(M()->flashIcons[i].name.text, expected[i]) << i;
  EXPECT_EQ(M()->flashIcons[0].lit, 1u) << "an icon moves with its lit flag";
  M()->Reset();
  EXPECT_STREQ(M()->flashIcons[0].name.text, "");
}

TEST_F(LessonCommands, SamplesAreEntriesOfSlots117And118FoundByName) {
  // The first byte differs from entry to entry, so reading it tells which one was found.
  const kit::Bytes player = kit::WritePac({{"a_pl", {0x16, 0, 0, 0, 0, 0, 0, 0}}, {"b_pl", {5, 0, 0, 0, 0, 0, 0, 0}}});
  const kit::Bytes coach = kit::WritePac({{"a_co", {0x26, 0, 0, 0, 0, 0, 0, 0}}});
  FillSlot(GAME_CTutorialScript::kPlayerSampleSlot, player);
  FillSlot(GAME_CTutorialScript::kCoachSampleSlot, coach);
  Run("Btl_SetPlayerSample 0 \"b_pl\"\nBtl_SetCoachSample 0 \"a_co\"\n");
  ASSERT_TRUE(M()->playerDemo.data && M()->coachDemo.data);
  EXPECT_EQ(M()->playerDemo.data[0], 5);
  EXPECT_EQ(M()->playerDemo.size, 8u);
  EXPECT_EQ(M()->coachDemo.data[0], 0x26);
  // A copy of the pointer and size, kept to show that later failed lookups leave the demo as it
  // was.
  const Mission::Demo kept = M()->playerDemo;
  // Both names exist, but in the other pack: each command searches its own slot only.
  Run("Btl_SetPlayerSample 0 \"a_co\"\nBtl_SetCoachSample 0 \"a_pl\"\n");
  EXPECT_EQ(M()->playerDemo.data, kept.data) << "a name the pack lacks changes nothing";
  // Compared as an address and not read, since the slot is freed on the next line.
  const uint8_t* coachBefore = M()->coachDemo.data;
  GAME_GetFileSlotTable()->Free(GAME_CTutorialScript::kCoachSampleSlot);
  Run("Btl_SetCoachSample 0 \"a_co\"\n");
  EXPECT_EQ(M()->coachDemo.data, coachBefore) << "an empty slot has no entries";
  kit::Bytes broken = player;
  // The cut pack is the one that held "a_pl" when whole, so the lookup fails because of the damage
  // and not because of the name.
  broken.resize(40);
  FillSlot(GAME_CTutorialScript::kPlayerSampleSlot, broken);
  Run("Btl_SetPlayerSample 0 \"a_pl\"\n");
  EXPECT_EQ(M()->playerDemo.data, kept.data) << "a pack cut short is refused whole";
}

TEST_F(LessonCommands, TextsAndTheEffectObject) {
  // Everything up to the Wait runs in the first step; hiding the title and removing the effect
  // follow together after it.
  GAME_CEventSlot& slot =
      Start("Btl_SuccessText 0 \"SUCCESS_1\"\nBtl_TitleText 0 \"TITLE_2\"\nBtl_RequstMessage 0 \"GUIDE_3\"\n"
            "Btl_CPEffectPlay 0 \"Spark\"\nBtl_CPEffectPlay 0 \"Nothing\"\nWait 3\nBtl_TitleText 0 \"dummy\"\n"
            "Btl_CPEffectDelete\nWait 1000\n");
  engine.StepAll();
  EXPECT_STREQ(M()->successText.text, "SUCCESS_1");
  EXPECT_STREQ(M()->titleShown.text, "TITLE_2");
  EXPECT_STREQ(M()->guideText.text, "GUIDE_3");
  EXPECT_EQ(M()->typedCount, 0.0f);
  // Handle 3 belongs to the effect. The second play command names an entry that was not loaded and
  // must not overwrite the handle of the first.
  GAME_CETCObjParam* effect = Object(slot.specialObjects[3]);
  ASSERT_TRUE(effect) << "an entry that makes nothing leaves the handle";
  EXPECT_EQ(Made(3).size(), 1u);
  // Made visible by hand, so that the cleared flag at the end can only come from the delete
  // command.
  effect->flags |= GAME_CETCObjParam::kVisible;
  // Stops when the title changes. The delete command stands directly after it with no wait
  // between, so the effect is hidden in the same frame.
  for (int frame = 0; frame < 5 && std::strcmp(M()->titleShown.text, "dummy") != 0; ++frame) engine.StepAll();
  EXPECT_STREQ(M()->titleShown.text, "dummy");
  EXPECT_STREQ(M()->titleKept.text, "TITLE_2") << "\"dummy\" hides the title but keeps it";
  EXPECT_FALSE(effect->flags & GAME_CETCObjParam::kVisible);
}

}  // namespace

/*
 * Checks the answers the game work area gives about sides, pads, round times, voice folders,
 * opponents, play time and input words. The tests set fields of the shared work area and live
 * save, then ask a function for its result, often once for each mode, because the mode decides
 * which field counts. The fixture restores much of that state before each test, but it does not
 * set the shared clock's time back, so a test that moves it backwards has to make up for that
 * itself.
 */
#include <cstring>

#include "game/framework/test/game_state_fixture.h"
#include "game/modes/training_mode_info.h"

using GameWorkTest = GameStateTest;

TEST_F(GameWorkTest, ConstructedRecordsHoldTheirDefaults) {
  const GAME_CPlayerRecord& p = work.PlayerRecord[0];
  EXPECT_EQ(p.Fighter, -1);
  EXPECT_EQ(p.StageCount, 14);
  EXPECT_EQ(p.StageEvent, -1);
  EXPECT_EQ(p.HealthCarry, 1000);
  EXPECT_EQ(p.PickedFighter, -1);
  EXPECT_STREQ(p.Name, "   ");
  for (int32_t o : p.Opponent) EXPECT_EQ(o, -1);
  EXPECT_EQ(work.ArcadeStageCount, 11);
  EXPECT_EQ(work.Display.ResolutionWidth[1], 1280u);
  EXPECT_EQ(work.Display.AspectRatioFixed, 1u);
  EXPECT_EQ(work.Cabinet.Volume[0], 75u);
  EXPECT_EQ(work.GameSettings[5], 99u);
  EXPECT_EQ(work.PadOfSide[1], 1);
  int logs = 0;
  // The ten nodes are already linked at construction, and the walk relies on the last one's null
  // next.
  for (VX_ListNode* n = work.LogA.list.head; n; n = n->next) ++logs;
  EXPECT_EQ(logs, 10);
}

TEST_F(GameWorkTest, HumanSideAnswersForEachPairing) {
  EXPECT_EQ(work.GetHumanSide(), -1);
  work.SetPlayerHuman(1);
  EXPECT_EQ(work.GetHumanSide(), 1);
  work.SetPlayerHuman(0);
  // 2 means that both sides are human; it is not a side number.
  EXPECT_EQ(work.GetHumanSide(), 2);
  EXPECT_NE(work.ModeTimeMark, 0);
}

TEST_F(GameWorkTest, ControllingPadFollowsTheMode) {
  // Pad 3 differs from side 0's pad 0 on purpose: the title demo answers by ControllingPad, the
  // other modes listed by the human side's own pad.
  work.ControllingPad = 3;
  work.SetPlayerHuman(0);
  struct Case {
    uint32_t mode;
    int pad;
    int expected;
  } cases[] = {
      {kModeArcade, 0, 1}, {kModeArcade, 1, 0}, {kModeVersus, 0, 1}, {kModeVersus, 3, 0},
      {kModeTitleDemo, 0, 0}, {kModeTitleDemo, 3, 1}, {kModeTraining, 0, 1}, {kModeTraining, 1, 0},
  };
  for (const Case& c : cases) {
    work.GameMode = c.mode;
    EXPECT_EQ(work.IsControllingPad(c.pad), c.expected) << "mode " << c.mode << " pad " << c.pad;
  }
  GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  training->dummyMode = GAME_CTrainingModeInfo::kPadControlledDummy;
  training->controller = 1;
  work.GameMode = kModeTraining;
  // Pad 1 was refused in training above; it counts now because it drives the dummy.
  EXPECT_EQ(work.IsControllingPad(1), 1);
  // The training info is a shared instance, so a dummy mode left set would reach later tests.
  training->dummyMode = 0;
}

TEST_F(GameWorkTest, SideEligibilityNeedsTheControllingHumanOutsideExcludedModes) {
  work.SetPlayerHuman(0);
  work.GameMode = kModeArcade;
  EXPECT_EQ(work.IsSideEligible(0, 1, 1), 1);
  EXPECT_EQ(work.IsSideEligible(1, 1, 1), 0);  // not human, not the controlling pad
  work.GameMode = kModeStory;
  // In story the second argument decides: side 0 is refused with 1 and passes with 0, while arcade
  // took it with 1.
  EXPECT_EQ(work.IsSideEligible(0, 1, 0), 0);
  EXPECT_EQ(work.IsSideEligible(0, 0, 0), 1);
  // These modes refuse even the human side 0 with both arguments 0, the call that story lets
  // through.
  for (uint32_t mode : {kModeTutorial, kModeChallenge, kModeAbyss, kModeReplay}) {
    work.GameMode = mode;
    EXPECT_EQ(work.IsSideEligible(0, 0, 0), 0) << mode;
  }
  work.GameMode = kModeTraining;
  // In training it is the third argument that refuses.
  EXPECT_EQ(work.IsSideEligible(0, 0, 1), 0);
  EXPECT_EQ(work.IsSideEligible(0, 0, 0), 1);
  work.GameMode = kModeNetwork;
  EXPECT_EQ(work.IsSideEligible(0, 0, 0), 1);
  // A network side can be eligible without counting as a local human.
  EXPECT_EQ(work.IsSideHumanLocal(0), 0);
}

TEST_F(GameWorkTest, RoundTimesAndRoundsComeFromTheSaveOptions) {
  const int expected[6] = {30, 45, 60, 75, 99, 0};
  for (uint32_t option = 0; option < 6; ++option) {
    save->Live().SetU32(kSaveRoundTime, option);
    // The versus option stays at 0 while the other runs through its values, so a constant 30 shows
    // that the two are read separately.
    save->Live().SetU32(kSaveVersusRoundTime, 0);
    work.GameMode = kModeArcade;
    EXPECT_EQ(GAME_GetVersusRoundTime(), expected[option]);
    work.GameMode = kModeVersus;
    EXPECT_EQ(GAME_GetVersusRoundTime(), 30);
  }
  // A value far past the table, which would be -1 if taken as signed, must answer 0 and not index
  // it.
  save->Live().SetU32(kSaveRoundTime, 0xFFFFFFFF);
  work.GameMode = kModeArcade;
  EXPECT_EQ(GAME_GetVersusRoundTime(), 0);
  EXPECT_EQ(GAME_GetArcadeRounds(), 2);
  EXPECT_EQ(GAME_GetVersusRounds(), 2);
}

TEST_F(GameWorkTest, LanguageAndVoiceFolderReadTheSave) {
  save->Live().SetU32(kSaveLanguage, 9);
  // 9 is no known language and falls back to "jpn".
  EXPECT_STREQ(GAME_GetLanguageCodeCurrent(), "jpn");
  save->Live().SetU32(kSaveLanguage, 7);
  EXPECT_STREQ(GAME_GetLanguageCodeCurrent(), "spa");
  EXPECT_STREQ(GAME_GetVoiceFolder(0), "sound/voice_eng/");
  work.GameMode = kModeReplay;
  EXPECT_STREQ(GAME_GetVoiceFolder(0), "sound/voice/");
}

TEST_F(GameWorkTest, OpponentCopyAvoidsTheMirrorColourAndOutOfTableStages) {
  GAME_CPlayerRecord& p = work.PlayerRecord[0];
  p.Fighter = 4;
  p.Stage = 2;
  // Stage indexes Opponent, so stage 2 meets fighter 4, the player's own; the copy then takes
  // colour 1 to tell the two apart.
  p.Opponent[2] = 4;
  work.CopySelectionToOpponent(0);
  EXPECT_EQ(work.BattleSlot[1].Fighter, 4);
  EXPECT_EQ(work.BattleSlot[1].Colour, 1);
  p.Stage = 5000;  // an endless run counts far past the table
  work.CopySelectionToOpponent(0);
  // The slot is cleared to -1 and does not keep the 4 from the copy before.
  EXPECT_EQ(work.BattleSlot[1].Fighter, -1);
}

TEST_F(GameWorkTest, PlayTimeAddsElapsedSecondsOnly) {
  work.StartPlayTime();
  TestClock().now += 90;
  work.UpdatePlayTime();
  EXPECT_EQ(work.PlayRecord.TotalTime, 90u);
  TestClock().now -= 1000;  // the clock was set back
  work.UpdatePlayTime();
  EXPECT_EQ(work.PlayRecord.TotalTime, 90u);
  // Makes up for the step back, since the clock outlives this test.
  TestClock().now += 1000;
}

TEST_F(GameWorkTest, InputWordsAndKeyMasksConvertBothWays) {
  // Directions are laid out as on a number pad, so 1 is down and back. Bit 4 is down; back is bit
  // 8 for facing 0 and bit 2 for facing 1.
  EXPECT_EQ(GAME_BuildDirectionMask(0, 1, 0), 8u | 4u);
  EXPECT_EQ(GAME_BuildDirectionMask(0, 1, 1), 2u | 4u);
  EXPECT_EQ(GAME_BuildDirectionMask(0, 5, 0), 0u);
  // 5 is neutral and 12 is no direction at all; both give an empty mask.
  EXPECT_EQ(GAME_BuildDirectionMask(0, 12, 0), 0u);
  for (int facing = 0; facing < 2; ++facing)
    for (uint32_t word = 1; word <= 9; ++word)
      for (uint32_t buttons : {0x00u, 0x10u, 0x1F0u}) {
        // Digits sit in the low four bits and buttons above them. Digit 5 without buttons gives
        // mask 0 and must still come back as 5.
        uint32_t mask = GAME_BuildDirectionMask(1, word | buttons, facing);
        EXPECT_EQ(GAME_BuildDirectionFromMask(1, mask, facing), word | buttons) << word << " " << buttons;
      }
}

TEST_F(GameWorkTest, InputWordsCarryShortcutsAndFavourBackAndDown) {
  // The default record's shortcuts: entry 5 (A+B) bit 17, entry 6 (B+C) bit 22, entry 8
  // (A+B+C+D) bit 21.
  const struct {
    uint32_t mask;
    int facing;
    // A shortcut alone yields neutral 5 plus its buttons: A+B is 0x10 + 0x20 + 5 = 0x35. Of
    // opposite directions held together, down beats up and back beats forward. Up, down and bit 2
    // therefore give 3 for facing 0, where bit 2 is forward, and 1 for facing 1, where it is back.
    uint32_t word;
  } kCases[] = {
      {1u << 17, 0, 0x35},          {1u << 22, 0, 0x65},         {1u << 21, 1, 0xF5},
      {1u | 4u | 2u | 8u, 0, 1},    {1u | 4u | 2u | 8u, 1, 1},   {1u | 2u | 8u, 0, 7},
      {1u | 4u | 2u, 0, 3},         {1u | 4u | 2u, 1, 1},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(GAME_BuildDirectionFromMask(0, c.mask, c.facing), c.word) << std::hex << c.mask << " " << c.facing;
}

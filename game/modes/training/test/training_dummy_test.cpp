// The dummy's state machine stepped frame by frame with scripted pads: recording into a
// slot up to its end, playback lengths and mirroring, random play, the attack pattern, the
// joining pad, the menu standing still, the per-call draws, and saves holding bad slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/modes/training/test/training_test_fixture.h"
#include "game/modes/training/training_info.h"

namespace {

using T = GAME_CTrainingModeInfo;
using training_test::Save;
using training_test::Training;

// Writes the stored value by name. Tests that need the side effects of a change go through
// ChangeSettingValue or UpdateEnemySetting instead.
void Setting(const char* name, int32_t v) { Training()->SetSettingByName(name, v); }
// The slots lie one after another, 1,200 words of four bytes each. Slot 3 entry 0 is word 3600,
// directly behind slot 2 entry 1199 at word 3599, so an overrun of one slot shows up in the next.
uint32_t Entry(int32_t slot, int32_t e) { return Save().GetU32(T::kSlotEntries + 4 * uint32_t(1200 * slot + e)); }

// Adds to the training fixture a battle pad to record from, a fighter for the dummy's side and a
// seeded generator. The menu pads carry the command keys and the battle pad carries the directions
// that get recorded, so the two can be driven apart.
class TrainingDummyTest : public training_test::TrainingFixture {
 protected:
  void SetUp() override {
    TrainingFixture::SetUp();
    GAME_GetGameWork().BattleSlot[1].Fighter = 4;
    // The dummy's fighter on side 1, facing left unless a test turns it.
    BATTLE_CObjectManager* objects = BATTLE_CObjectManager::GetInstance();
    // The object manager outlives the test while dummyFighter belongs to it. TearDown puts the old
    // pointer back before the fixture frees the fighter.
    savedFighter = objects->fighter[1];
    objects->fighter[1] = dummyFighter.get();
    DummyFaces(1);
    VX_SystemManager* system = VX_GetSystemManager();
    savedBattle = system->battleKey[0];
    // Recording takes its directions from this pad, not from the menu pads that Frame drives.
    system->battleKey[0] = &battle;
    // The generators are shared by the whole program, so they are created only if there are fewer
    // than two. The dummy draws from generator 1, and a fixed seed makes each run the same.
    if (VX_Random::Count() < 2) VX_Random::CreateGenerators(2);
    VX_Random::GetTable()[1].Seed(57);
  }
  void TearDown() override {
    VX_GetSystemManager()->battleKey[0] = savedBattle;
    BATTLE_CObjectManager::GetInstance()->fighter[1] = savedFighter;
    TrainingFixture::TearDown();
  }
  // The facing the dummy's fighter reads its input with (0 right, 1 left).
  void DummyFaces(uint32_t facing) { dummyFighter->inputSide = facing; }
  // One training frame with these keys pressed on the player's pad (and start on pad 1).
  void Frame(uint32_t keys = 0, bool start1 = false) {
    menu[0].pressedMask = keys;
    menu[1].pressedMask = start1 ? GAME_GetButtonMask(5, 1) : 0;
    // Steps the dummy alone, without the menu's update, so keys meant for the menu have no effect
    // here.
    Training()->UpdateDummyRecording();
    menu[0].pressedMask = menu[1].pressedMask = 0;
  }
  static uint32_t Record() { return GAME_GetButtonMask(32, 0); }
  static uint32_t Play() { return GAME_GetButtonMask(33, 0); }
  // A slot as a save file may hold it.
  static void PutSlot(int32_t slot, int32_t length, int32_t facing, uint32_t word) {
    // The words go straight into the save without a range check, which lets tests store lengths
    // such as -1 or 5000. All 1,200 entries get the same word whatever the length says.
    Save().SetU32(T::kSlotLengths + 4 * uint32_t(slot), uint32_t(length));
    Save().SetU32(T::kSlotFacings + 4 * uint32_t(slot), uint32_t(facing));
    Save().SetU32(T::kSlotFighters + 4 * uint32_t(slot), 2);
    for (int32_t e = 0; e < 1200; ++e) Save().SetU32(T::kSlotEntries + 4 * uint32_t(1200 * slot + e), word);
  }

  training_test::Pad battle;
  GAME_KeyControler* savedBattle = nullptr;
  std::unique_ptr<OBJ_CCharBase> dummyFighter = std::make_unique<OBJ_CCharBase>();
  OBJ_CCharBase* savedFighter = nullptr;
};

TEST_F(TrainingDummyTest, TheRecordAndPlayKeysAreBound) {
  // An unbound key has mask 0, and Frame(0) presses nothing. The other tests would then fail for a
  // reason that is hard to see, so the bindings are checked on their own.
  ASSERT_NE(Record(), 0u);
  ASSERT_NE(Play(), 0u);
  ASSERT_NE(GAME_GetButtonMask(5, 1), 0u);
}

TEST_F(TrainingDummyTest, RecordingFillsTheSlotTo1200FramesAndStandsBy) {
  Setting("TRI_ActiveSlot", 2);
  // The first press goes from idle to stand-by and the second starts the recording. The starting
  // frame sets the length to 0 but stores no entry yet.
  Frame(Record());
  EXPECT_EQ(Training()->dummyMode, T::kDummyStandBy);
  EXPECT_EQ(T::SlotLength(2), -1) << "stand-by records nothing yet";
  Frame(Record());
  ASSERT_EQ(Training()->dummyMode, T::kDummyRecording);
  EXPECT_EQ(T::SlotLength(2), 0);
  EXPECT_EQ(T::SlotFighter(2), 4) << "the other side's fighter";
  EXPECT_EQ(T::SlotFacing(2), 1) << "the facing of the dummy's fighter";
  battle.Hold(kMaskRight);
  // One entry is stored per frame, so 1,199 frames fill entries 0 to 1198. Turning the pad to the
  // left afterwards marks entry 1199 as the one stored by the final frame.
  for (int32_t f = 1; f <= 1199; ++f) Frame();
  EXPECT_EQ(Training()->dummyMode, T::kDummyRecording);
  EXPECT_EQ(T::SlotLength(2), 1199);
  battle.Hold(kMaskLeft);
  Frame();
  EXPECT_EQ(T::SlotLength(2), 1200);
  EXPECT_EQ(Training()->dummyMode, T::kDummyStandBy) << "ends in the frame that stores the 1,200th entry";
  // Directions are stored as on a numeric keypad: 4 left, 6 right, 8 up, 2 down, 5 neutral.
  EXPECT_EQ(Entry(2, 0), 6u) << "right on the pad is stored as 6";
  EXPECT_EQ(Entry(2, 1199), 4u);
  EXPECT_EQ(Entry(3, 0), 0u) << "no 1,201st entry";
  // Left is still held in this frame, so a recording that went on would write 4 into the first
  // word of slot 3.
  Frame();
  EXPECT_EQ(T::SlotLength(2), 1200);
  EXPECT_EQ(Entry(3, 0), 0u);
}

TEST_F(TrainingDummyTest, StoppingARecordingStoresNothingInThatFrame) {
  Frame(Record());
  Frame(Record());
  battle.Hold(kMaskDown);
  Frame();
  Frame();
  // Down is still held while the play key stops the recording. If that frame were stored, the
  // length would be 3 and entry 2 would hold 2.
  Frame(Play());
  EXPECT_EQ(Training()->dummyMode, T::kDummyIdle);
  EXPECT_EQ(GetTrainingSettingByName("TRI_Enemy"), 0);
  EXPECT_EQ(T::SlotLength(0), 2);
  EXPECT_EQ(Entry(0, 2), 0u);
}

TEST_F(TrainingDummyTest, ShortSlotsEndPlaybackOnTheFirstFrameAfterItStarts) {
  // Playback ends once the new position reaches the length minus 1. With length 2 the first step
  // gives position 1 and ends it; with length 3 position 1 still plays and position 2 ends it.
  // Lengths of -1, 0 and 1 start as well and end at the first step.
  for (int32_t length : {-1, 0, 1, 2}) {
    PutSlot(0, length, 1, 6);
    Frame(Play());
    ASSERT_EQ(Training()->dummyMode, T::kDummyPlayback) << length;
    EXPECT_EQ(Training()->playbackPosition, 0);
    Frame();
    EXPECT_EQ(Training()->dummyMode, T::kDummyIdle) << length;
    EXPECT_EQ(Training()->playbackPosition, -1) << length;
  }
  PutSlot(0, 3, 1, 6);
  Frame(Play());
  Frame();
  EXPECT_EQ(Training()->dummyMode, T::kDummyPlayback) << "a slot of 3 plays entry 1 too";
  Frame();
  EXPECT_EQ(Training()->dummyMode, T::kDummyIdle);
}

// The training step runs before the battle takes its inputs: a playback started from idle
// gives entry 0 in its first frame, a restart during playback advances at once to entry 1.
TEST_F(TrainingDummyTest, PlaybackInjectsEntryZeroFirstAndARestartEntryOne) {
  // The slot's facing equals the dummy's, so nothing is mirrored and the masks can be compared
  // with the words directly. The neutral fill makes an entry read from beyond the first three
  // stand out.
  PutSlot(0, 10, 1, 5);
  const uint32_t words[3] = {6, 4, 8};  // entries 0, 1 and 2: right, left, up
  for (int32_t e = 0; e < 3; ++e) Save().SetU32(T::kSlotEntries + 4 * uint32_t(e), words[e]);
  const auto injected = [] {
    uint32_t mask = 0;
    EXPECT_EQ(Training()->GetDummyInput(1, &mask), 1);
    return mask;
  };
  Frame(Play());
  EXPECT_EQ(Training()->playbackFacing, 1) << "taken from the dummy's fighter";
  EXPECT_EQ(injected(), kMaskRight);
  Frame();
  EXPECT_EQ(injected(), kMaskLeft);
  Frame();
  EXPECT_EQ(injected(), kMaskUp);
  // The key arrives while playback is running, so the position goes back to 0 and the same frame's
  // step moves it to 1.
  Frame(Play());
  EXPECT_EQ(Training()->playbackPosition, 1);
  EXPECT_EQ(injected(), kMaskLeft);
}

TEST_F(TrainingDummyTest, PlaybackMirrorsASlotRecordedFacingTheOtherWay) {
  // A slot written facing one way and played while the dummy's fighter faces the other:
  // left and right swap, up and down stay.
  struct Case {
    uint32_t word;
    int32_t slotFacing;
    uint32_t dummyFacing;
    uint32_t mask;
  };
  // Only a difference between the two facings swaps the sides: 9 is up and right, and recorded
  // facing 0 but played facing 1 it becomes up and left. With both facings 0 or both 1 the word
  // passes unchanged.
  for (const Case& c : {Case{6, 1, 1, kMaskRight}, Case{6, 0, 1, kMaskLeft}, Case{4, 0, 1, kMaskRight},
                        Case{9, 0, 1, kMaskUp | kMaskLeft}, Case{2, 0, 1, kMaskDown}, Case{8, 0, 1, kMaskUp},
                        Case{6, 0, 0, kMaskRight}, Case{6, 1, 0, kMaskLeft}}) {
    PutSlot(0, 10, c.slotFacing, c.word);
    // Turned before the play key, because the facing is read from the fighter when playback
    // starts.
    DummyFaces(c.dummyFacing);
    Frame(Play());
    uint32_t mask = 0;
    ASSERT_EQ(Training()->GetDummyInput(1, &mask), 1);
    EXPECT_EQ(mask, c.mask) << c.word << " " << c.slotFacing << " " << c.dummyFacing;
    EXPECT_EQ(Training()->GetDummyInput(0, &mask), 0) << "only the dummy's pad";
    Frame(Record());
  }
}

TEST_F(TrainingDummyTest, RandomPlayWithNoEligibleSlotPlaysNothing) {
  Setting("TRI_RandomPlay", 1);
  // The two rounds rule the slots out for different reasons: first they hold 50 frames but their
  // settings exclude them, then they are allowed but have length -1 or 0.
  for (bool excluded : {true, false}) {
    for (int32_t k = 0; k < 4; ++k) {
      PutSlot(k, excluded ? 50 : (k % 2 ? 0 : -1), 0, 6);
      // The setting names count from 1 while the slots count from 0, so slot 0 belongs to
      // TRI_RandomSlot1.
      Setting((std::string("TRI_RandomSlot") + char('1' + k)).c_str(), excluded ? 1 : 0);
    }
    // A copy of the generator keeps the cursor from before the press, so even a single draw would
    // show as a difference.
    const VX_MTRandom before = VX_Random::GetTable()[1];
    Frame(Play());
    EXPECT_EQ(Training()->randomSlot, -1);
    // 77 is a marker: when there is no input to give, the caller's mask must stay untouched.
    uint32_t mask = 77;
    EXPECT_EQ(Training()->GetDummyInput(1, &mask), 0);
    EXPECT_EQ(mask, 77u);
    EXPECT_EQ(VX_Random::GetTable()[1].Cursor(), before.Cursor()) << "no draw without a candidate";
    Frame();
    EXPECT_EQ(Training()->dummyMode, T::kDummyIdle) << excluded;
  }
}

TEST_F(TrainingDummyTest, RandomPlayDrawsAmongEligibleSlotsFromGenerator1) {
  Setting("TRI_RandomPlay", 1);
  PutSlot(0, 50, 0, 6);
  PutSlot(1, 50, 0, 6);
  PutSlot(2, 0, 0, 6);
  PutSlot(3, 50, 0, 6);
  Setting("TRI_RandomSlot1", 1);  // slot 0 takes no part; slot 2 is empty
  for (int i = 0; i < 6; ++i) {
    // The copy is advanced in place of the real generator and predicts its next draw. The lowest
    // bit is dropped before the modulo: a raw draw of 6 becomes 3, and 3 % 2 = 1 picks slot 3.
    VX_MTRandom expected = VX_Random::GetTable()[1];
    const int32_t candidates[2] = {1, 3};
    // From the second round on the press comes during a running playback, and each restart draws a
    // slot again.
    Frame(Play());
    EXPECT_EQ(Training()->randomSlot, candidates[(expected.Next32() >> 1) % 2]);
  }
}

TEST_F(TrainingDummyTest, AttackPressesTheThirdButtonEveryFourthFrame) {
  Setting("TRI_Enemy", 3);
  // Setting stores the value alone; this call turns the stored 3 into the attack mode.
  Training()->UpdateEnemySetting();
  ASSERT_EQ(Training()->dummyMode, T::kDummyAttack);
  const uint32_t third = GAME_BuildDirectionMask(1, 0x40, 0);
  // With a zero mask the pressed and the released frames would look alike and the loop would prove
  // nothing.
  ASSERT_NE(third, 0u);
  for (uint32_t counter = 0; counter < 10; ++counter) {
    uint32_t mask = 99;
    // The input is read before the frame is stepped, so the first reading belongs to counter 0.
    // Presses fall on counters 0, 4 and 8.
    ASSERT_EQ(Training()->GetDummyInput(1, &mask), 1);
    EXPECT_EQ(mask, counter % 4 == 0 ? third : 0u) << counter;
    Frame();
  }
}

TEST_F(TrainingDummyTest, NothingMovesWhileTheMenuIsOpen) {
  // Two presses start the recording and one more frame stores one entry, so the length must still
  // be 1 after the frames with the menu open.
  Frame(Record());
  Frame(Record());
  Frame();
  PutSlot(1, 100, 0, 6);
  Training()->flags |= T::kMenuOpen;
  EXPECT_EQ(Training()->IsActive(), 1);
  Frame(Record());
  Frame();
  EXPECT_EQ(Training()->dummyMode, T::kDummyRecording);
  EXPECT_EQ(T::SlotLength(0), 1);
  Training()->flags = 0;
  // With the menu closed again this press stops the recording; the next play key starts slot 1.
  Frame(Play());
  Setting("TRI_ActiveSlot", 1);  // playback of slot 1 from here on
  Frame(Play());
  Frame();
  const int32_t position = Training()->playbackPosition;
  Training()->flags |= T::kMenuOpen;
  Frame();
  // A play key that got through would restart the playback and a plain step would advance it. The
  // position staying put rules out both.
  Frame(Play());
  EXPECT_EQ(Training()->playbackPosition, position);
  GAME_GetGameWork().GameMode = kModeVersus;
  EXPECT_EQ(Training()->IsActive(), 0) << "outside training the flag halts nothing";
}

TEST_F(TrainingDummyTest, GuardTypeFourDrawsAgainOnEveryCall) {
  Setting("TRI_GuardType", 4);
  for (int i = 0; i < 8; ++i) {
    // The copy is taken anew in each round because each call uses up a draw. A raw value of 13
    // gives 6 after the shift, and 6 % 4 = 2.
    VX_MTRandom expected = VX_Random::GetTable()[1];
    Training()->UpdateGuardType(1);
    EXPECT_EQ(Training()->guardType[1], int32_t((expected.Next32() >> 1) % 4));
  }
  // Any fixed type is copied to the side named in the call, here side 0, without a draw being
  // needed for the result.
  Setting("TRI_GuardType", 2);
  Training()->UpdateGuardType(0);
  EXPECT_EQ(Training()->guardType[0], 2);
}

TEST_F(TrainingDummyTest, ThrowRejectFollowsItsSetting) {
  for (int32_t setting = 0; setting <= 4; ++setting)
    for (uint32_t condition : {0u, 1u}) {
      Setting("TRI_ThrowReject", setting);
      VX_MTRandom expected = VX_Random::GetTable()[1];
      Training()->UpdateThrowReject(condition);
      // Setting 1 rejects, 2 follows the condition passed in, 3 uses one random bit, and 0 and 4
      // do not reject. The copy draws in case 3 alone, since the other branches are not evaluated.
      const int32_t want = setting == 1   ? 1
                           : setting == 2 ? int32_t(condition)
                           : setting == 3 ? int32_t((expected.Next32() >> 1) & 1)
                                          : 0;
      EXPECT_EQ(Training()->throwReject, want) << setting << " " << condition;
    }
}

TEST_F(TrainingDummyTest, SlotSettingsStopOnlyRecordingOrPlayback) {
  T* t = Training();
  TrainingSettingRow* slot = t->FindSetting("TRI_ActiveSlot");
  // Going through ChangeSettingValue runs the side effects of the change. While the dummy is idle
  // there is nothing to stop, so just the value changes.
  t->ChangeSettingValue(slot, 2);
  EXPECT_EQ(t->dummyMode, T::kDummyIdle);
  EXPECT_EQ(GetTrainingSettingByName("TRI_ActiveSlot"), 2);
  Frame(Record());
  t->ChangeSettingValue(slot, 1);
  EXPECT_EQ(t->dummyMode, T::kDummyStandBy) << "stand-by goes on";
  Frame(Record());
  // The same change during a recording stops it and sets the record position back to -1, so later
  // frames cannot write into the newly chosen slot.
  t->ChangeSettingValue(slot, 0);
  EXPECT_EQ(t->dummyMode, T::kDummyIdle);
  EXPECT_EQ(t->recordPosition, -1);
  t->ChangeSettingValue(t->FindSetting("TRI_Enemy"), 2);
  EXPECT_EQ(t->dummyMode, T::kDummyComputer);
  EXPECT_EQ(GetTrainingSettingByName("TRI_Enemy"), 2);
  t->ChangeSettingValue(t->FindSetting("TRI_Enemy"), 1);
  EXPECT_EQ(t->dummyMode, T::kDummyWaitingForPad);
}

TEST_F(TrainingDummyTest, ASecondPadJoinsWithStartAndLeavesWithStart) {
  // Side 1 starts with pad 3, so finding 1 there afterwards proves that joining assigned the pad.
  GAME_GetGameWork().PadOfSide[1] = 3;
  Frame(0, true);
  EXPECT_EQ(Training()->dummyMode, T::kPadControlledDummy);
  EXPECT_EQ(Training()->controller, 1);
  EXPECT_EQ(GAME_GetGameWork().PadOfSide[1], 1);
  EXPECT_EQ(GetTrainingSettingByName("TRI_Enemy"), 1);
  EXPECT_EQ(Training()->IsPosingSide(1), 0);
  EXPECT_EQ(GAME_GetGameWork().IsControllingPad(1), 1);
  // A frame without keys must keep the joined state: it takes a second press of start to leave,
  // not the release of the first.
  Frame();
  EXPECT_EQ(Training()->dummyMode, T::kPadControlledDummy);
  Frame(0, true);
  EXPECT_EQ(Training()->dummyMode, T::kDummyIdle);
  EXPECT_EQ(Training()->controller, -1);
}

TEST_F(TrainingDummyTest, QueriesAnswerByModeAndSide) {
  T* t = Training();
  // Posing is answered one higher than the setting, so a stored 2 reads as 3 and 0 is left to mean
  // no posing.
  Setting("TRI_Posing", 2);
  struct Case {
    int32_t mode;
    int dummySide0, dummySide1, posing1, recordingOrPlaying, active1;
  };
  // In modes 1 and 2 side 0 counts as the dummy's and side 1 does not, the reverse of mode 0. In
  // modes 3, 6 and 7 neither side does, and posing is off.
  for (const Case& c : {Case{0, 0, 1, 3, 0, 0}, Case{1, 1, 0, 3, 1, 1}, Case{2, 1, 0, 3, 1, 1}, Case{3, 0, 0, 0, 0, 1},
                        Case{6, 0, 0, 0, 0, 0}, Case{7, 0, 0, 0, 0, 0}}) {
    t->dummyMode = c.mode;
    EXPECT_EQ(t->IsDummySide(0), c.dummySide0) << c.mode;
    EXPECT_EQ(t->IsDummySide(1), c.dummySide1) << c.mode;
    EXPECT_EQ(t->GetPosing(1), c.posing1) << c.mode;
    EXPECT_EQ(t->GetPosing(0), 0) << c.mode;
    EXPECT_EQ(t->IsDummyRecordingOrPlaying(), c.recordingOrPlaying) << c.mode;
    EXPECT_EQ(t->IsDummyActive(1), c.active1) << c.mode;
  }
  // Mode 0 gave side 1 as a posing dummy above; the same mode outside training must answer 0 to
  // both.
  GAME_GetGameWork().GameMode = kModeVersus;
  t->dummyMode = 0;
  EXPECT_EQ(t->IsDummySide(1), 0);
  EXPECT_EQ(t->GetPosing(1), 0);
}

// A save whose slot words are out of range plays within the slots and keeps its recordings.
TEST_F(TrainingDummyTest, ASaveHoldingBadSlotsPlaysNothingWrongAndKeepsItsRecordings) {
  // The offset 12 used below is 4 * 3, the word of slot 3 in each of the per-slot tables.
  PutSlot(3, 5000, 1, 6);  // recorded facing as the dummy faces: played unmirrored
  Save().SetU32(T::kSlotFighters + 12, 99);
  Setting("TRI_ActiveSlot", 7);
  Frame(Play());
  uint32_t mask = 0;
  ASSERT_EQ(Training()->GetDummyInput(1, &mask), 1);
  EXPECT_EQ(mask, kMaskRight) << "slot 7 reads as slot 3";
  int frames = 0;
  // The limit stands at the stored length, so a playback that trusted the 5,000 would show in the
  // frame count.
  while (Training()->dummyMode == T::kDummyPlayback && frames < 5000) {
    Frame();
    ++frames;
  }
  // Playback starts at position 0 and ends on reaching 1,200 - 1, which takes 1,199 steps.
  EXPECT_EQ(frames, 1199) << "a length past 1,200 plays 1,200 entries at most";
  // The random slot is limited in the same way as the chosen one: 9 reads as slot 3.
  Training()->randomSlot = 9;
  Setting("TRI_RandomPlay", 1);
  EXPECT_EQ(Training()->PlaybackSlot(), 3);
  // The limits apply when a word is read and are not written back, so the save keeps its 5,000.
  EXPECT_EQ(Save().GetI32(T::kSlotLengths + 12), 5000) << "kept as stored";
  EXPECT_EQ(Entry(3, 1199), 6u);
}

}  // namespace

// The character select's elements against a controller set by hand: what each shows for
// the slots' states, fighters and colours, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "game/ui/char_select_controller.h"
#include "game/ui/char_select_font.h"
#include "game/ui/char_select_kinds.h"
#include "game/ui/test/char_select_element_fixture.h"

namespace {

using C = CharSelectController;
using O = GAME_CETCObjParam;

using CharSelectKindsTest = CharSelectElementTest;

// Checks single elements of the character select against a hand-set controller, then the countdown
// font and the preview image names by themselves. An element test fills c_, runs its element for a
// number of frames, reads the result and often changes c_ to run the same element on. Because the
// harness raises the age after the update, a run of n frames from new ends on frame n - 1. The
// last two tests need neither controller nor manager.
TEST_F(CharSelectKindsTest, APointerFollowsItsSlotAndShowsOnlyWhileChosenAfterItsFirst46Frames) {
  O pointer = Element(charsel::kPointer, 1);
  c_.pointer[1] = {120.0f, -40.0f};
  Run(pointer, 46);
  EXPECT_TRUE(Hidden(pointer)) << "frame 45";
  Run(pointer, 1);
  EXPECT_FALSE(Hidden(pointer)) << "frame 46";
  EXPECT_EQ(pointer.position.x, 120.0f);
  EXPECT_EQ(pointer.position.y, -40.0f);
  // Both fields are written by hand, as no controller logic runs here to keep the slot's state and
  // its choosing flag in step.
  c_.slotState[1] = C::kSlotConfirmed;
  c_.choosing[1] = 0;
  Run(pointer, 1);
  EXPECT_TRUE(Hidden(pointer)) << "a confirmed slot";
}

// Where the current large portrait comes to rest, by the slots the computer plays.
TEST_F(CharSelectKindsTest, LargePortraitsRestByTheComputersSlotsAndTheFighter) {
  struct Case {
    // With one computer slot the human side rests 95 towards the other side: 95 for side 0, -95
    // for side 1. The computer's own portrait rests 640 or more outwards. Some fighters have
    // offsets of their own on side 1, such as 90 for fighter 7, which becomes 710 when the
    // computer plays that side.
    uint32_t cpuSlot;  // 2: none
    uint32_t side;
    int32_t fighter;
    float offsetX;
  } cases[] = {
      {2, 0, 3, 0.0f},     {2, 1, 7, 90.0f},     {2, 1, 14, 10.0f},  {2, 1, 19, 40.0f},
      {1, 0, 3, 95.0f},    {1, 1, 3, 670.0f},    {1, 1, 7, 710.0f},  {0, 1, 16, -95.0f},
      {0, 0, 16, -640.0f}, {1, 1, 19, 640.0f},
  };
  for (const Case& k : cases) {
    // Sets the fixture up anew for each row, so the computer slot and shown fighter of the row
    // before do not carry over; the TearDown at the end of the loop pairs with it.
    SetUp();
    if (k.cpuSlot < 2) c_.slotState[k.cpuSlot] = C::kSlotCpu;
    c_.shownFighter[k.side][0] = k.fighter;
    O portrait = Element(charsel::kLargePortrait, k.side, 0);
    // Long enough for slide and fade to end. The offset is compared exactly, so the slide must
    // land on its target and not merely come near it.
    Run(portrait, 200);
    EXPECT_EQ(portrait.offset.x, k.offsetX) << "cpu slot " << k.cpuSlot << ", side " << k.side << ", fighter " << k.fighter;
    EXPECT_EQ(portrait.images.textureNo[0], uint32_t(k.fighter));
    EXPECT_FLOAT_EQ(portrait.alpha, 1.0f);
    TearDown();
  }
}

// A portrait that stops being current slides 50 pixels back and fades out; the hidden
// choice shows no portrait and no name.
TEST_F(CharSelectKindsTest, ALeavingPortraitFadesAndAHiddenChoiceShowsNothing) {
  // The two elements are the side's two portraits, told apart by userInt[0]; shownIndex says which
  // of them is current.
  O current = Element(charsel::kLargePortrait, 0, 0), other = Element(charsel::kLargePortrait, 0, 1);
  c_.shownFighter[0][1] = 5;
  Run(current, 3);
  Run(other, 3);
  // Swaps the roles after both have run a few frames, so the first leaves from a portrait already
  // on its way in.
  c_.shownIndex[0] = 1;
  Run(current, 40);
  Run(other, 40);
  EXPECT_EQ(current.offset.x, -50.0f);
  EXPECT_EQ(current.alpha, 0.0f);
  EXPECT_EQ(other.offset.x, 0.0f);
  EXPECT_EQ(other.images.textureNo[0], 5u);
  // Index 1 is the current one by now, so hiding its fighter has to hide both the portrait and the
  // name, which follows the shown fighter.
  c_.shownFighter[0][1] = C::kHidden;
  O name = Element(charsel::kFighterName, 0);
  Run(other, 1);
  Run(name, 1);
  EXPECT_TRUE(Hidden(other));
  EXPECT_TRUE(Hidden(name));
}

// The name is recognised by the texture list it is drawn from, so each image is looked up by file
// name and compared with the element's list.
TEST_F(CharSelectKindsTest, TheNameImageIsTheShownFightersAndTheAlternateVersionsItsOwn) {
  kit::UiScript script;
  script.entries = {{"MainAct", {}}};
  Load(script, {}, {{"cmn_nm_a_im.hip", Image(8, 8)}, {"cmn_nm_a_q1.hip", Image(16, 8)}});
  auto listOf = [&](const char* name) {
    uint32_t list = O::kNoList, texture = 0, paletteNo = 0;
    int32_t palette = 0;
    manager->GetTextureInfo(name, &list, &texture, &palette, &paletteNo);
    return list;
  };
  O name = Element(charsel::kFighterName, 1);
  c_.shownFighter[1][0] = 3;
  Run(name, 1);
  EXPECT_EQ(name.images.textureList[0], listOf("cmn_nm_a_im.hip"));
  // A shown value of its own stands for the alternate version, so the name changes without any
  // look at the slot's alternate flag being set here.
  c_.shownFighter[1][0] = C::kAlternateShown;
  Run(name, 1);
  EXPECT_EQ(name.images.textureList[0], listOf("cmn_nm_a_q1.hip"));
  // A failed lookup returns kNoList, and two failures would make both checks above pass on equal
  // values. Different lists rule that out.
  EXPECT_NE(listOf("cmn_nm_a_im.hip"), listOf("cmn_nm_a_q1.hip"));
  EXPECT_FALSE(Hidden(name));
}

TEST_F(CharSelectKindsTest, TheColourCursorStandsOnTheColoursRow) {
  O cursor = Element(charsel::kColourCursor, 1);
  // The colours stand in two columns of twelve rows, 17 pixels apart: 11 gives 187, 12 starts
  // again at 0 and 23 gives 187.
  for (uint32_t colour : {0u, 11u, 12u, 23u}) {
    c_.colour[1] = colour;
    Run(cursor, 1);
    EXPECT_EQ(cursor.offset.y, float(colour % 12 * 17)) << colour;
  }
}

// The preview shows once both slots are decided and the stage windows are on, half grey
// once the stage is decided; the list marks follow the list focus.
TEST_F(CharSelectKindsTest, ThePreviewAndTheListMarksFollowTheStageChoice) {
  O preview = Element(charsel::kStagePreview, 0), stageMark = Element(charsel::kListFocusMark, 0, 0),
    musicMark = Element(charsel::kListFocusMark, 0, 1);
  c_.stageList[0] = C::kRandomEntry;
  c_.musicList[0] = 14;
  // One entry in each list is enough for the preview to have a stage and a music to show.
  c_.stageCount = c_.musicCount = 1;
  Run(preview, 1);
  EXPECT_TRUE(Hidden(preview));
  // Three things are set together: both slots decided, the stage windows on and the stage choice
  // running. The focus of 1 then picks the music list's mark.
  c_.slotState[0] = c_.slotState[1] = C::kSlotConfirmed;
  c_.flags |= C::kStageWindows;
  c_.stagePhase = C::kStageRunning;
  c_.listFocus = 1;
  Run(preview, 1);
  Run(stageMark, 1);
  Run(musicMark, 1);
  EXPECT_FALSE(Hidden(preview));
  EXPECT_EQ(preview.colourFrom, 0xFFFFFFFFu);
  EXPECT_EQ(preview.quadCount, 3u);
  EXPECT_TRUE(Hidden(stageMark));
  EXPECT_FALSE(Hidden(musicMark));
  // The focus is still on the music list, so it is the decided phase alone that hides its mark.
  c_.stagePhase = C::kStageDecided;
  Run(preview, 1);
  Run(musicMark, 1);
  EXPECT_EQ(preview.colourFrom, 0xFF7F7F7Fu);
  EXPECT_TRUE(Hidden(musicMark));
}

// The countdown shows its two digits only while it runs, in the font of shared value 0,
// and moves up by 180 once the stage is being chosen with both slots decided.
TEST_F(CharSelectKindsTest, TheCountdownShowsTwoDigitsWhileItRunsAndMovesUpForTheStage) {
  O countdown = Element(charsel::kCountdown, 0);
  // A time is set but the countdown flag is not, so the text must depend on the flag and not on
  // the seconds.
  c_.seconds = 99;
  Run(countdown, 1);
  EXPECT_EQ(countdown.textSlotCount, 0u) << "no countdown (game mode 15)";
  c_.flags |= C::kCountdown;
  // Single digits get a leading zero, and 0 still shows as 00. The same element is reused, so a
  // slot count of 1 also shows that the text is replaced and not added.
  for (const auto& [seconds, text] : {std::pair<uint32_t, std::string>{60, "60"}, {59, "59"}, {5, "05"}, {0, "00"}}) {
    c_.seconds = seconds;
    Run(countdown, 1);
    ASSERT_EQ(countdown.textSlotCount, 1u);
    EXPECT_EQ(std::string(countdown.textSlots[0].text), text);
    EXPECT_EQ(countdown.textSlots[0].fontSelector, 0u);
    EXPECT_EQ(countdown.textSlots[0].flags, 0x00010101u);
    EXPECT_EQ(countdown.textSlots[0].priority, 10.0f);
    EXPECT_EQ(countdown.offset.y, 0.0f);
  }
  c_.flags |= C::kStageWindows;
  c_.slotState[0] = C::kSlotConfirmed;
  Run(countdown, 1);
  EXPECT_EQ(countdown.offset.y, 0.0f) << "slot 1 still being chosen";
  // A computer slot counts as decided just as a confirmed one does, so the countdown moves now;
  // its priority drops from 10 to -10 as well.
  c_.slotState[1] = C::kSlotCpu;
  Run(countdown, 1);
  EXPECT_EQ(countdown.offset.y, -180.0f);
  EXPECT_EQ(countdown.textSlots[0].priority, -10.0f);
}

// The digits are laid out from 1 to 9 with 0 last: '5' is four places after '1' and takes cell 4,
// '0' takes cell 9. The other characters tried take cell 10.
TEST(CharSelectCountdownFont, DigitsTakeTheirCellsAndEveryGlyphAWholeCell) {
  const KS_CFont_CharSel_CntDown font;
  const std::pair<char, uint32_t> cells[] = {{'1', 0}, {'5', 4}, {'9', 8}, {'0', 9}, {'a', 10}, {' ', 10}};
  for (const auto& [character, cell] : cells) EXPECT_EQ(font.CharToCell(uint32_t(character)), cell) << character;
  EXPECT_EQ(font.GetAdvance('7'), 64);
  EXPECT_EQ(font.GetBearing('7'), 0);
  // The factory makes the countdown font for the value 0 and returns null for 1. The font it makes
  // belongs to the caller, which is why it is deleted here.
  KS_CFontFactory_CharSelect countdown(0), other(1);
  VX_CFontBase* made = countdown.Create();
  EXPECT_NE(dynamic_cast<KS_CFont_CharSel_CntDown*>(made), nullptr);
  delete made;
  EXPECT_EQ(other.Create(), nullptr);
}

// Stage 99 gives the same daylight image as 13 and 32, so an unlisted stage still has a picture.
// Music 32 and -1 likewise fall back to the image of entry 512.
TEST(CharSelectPreviewNames, StageAndMusicEntriesNameTheirImages) {
  const std::pair<int32_t, std::string> stages[] = {{256, "bg_random.hip"},       {512, "bg_auto.hip"},
                                                    {13, "bg_main_daylight.hip"}, {32, "bg_main_daylight.hip"},
                                                    {99, "bg_main_daylight.hip"}, {3, "bg_town.hip"},
                                                    {15, "bg_church_2.hip"},      {33, "bg20_backstg.hip"}};
  for (const auto& [stage, name] : stages) EXPECT_EQ(charsel::StageImageName(stage), name) << stage;
  // The image number is not the entry plus a constant: 14 gives 16, but 47 gives 52 and 84 gives
  // 97.
  const std::pair<int32_t, std::string> music[] = {{14, "bgm_016.hip"}, {31, "bgm_033.hip"}, {47, "bgm_052.hip"},
                                                   {84, "bgm_097.hip"}, {256, "bgm_901.hip"}, {512, "bgm_900.hip"},
                                                   {32, "bgm_900.hip"}, {-1, "bgm_900.hip"}};
  for (const auto& [entry, name] : music) {
    // The music name is written into the caller's buffer, which must hold its 11 characters and
    // the terminator.
    char image[32];
    charsel::MusicImageName(entry, image);
    EXPECT_EQ(image, name) << entry;
  }
}

}  // namespace

// The score, the tally lines and the abyss figures.
#include <string>

#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/hud/test/cockpit_fixture.h"
#include "game/modes/abyss_mode.h"

namespace {

// The tests write bonuses into player 0's score record or figures into the abyss state, give the
// element the kind to test and compare the texts it produces after Update. The score shows one
// running figure, a tally line picks its bonus by the element's part index, and the abyss figures
// depend on the game mode. The score record, game mode and language are shared by the whole
// program, so SetUp keeps a copy of the score and TearDown puts it back and clears the rest.
class CockpitScore : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    Load({{{"Element", {Ui("Wait", {1000})}}}, {}});
    element = Create("Element");
    saved = GAME_GetGameWork().PlayerRecord[0].Score;
  }
  void TearDown() override {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PlayerRecord[0].Score = saved;
    work.PlayerRecord[0].State = 0;
    work.GameMode = 0;
    SetLanguage(0);
    CockpitTest::TearDown();
  }
  static void SetLanguage(uint32_t language) { CSaveDataManager::GetSaveData()->SetU32(kSaveLanguage, language); }
  // Reads only the slots in use, so text left in a slot by an earlier update is not reported.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < element->textSlotCount; ++i) out.push_back(element->textSlots[i].text);
    return out;
  }
  // Returns a reference, so assigning to it changes the record that the HUD reads.
  static CScoreBonus& Score() { return GAME_GetGameWork().PlayerRecord[0].Score; }

  CScoreBonus saved;
};

TEST_F(CockpitScore, TheScoreShowsAHumanPlayersTotalInFourteenDigits) {
  GAME_CGameWork& work = GAME_GetGameWork();
  element->kind = hud::kScore;
  Score() = CScoreBonus();
  Score().total = 1234500;
  // The figure is the sum of both fields: 1234500 + 67 = 1234567, with seven zeros in front to
  // make fourteen digits.
  Score().battleBonus = 67;
  struct Case {
    uint32_t mode;
    bool human;
    const char* text;
  } const cases[] = {
      {0, true, "00000001234567"}, {1, true, "00000001234567"}, {0, false, "00000000000000"},
      {3, true, "00000000000000"}, {15, true, "00000000000000"},
  };
  for (const Case& c : cases) {
    work.GameMode = c.mode;
    work.PlayerRecord[0].State = c.human ? 1 : 0;
    // Cleared before each update, so a count of 1 shows that this update added the label.
    element->textSlotCount = 0;
    Update();
    EXPECT_STREQ(element->text, c.text) << c.mode << " " << c.human;
    EXPECT_EQ(element->textSlotCount, c.mode == 15 ? 0u : 1u) << "no label in abyss mode";
  }
  // The last case ran in mode 15, which adds no label, so slot 0 has to be filled again before it
  // is read.
  work.GameMode = 0;
  Update();
  EXPECT_EQ(element->textSlots[0].fontSelector, 2u);
  EXPECT_EQ(element->textSlots[0].flags, 0x101u);
  EXPECT_EQ(element->mirror, 1u);
}

TEST_F(CockpitScore, TallyLinesListTheBonusesEarnedAndTheTotal) {
  element->kind = hud::kTallyLine;
  Score() = CScoreBonus();
  Score().timeBonus = 500;
  Score().roundBonus = 2000;
  struct Case {
    uint8_t line;
    std::vector<std::string> texts;
  } const cases[] = {
      {0, {"TimeBonus ", std::string(15, ' ') + "500"}}, {1, {"PerfectBonus ", std::string(13, ' ') + "2,000"}},
      {2, {}}, {5, {}}, {200, {}}, {6, {"Total ", std::string(13, ' ') + "2,500"}},
  };
  for (const Case& c : cases) {
    hud::partIndex(*element) = c.line;
    Update();
    EXPECT_EQ(Texts(), c.texts) << int(c.line);
  }
  EXPECT_EQ(element->textSlots[0].flags, 0x102u);
  EXPECT_EQ(element->textSlots[1].flags, 0x100u);
  EXPECT_EQ(element->textSlots[0].offset.x, 0.0f);

  struct Language {
    uint32_t language;
    const char* total;
    float x;
    float scale;
    int32_t bilinear;
  } const languages[] = {
      {4, "TOTAL ", 110, 1.0f, -1}, {6, "GESAMT ", 110, 1.0f, -1}, {7, "TOTAL ", 150, 0.95f, 1}, {1, "Total ", 0, 1.0f, -1}};
  // Language 1 comes last on purpose of order: after language 7 it shows that the shift, the scale
  // and the shader return to their plain values. A shifted label also carries the flag 0x10000.
  for (const Language& l : languages) {
    SetLanguage(l.language);
    Update();
    ASSERT_EQ(element->textSlotCount, 2u);
    EXPECT_STREQ(element->textSlots[0].text, l.total);
    EXPECT_EQ(element->textSlots[0].offset.x, l.x) << l.language;
    EXPECT_EQ(element->textSlots[1].offset.x, l.x) << l.language;
    EXPECT_EQ(element->textSlots[0].scale.x, l.scale);
    EXPECT_EQ(element->textSlots[0].shader, l.bilinear);
    EXPECT_EQ(element->textSlots[0].flags, l.x ? 0x10102u : 0x102u);
  }
  SetLanguage(7);
  hud::partIndex(*element) = 1;
  Update();
  // The doubled backslash is a single character in the text, directly followed by N.
  EXPECT_STREQ(element->textSlots[0].text, "BONIFICACI\\N \"PERFECTO\" ");
}

TEST_F(CockpitScore, AmountsAreBlankPaddedWithThousandsSeparators) {
  element->kind = hud::kTallyLine;
  hud::partIndex(*element) = 6;
  struct Case {
    uint64_t amount;
    std::string text;
  } const cases[] = {{1234567, std::string(9, ' ') + "1,234,567"},
                     {1000, std::string(13, ' ') + "1,000"},
                     {999, std::string(15, ' ') + "999"},
                     {0, std::string(17, ' ') + "0"},
                     {99999999999999ull, "99,999,999,999,999"}};
  // The field is 18 characters wide, exactly fourteen digits and four commas, so the largest
  // amount leaves no blank. 999 and 1000 lie on either side of the first comma. Unlike an empty
  // bonus line, the total shows a zero.
  for (const Case& c : cases) {
    // Starting from an empty record makes the total equal to the one bonus set here.
    Score() = CScoreBonus();
    Score().matchBonus = c.amount;
    Update();
    ASSERT_EQ(element->textSlotCount, 2u);
    EXPECT_EQ(element->textSlots[1].text, c.text) << c.amount;
  }
}

TEST_F(CockpitScore, AbyssFiguresShowOnlyInAbyssMode) {
  AbyssState* abyss = GetAbyssState();
  abyss->depth = 123456;
  abyss->money = 42;
  element->kind = hud::kAbyssDepth;
  Update();
  EXPECT_EQ(element->text[0], 0) << "nothing outside abyss mode";
  GAME_GetGameWork().GameMode = kModeAbyss;
  Update();
  // The depth has five places, so 123456 is held at 99999 and not cut to some of its digits.
  EXPECT_STREQ(element->text, "DEPTH 99999");
  ASSERT_EQ(element->textSlotCount, 1u);
  // This compares pointers, not characters: the slot must refer to the element's own text buffer,
  // so later changes of the text reach the label.
  EXPECT_EQ(element->textSlots[0].text, element->text);
  abyss->depth = 7;
  Update();
  // The depth is padded with blanks to five places, while the reward below is padded with zeros to
  // six.
  EXPECT_STREQ(element->text, "DEPTH     7");
  element->kind = hud::kAbyssReward;
  Update();
  EXPECT_STREQ(element->text, "REWARD 000042");
  abyss->StartRun(0);
}

}  // namespace

// The ending's command set: which label each text child shows and how, the staff line's
// second line and its bounds, a missing label, and the opcodes it answers.
#include <string>
#include <vector>

#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/scene_resources.h"
#include "game/ui/ending_scene.h"
#include "game/ui/test/match_screen_fixture.h"
#include "tools/kit/match_screen_packs.h"

namespace {

class EndingSetTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    GAME_GetGameWork().SceneId = SCENE_CEnding::kSceneNumber;
    savedLanguage_ = CSaveDataManager::GetSaveData()->GetU32(kSaveLanguage);
    GAME_SceneTextTable::Get().Create(GAME_SceneTextTable::kCapacity);
    // Four tables, each of its own texts and label order, so a text read from the wrong
    // one shows. The second staff pack's labels differ from the first's: its line is
    // found by the first pack's label index.
    packs_ = {kit::WriteSampleTextPack({{"SHORT", u"ARCADE SHORT"}, {"ARC_DV", u"ARCADE DV"}}),
              kit::WriteSampleTextPack(
                  {{"ARC_DV", u"STAFF0 DV"}, {"LONG", std::u16string(600, u'L')}, {"SHORT", u"STAFF0 SHORT"}}),
              kit::WriteSampleTextPack(
                  {{"ONE", u"STAFF1 ONE"}, {"TWO", std::u16string(600, u'M')}, {"THREE", u"STAFF1 THREE"}}),
              kit::WriteSampleTextPack({{"LONG", u"STAFF2 LONG"}, {"SHORT", u"STAFF2 SHORT"}})};
    uint32_t text[4] = {};
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(CreateSceneText(packs_[i].data(), uint32_t(packs_[i].size()), &text[i]), 1);
    EndingState& s = manager->endingState;
    s.arcadeText = text[0];
    s.staffText0 = text[1];
    s.staffText1 = text[2];
    s.staffText2 = text[3];
    kit::UiScript script;
    script.names = {"ARC_DV", "LONG", "SHORT", "MISSING"};
    script.entries = {{"Main",
                       {Ui("EdChildEndingText", {1, 0}), Ui("EdChildStaffText", {1, 1, 100, 200}),
                        Ui("EdChildStaffTextCentred", {1, 2, 300, 400}), Ui("EdChildStaffTextB", {1, 2, 5, 6}),
                        Ui("EdChildEndingText", {1, 3}), Ui("Wait", {100})}},
                      {"Child", {Ui("Wait", {100})}}};
    Load(script);
  }
  void TearDown() override {
    SetLanguage(savedLanguage_);
    GAME_SceneTextTable::Get().Empty();
    MatchScreenTest::TearDown();
  }
  static void SetLanguage(uint32_t language) { CSaveDataManager::GetSaveData()->SetU32(kSaveLanguage, language); }
  // The children of the main object after two frames, in creation order.
  std::vector<GAME_CETCObjParam*> Children() {
    GAME_CETCObjParam* main = Create("Main");
    Frame();
    Frame();
    std::vector<GAME_CETCObjParam*> children;
    for (GAME_CETCObjParam* r = GAME_CETCManager::Next(main); r; r = GAME_CETCManager::Next(r)) children.push_back(r);
    return children;
  }
  static std::u16string Units(const char* text) { return reinterpret_cast<const char16_t*>(text); }

  std::vector<kit::Bytes> packs_;
  uint32_t savedLanguage_ = 0;
};

TEST_F(EndingSetTest, EachKindShowsItsLabelFromItsOwnTableAndTheStaffLinesStayWithinTheirHalves) {
  SetLanguage(0);
  const std::vector<GAME_CETCObjParam*> c = Children();
  ASSERT_EQ(c.size(), 5u);
  // The ending text: its label (index 1) and text from the ending's table.
  EXPECT_EQ(c[0]->kind, Ending_CBase::kEndingText);
  EXPECT_EQ(c[0]->userInt[0], 1u);
  ASSERT_EQ(c[0]->textSlotCount, 1u);
  EXPECT_EQ(Units(c[0]->textSlots[0].text), u"ARCADE DV");
  EXPECT_EQ(c[0]->textSlots[0].flags, 0x20101u);
  // A left staff line of label LONG (index 1 of staff table 0): its first line, from staff
  // table 0, stops at 127 units; the second, entry 1 of staff table 1 from unit 128, at 383.
  EXPECT_EQ(c[1]->kind, Ending_CBase::kStaffText);
  EXPECT_EQ(c[1]->userInt[0], 1u);
  EXPECT_EQ(c[1]->userInt[1], 1u);
  EXPECT_EQ(c[1]->position.x, 100.0f);
  EXPECT_EQ(c[1]->position.y, 200.0f);
  ASSERT_EQ(c[1]->textSlotCount, 2u);
  EXPECT_EQ(c[1]->textSlots[0].flags, 0x20100u);
  EXPECT_EQ(Units(c[1]->textSlots[0].text), std::u16string(127, u'L'));
  EXPECT_EQ(c[1]->textSlots[1].text, c[1]->text + 2 * Ending_CBase::kSecondLineAt);
  EXPECT_EQ(Units(c[1]->textSlots[1].text), std::u16string(383, u'M'));
  EXPECT_EQ(c[1]->textSlots[1].offset.y, 24.0f);
  EXPECT_EQ(reinterpret_cast<const char16_t*>(c[1]->text)[511], u'\0');
  // A centred line of label SHORT (index 2): staff table 0's text, then staff table 1's
  // entry 2, whatever its label.
  EXPECT_EQ(c[2]->textSlots[0].flags, 0x20101u) << "the centred line";
  ASSERT_EQ(c[2]->textSlotCount, 2u);
  EXPECT_EQ(Units(c[2]->textSlots[0].text), u"STAFF0 SHORT");
  EXPECT_EQ(Units(c[2]->textSlots[1].text), u"STAFF1 THREE");
  // The third staff kind: label SHORT (index 1) of staff table 2.
  EXPECT_EQ(c[3]->kind, Ending_CBase::kStaffTextB);
  EXPECT_EQ(c[3]->userInt[0], 1u);
  ASSERT_EQ(c[3]->textSlotCount, 1u);
  EXPECT_EQ(Units(c[3]->textSlots[0].text), u"STAFF2 SHORT");
  EXPECT_EQ(c[3]->position.x, 5.0f);
  // A label the text lacks shows nothing.
  EXPECT_EQ(int32_t(c[4]->userInt[0]), -1);
  EXPECT_EQ(c[4]->textSlotCount, 0u);
}

TEST_F(EndingSetTest, OtherLanguagesShowOnlyTheFirstStaffLine) {
  SetLanguage(1);
  const std::vector<GAME_CETCObjParam*> c = Children();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[1]->textSlotCount, 1u);
  EXPECT_EQ(c[2]->textSlotCount, 1u);
}

TEST_F(EndingSetTest, OpcodesUpTo244AreTheEndingsOwn) {
  GAME_CETCObjParam* main = Create("Main");
  Ending_CBase& set = manager->ending;
  set.currentObject = main;
  const uint32_t args[7] = {};
  EXPECT_EQ(set.Execute(228, args), 1);
  EXPECT_EQ(main->renderLayer, 36u);
  EXPECT_EQ(set.Execute(230, args), 1);
  EXPECT_EQ(main->renderLayer, 38u);
  EXPECT_EQ(set.Execute(244, args), 1);
  EXPECT_EQ(set.Execute(245, args), 0);
}

}  // namespace

// The ending's command set: which label each text child shows and how, the staff line's
// second line and its bounds, a missing label, and the opcodes it answers.
#include <string>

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
    pack_ = kit::WriteSampleTextPack({{"ARC_DV", u"DV"}, {"LONG", std::u16string(600, u'L')}, {"SHORT", u"STAFF"}});
    uint32_t text = 0;
    ASSERT_EQ(CreateSceneText(pack_.data(), uint32_t(pack_.size()), &text), 1);
    EndingState& s = manager->endingState;
    s.arcadeText = s.staffText0 = s.staffText1 = s.staffText2 = text;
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

  kit::Bytes pack_;
  uint32_t savedLanguage_ = 0;
};

TEST_F(EndingSetTest, EachKindShowsItsLabelAndTheStaffLinesStayWithinTheirHalves) {
  SetLanguage(0);
  const std::vector<GAME_CETCObjParam*> c = Children();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0]->kind, Ending_CBase::kEndingText);
  ASSERT_EQ(c[0]->textSlotCount, 1u);
  EXPECT_EQ(Units(c[0]->textSlots[0].text), u"DV");
  EXPECT_EQ(c[0]->textSlots[0].flags, 0x20101u);
  // A left staff line: its first line stops at 127 units, the second, from unit 128, at 383.
  EXPECT_EQ(c[1]->kind, Ending_CBase::kStaffText);
  EXPECT_EQ(c[1]->position.x, 100.0f);
  EXPECT_EQ(c[1]->position.y, 200.0f);
  ASSERT_EQ(c[1]->textSlotCount, 2u);
  EXPECT_EQ(c[1]->textSlots[0].flags, 0x20100u);
  EXPECT_EQ(Units(c[1]->textSlots[0].text), std::u16string(127, u'L'));
  EXPECT_EQ(c[1]->textSlots[1].text, c[1]->text + 2 * Ending_CBase::kSecondLineAt);
  EXPECT_EQ(Units(c[1]->textSlots[1].text), std::u16string(383, u'L'));
  EXPECT_EQ(c[1]->textSlots[1].offset.y, 24.0f);
  EXPECT_EQ(reinterpret_cast<const char16_t*>(c[1]->text)[511], u'\0');
  EXPECT_EQ(c[2]->textSlots[0].flags, 0x20101u) << "the centred line";
  EXPECT_EQ(Units(c[2]->textSlots[1].text), u"STAFF");
  EXPECT_EQ(c[3]->kind, Ending_CBase::kStaffTextB);
  ASSERT_EQ(c[3]->textSlotCount, 1u);
  EXPECT_EQ(Units(c[3]->textSlots[0].text), u"STAFF");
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

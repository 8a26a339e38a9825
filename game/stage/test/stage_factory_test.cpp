// Stage factories: every id's class, the extra backdrops' variants, the menu background,
// the code table, and a refused parameter adding nothing to the stage manager.
#include "game/stage/bg_factory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <typeinfo>

#include "Scene/Battle/bg_manager.h"
#include "game/stage/bg_stages.h"

namespace {

template <typename T>
const std::type_info* Is() {
  // typeid yields an object that lasts for the whole program, so the tables below can hold its
  // address; a type_info itself cannot be copied into an array.
  return &typeid(T);
}

TEST(StageFactory, EveryStageIdMakesItsClass) {
  // Ids -1 to 41: the table's classes, a plain stage for 0, 18, 28 on and negative ids.
  const std::type_info* expected[] = {
      Is<BG_CBase>(),          Is<BG_CBase>(),         Is<BG_CMain_Daylight>(), Is<BG_CMain_Night>(), Is<BG_CTown>(),
      Is<BG_CChurch>(),        Is<BG_CHalloween>(),    Is<BG_CHalloween_2>(),   Is<BG_CVillage>(),    Is<BG_CChinatown>(),
      Is<BG_CPipe>(),          Is<BG_CBridge>(),       Is<BG_CGate_1>(),        Is<BG_CGate_2>(),     Is<BG_CGate_Open>(),
      Is<BG_CCircus>(),        Is<BG_CChurch>(),       Is<BG_CGarden>(),        Is<BG_CMonolis>(),    Is<BG_CBase>(),
      Is<BG_CMain_Rain>(),     Is<BG_CChinatown_Night>(), Is<BG_CBridge_Night>(), Is<BG_CChurch>(),  Is<BG_CVillage>(),
      Is<BG_CGate_3>(),        Is<BG_CPipe_2>(),       Is<BG_CHalloween>(),     Is<BG_CBascule>()};
  for (int32_t id = -1; id <= 41; ++id) {
    BG_CIndividualFactory factory(id);
    std::unique_ptr<VX_TaskNode> stage(factory.Create());
    ASSERT_NE(stage, nullptr) << id;
    // The table has 29 entries and starts at id -1, hence the index id + 1: id 27 reads entry 28,
    // BG_CBascule, while id 28 would read entry 29, past the end, and expects BG_CBase instead.
    const std::type_info& want = id + 1 < int32_t(std::size(expected)) ? *expected[id + 1] : typeid(BG_CBase);
    // typeid reports the class really made only through an object or reference of a polymorphic
    // type; given the pointer it would name the pointer's static type.
    const VX_TaskNode& made = *stage;
    EXPECT_EQ(typeid(made), want) << "stage id " << id;
    auto* bg = static_cast<BG_CBase*>(stage.get());
    EXPECT_EQ(bg->variant, 0u);
    EXPECT_EQ(bg->active, 1u);
    // LoadModel builds the record, so a stage fresh from its factory has none.
    EXPECT_EQ(bg->record, nullptr);
  }
}

TEST(StageFactory, ExtraBackdropsAndTheMenuBackgroundTakeTheirNumbers) {
  struct Case {
    int32_t number;
    const std::type_info* type;  // null: nothing made
    uint32_t variant, followX, followY, colour;
  };
  const Case cases[] = {{0, nullptr, 0, 0, 0, 0},
                        {1, Is<BG_CUltimate>(), 1, 1, 0, 0xFFFFFFFF},
                        {2, Is<BG_CUltimateFinish>(), 2, 1, 1, 0xFFFFFFFF},
                        {3, Is<BG_CAstralFinish>(), 3, 1, 1, 0xFFFF0000},
                        {4, Is<BG_CAstral>(), 4, 1, 0, 0xFFFFFFFF},
                        {5, Is<BG_CAstral>(), 5, 1, 0, 0xFFFFFFFF},
                        {6, nullptr, 0, 0, 0, 0},
                        {-1, nullptr, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    BG_CExtraFactory factory(c.number);
    std::unique_ptr<VX_TaskNode> node(factory.Create());
    // A refused number ends its case here, because the checks below dereference node.
    if (!c.type) {
      EXPECT_EQ(node, nullptr) << c.number;
      continue;
    }
    ASSERT_NE(node, nullptr) << c.number;
    const VX_TaskNode& made = *node;
    EXPECT_EQ(typeid(made), *c.type);
    auto* stage = static_cast<BG_CBase*>(node.get());
    // Numbers 4 and 5 both make a BG_CAstral, so the class check cannot tell them apart; the
    // variant does.
    EXPECT_EQ(stage->variant, c.variant);
    EXPECT_EQ(stage->active, 0u) << "every backdrop starts hidden";
    EXPECT_EQ(stage->followCameraX, c.followX);
    EXPECT_EQ(stage->followCameraY, c.followY);
    EXPECT_EQ(stage->colour, c.colour);
  }
  // The caller owns what Create returns, so the made node goes into a unique_ptr; the refused
  // result is null and leaves nothing to delete.
  BG_CETCFactory menu(0), refused(1);
  std::unique_ptr<VX_TaskNode> background(menu.Create());
  ASSERT_NE(background, nullptr);
  const VX_TaskNode& made = *background;
  EXPECT_EQ(typeid(made), typeid(BG_CETCBase));
  EXPECT_EQ(refused.Create(), nullptr);
}

TEST(StageFactory, ARefusedParameterAddsNoTask) {
  BATTLE_CBGManager* manager = BATTLE_CBGManager::GetInstance();
  // The manager is shared by the whole process, so a task left by another test would make First()
  // non-null below.
  manager->Clear();
  BG_CExtraFactory none(6), astral(5);
  EXPECT_EQ(manager->AddTask(&none, 2), nullptr);
  EXPECT_EQ(manager->First(), nullptr);
  // Priority 4 and factory number 5 differ, so a FindStage that matched on priority would fail
  // here.
  auto* stage = static_cast<BG_CBase*>(manager->AddTask(&astral, 4));
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->priority, 4u);
  EXPECT_EQ(manager->FindStage(5), stage);
  manager->Clear();
}

TEST(StageFactory, CodeTable) {
  const char* upper[] = {"BASE", "MDLT", "MNGT", "TOWN", "CHRC", "HLWN", "HLW2", "VLLG", "CNTN", "PIPE", "BRDG",
                         "GAT1", "GAT2", "GATO", "CRCS", "CHR2", "GRDN", "MNLS", "MSFL", "MRIN", "CTNT", "BDNT",
                         "CHR3", "VLG2", "GAT3", "PIP2", "HLW3", "BSCL", "GAT4", "MNL2", "MSEM", "TRNG", "GTO2",
                         "BSTG", "RSV1", "RSV2", "TST1", "TST2", "TST3", "TST4", "TST5"};
  // This must stop the test on a mismatch: the loop indexes upper up to kStageCodeCount and would
  // read past a shorter array.
  ASSERT_EQ(std::size(upper), size_t(kStageCodeCount));
  for (int32_t id = 0; id < kStageCodeCount; ++id) {
    EXPECT_STREQ(GetStageCode(id), upper[id]);
    std::string lower = upper[id];
    // Digits pass through tolower unchanged, so "HLW2" becomes "hlw2".
    for (char& ch : lower) ch = char(std::tolower(ch));
    // With a std::string on one side the characters are compared; two char pointers would compare
    // addresses.
    EXPECT_EQ(GetStageCodeLower(id), lower);
  }
  EXPECT_EQ(GetStageCode(-1), nullptr);
  // With 41 codes the last valid id is 40, so 41 is the first one outside.
  EXPECT_EQ(GetStageCode(41), nullptr);
  EXPECT_EQ(GetStageCodeLower(41), nullptr);
}

}  // namespace

// The stage information screen: when a skip, a challenger or the end of the main object
// ends it (and that a pending join holds it), which screen follows (and when the side
// pictures' targets are given back), the opponent row and fight number it registers and
// draws, and the commands that depend on the stage or the fight, written from the screen's
// rules by hand.
#include <cstring>
#include <typeinfo>

#include "engine/asset/texture.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/fade_controller.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/stage_info_scene.h"
#include "game/ui/test/match_screen_fixture.h"
#include "game/ui/vs_info_scene.h"

namespace {

class StageInfoTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    GAME_GetGameWork().SceneId = SCENE_CStageInfo::kSceneNumber;
    GAME_GetGameWork().Flags = GAME_CCreditTask::kCreditGame;
  }
  static StageInfoState& State() { return GAME_CETCManager::GetInstance()->stageInfoState; }
  static void AtFight(int32_t fight) { GAME_GetGameWork().PlayerRecord[0].Stage = fight; }
  // Runs the commands on a fresh object of entry 0, which then waits, and answers it.
  GAME_CETCObjParam* RunMain(std::vector<kit::UiCommand> commands, std::vector<kit::UiLayout> layouts = {}) {
    commands.push_back(Ui("Wait", {100}));
    Load({{{"Main", commands}, {"Child", {Ui("Wait", {100})}}, {"Other", {Ui("Wait", {100})}}}, {}}, layouts);
    GAME_CETCObjParam* main = Create("Main");
    Frame();
    return main;
  }
};

TEST_F(StageInfoTest, ASkipWaitsForItsFadeAndAPendingJoinHoldsTheScreen) {
  Load({{{"MainObject", {Ui("Wait", {100})}}}, {}});
  State().Start();
  GAME_GetGameWork().Flags |= GAME_CCreditTask::kJoining;
  manager->DeleteObjectByHandle(State().mainObject);
  Press(0, kStartKey);
  EXPECT_EQ(State().Step(), 0u) << "neither a key nor the object's end while a join is pending";
  EXPECT_EQ(State().skipRequested, 0u);
  GAME_GetGameWork().Flags &= ~GAME_CCreditTask::kJoining;

  State().Start();
  EXPECT_EQ(State().Step(), 0u);
  EXPECT_EQ(State().skipRequested, 1u);
  EXPECT_EQ(GAME_GetGameWork().Flags & GAME_CCreditTask::kCreditGame, 0u) << "joining closes with the skip";
  Release();
  // The closing fade runs on the fade controller; without its layers it counts as over.
  EXPECT_EQ(State().Step(), 1u);
  Frame();
  EXPECT_FALSE(manager->IsObjectAlive(State().mainObject));
}

TEST_F(StageInfoTest, AComputerSideCannotSkipAndAMissingMainObjectEndsAtOnce) {
  Load({{{"MainObject", {Ui("Wait", {100})}}}, {}});
  State().Start();
  Press(1, kStartKey);
  EXPECT_EQ(State().Step(), 0u);
  EXPECT_EQ(State().skipRequested, 0u) << "side 1 is the computer's";
  Load({{{"Other", {Ui("Wait", {100})}}}, {}});
  State().Start();
  EXPECT_EQ(State().mainObject, 0xFFFFFFFFu);
  Release();
  EXPECT_EQ(State().Step(), 1u);
}

TEST_F(StageInfoTest, AChallengerEndsTheScreenOnItsFrameAndLeadsToTheCharacterSelect) {
  UseCredits();
  Load({{{"MainObject", {Ui("Wait", {100})}}}, {}});
  State().Start();
  GAME_GetGameWork().Flags |= GAME_CCreditTask::kJoining;  // the other side's start is being settled
  uint32_t ended = 0;
  for (int frame = 0; frame < 8 && !ended; ++frame) {
    ended = State().Step();
    if (manager->staticSet.breakState == ETCObjectStatic_CBase::kBreakStarted)
      manager->staticSet.breakState = ETCObjectStatic_CBase::kBreakSignalled;
  }
  EXPECT_EQ(ended, 1u);
  EXPECT_EQ(State().challenger, 1u);
  Frame();
  EXPECT_FALSE(manager->IsObjectAlive(State().mainObject));
  // In any mode the character select follows a challenger, the VS screen the end.
  for (uint32_t mode : {kModeArcade, kModeScoreAttack, kModeVersus}) {
    GAME_GetGameWork().GameMode = mode;
    State().challenger = 1;
    VX_TaskNode* next = NextSceneOf<SCENE_CStageInfoFactory>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(typeid(*next), typeid(SCENE_CCharSelect)) << mode;
    app_.TaskList().DeleteAll();
    State().challenger = 0;
    next = NextSceneOf<SCENE_CStageInfoFactory>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(typeid(*next), typeid(SCENE_CVSInfo)) << mode;
    app_.TaskList().DeleteAll();
  }
}

// The VS screen draws the side pictures into targets 1 and 2 before it shows them, so the
// screen gives their storage back when the VS screen follows; the character select shows
// target 1 as it was left, so a challenger keeps them.
TEST_F(StageInfoTest, TheSidePicturesTargetsAreGivenBackOnlyWhenTheVSScreenFollows) {
  CountTargetDrops();
  for (uint32_t challenger : {1u, 0u}) {
    State().challenger = challenger;
    const std::vector<int> released = TargetDropsDuring([&] { NextSceneOf<SCENE_CStageInfoFactory>(); });
    const int vs = challenger ? 0 : 1;
    EXPECT_EQ(released, (std::vector<int>{0, vs, vs, 0, 0, 0, 0, 0})) << "challenger " << challenger;
    app_.TaskList().DeleteAll();
  }
}

TEST_F(StageInfoTest, TheBuildRegistersTheOpponentsPicturesAndTheRowOfFightsSoFar) {
  GAME_CGameWork& work = GAME_GetGameWork();
  GAME_CPlayerRecord& record = work.PlayerRecord[0];
  work.StageId = 3;  // "town"
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  auto store = [&](uint32_t slot, const kit::Bytes& bytes) {
    ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
    std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
  };
  // Widths tell the entries apart.
  store(SCENE_CStageInfo::kRowSlot, kit::WritePac({{"cmn_ch_j_dv0.hip", Image(2, 2)}, {"cmn_ch_j_kd0.hip", Image(4, 2)},
                                                   {"cmn_ch_j_kd1.hip", Image(6, 2)}, {"cmn_ch_j_im0.hip", Image(8, 2)}}));
  store(SCENE_CStageInfo::kNamePlateSlot, kit::WritePac({{"cmn_nm_d_dv.hip", Image(2, 2)}, {"cmn_nm_d_im.hip", Image(10, 2)}}));
  store(SCENE_CStageInfo::kLayoutSlot,
        kit::WritePac({{"a", kit::WritePac({})}, {"b", kit::WritePac({})},
                       {"names", kit::WritePac({{"sinfo_stg_base.hip", Image(2, 2)}, {"sinfo_stg_town.hip", Image(12, 2)}})},
                       {"animations", kit::WritePac({})}, {"script", kit::WriteUiScript({{{"MainObject", {}}}, {}})}}));
  auto width = [&](const char* name) -> uint32_t {
    uint32_t list = 0;
    if (!manager->GetTextureInfo(name, &list, nullptr, nullptr, nullptr)) return 0;
    return VX_TextureListTable::Get()->Get(list)->GetTexture(0)->GetWidth();
  };
  // The first fight: one row picture, the current opponent's "0" picture.
  record.Stage = 1;
  record.Opponent[1] = 1;
  SCENE_CStageInfoFactory factory;
  auto* scene = static_cast<SCENE_CStageInfo*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
  scene->Build();
  EXPECT_EQ(width("cmn_ch_j01.hip"), 4u);
  EXPECT_EQ(width("cmn_ch_j02.hip"), 0u);
  EXPECT_EQ(width("cmn_nm_d.hip"), 2u) << "a plate the pack lacks shows its first entry";
  EXPECT_EQ(width("stagename.hip"), 12u);
  EXPECT_EQ(work.Flags & GAME_CCreditTask::kCreditGame, GAME_CCreditTask::kCreditGame);
  // The third fight: earlier opponents with "1" (the first picture when missing), the
  // current one with "0".
  manager->ClearSceneLayer();
  record.Stage = 3;
  record.Opponent[2] = 0;
  record.Opponent[3] = 3;
  scene->Build();
  EXPECT_EQ(width("cmn_ch_j01.hip"), 6u);
  EXPECT_EQ(width("cmn_ch_j02.hip"), 2u);
  EXPECT_EQ(width("cmn_ch_j03.hip"), 8u);
  EXPECT_EQ(width("cmn_nm_d.hip"), 10u);
  // An opponent not set yet shows the pack's first picture.
  manager->ClearSceneLayer();
  record.Opponent[3] = -1;
  scene->Build();
  EXPECT_EQ(width("cmn_ch_j03.hip"), 2u);
  EXPECT_EQ(width("cmn_nm_d.hip"), 2u);
  slots->FreeAll();
}

TEST_F(StageInfoTest, TheFightNumberShowsTheFightsSoFarInTwoDigitCells) {
  struct Case {
    int32_t fight;
    int32_t tens, units;
  } cases[] = {{1, 0, 0}, {2, 0, 1}, {10, 0, 9}, {11, 1, 0}, {12, 1, 1}};
  for (const Case& c : cases) {
    AtFight(c.fight);
    GAME_CETCObjParam* main = RunMain({Ui("SIChildFightNumber", {1})});
    GAME_CETCObjParam* number = GAME_CETCManager::Next(main);
    ASSERT_NE(number, nullptr);
    Frame();
    ASSERT_EQ(number->quadCount, 2u);
    auto cell = [](int32_t n) { return VX_Vector2{float(64 * (n % 4)), float(64 * (n / 4 + 1))}; };
    EXPECT_EQ(number->quads[0].uvPoints[0].x, cell(c.tens).x) << c.fight;
    EXPECT_EQ(number->quads[0].uvPoints[0].y, cell(c.tens).y) << c.fight;
    EXPECT_EQ(number->quads[1].uvPoints[0].x, cell(c.units).x) << c.fight;
    EXPECT_EQ(number->quads[1].uvPoints[0].y, cell(c.units).y) << c.fight;
    EXPECT_EQ(number->quads[0].points[0].x, 18.0f);
    EXPECT_EQ(number->quads[1].points[0].x, 64.0f);
    EXPECT_EQ(number->quads[1].points[1].x, 64.0f);
    manager->ClearSceneLayer();
  }
}

TEST_F(StageInfoTest, ChildrenAndAnimationsFollowTheStage) {
  struct Case {
    int32_t stage;
    bool plain, tower, hall;
  } cases[] = {{0, true, false, false},  {5, false, false, true},  {6, false, false, true},  {26, false, false, true},
               {11, false, true, false}, {12, false, true, false}, {13, false, true, false}, {24, false, true, false},
               {28, false, true, false}, {3, true, false, false},  {40, true, false, false}};
  for (const Case& c : cases) {
    GAME_GetGameWork().StageId = c.stage;
    for (const char* command : {"SIChildOnPlainStage", "SIChildOnTowerStage", "SIChildOnHallStage"}) {
      RunMain({Ui(command, {1})});
      const bool expected = std::strcmp(command, "SIChildOnPlainStage") == 0   ? c.plain
                            : std::strcmp(command, "SIChildOnTowerStage") == 0 ? c.tower
                                                                                : c.hall;
      EXPECT_EQ(Count(), expected ? 2u : 1u) << command << " on stage " << c.stage;
      manager->ClearSceneLayer();
    }
  }
  // Opcode 241: animation a1 on stage 5, a2 on stage 6, none elsewhere.
  const kit::UiLayout first{{"a.bmp"}, {{{0, 0, 2, 2}, {0, 0, 2, 2}}}, {}};
  const kit::UiLayout second{{"b.bmp"}, {{{0, 0, 2, 2}, {0, 0, 2, 2}}, {{0, 0, 2, 2}, {0, 0, 2, 2}}}, {}};
  for (int32_t stage : {5, 6, 7}) {
    GAME_GetGameWork().StageId = stage;
    GAME_CETCObjParam* main = RunMain({Ui("SIStageAnimation", {0, 1})}, {first, second});
    const uint32_t parts = main->layout.GetChunkCount();
    EXPECT_EQ(parts, stage == 5 ? 1u : stage == 6 ? 2u : 0u) << stage;
    manager->ClearSceneLayer();
  }
}

TEST_F(StageInfoTest, FightCommandsAndRowQuads) {
  AtFight(3);
  RunMain({Ui("SIChildOnFight", {1, 3}), Ui("SIChildOnFight", {2, 4})});
  EXPECT_EQ(Count(), 2u);
  manager->ClearSceneLayer();
  GAME_CETCObjParam* main = RunMain({Ui("SIAddColourOnFight", {0x12, 0x34, 0x56, 3}), Ui("Wait", {10})});
  EXPECT_EQ(main->addColourFrom, 0x123456u);
  manager->ClearSceneLayer();
  // A row quad from fight a6 on, centred, its source at (a2, a3); never a thirteenth.
  std::vector<kit::UiCommand> quads;
  for (int i = 0; i < 14; ++i) quads.push_back(Ui("SIAddRowQuad", {2, 8, 16, 33, 21, i < 2 ? 4 : 1}));
  quads.push_back(Ui("Wait", {10}));
  main = RunMain(quads);
  EXPECT_EQ(main->quadCount, GAME_CETCObjParam::kQuads);
  EXPECT_EQ(main->quads[0].imageSlot, 2u);
  EXPECT_EQ(main->quads[0].points[0].x, -16.0f);
  EXPECT_EQ(main->quads[0].points[0].y, -10.0f);
  EXPECT_EQ(main->quads[0].uvPoints[0].x, 8.0f);
  EXPECT_EQ(main->quads[0].uvPoints[1].y, 21.0f);
  manager->ClearSceneLayer();
  // Opcode 243 on the fight: the object runs the other entry from its first command.
  main = RunMain({Ui("SIJumpToEntryOnFight", {2, 3}), Ui("Wait", {1})});
  EXPECT_EQ(main->entryIndex, 2u);
  manager->ClearSceneLayer();
  main = RunMain({Ui("SIJumpToEntryOnFight", {9, 3}), Ui("Wait", {10})});
  EXPECT_EQ(main->entryIndex, 0u) << "an entry past the script's count is ignored";
  uint32_t args[7] = {};
  EXPECT_EQ(manager->stageInfo.Execute(253, args), 0);
}

TEST_F(StageInfoTest, TheSplitWindowOpensFromTheMiddle) {
  GAME_CETCObjParam* main = RunMain({Ui("SIChildSplitWindow", {1})});
  GAME_CETCObjParam* window = GAME_CETCManager::Next(main);
  ASSERT_NE(window, nullptr);
  // x and width of both quads at frames 0, 30, 60 (the quads follow the frame count).
  struct Case {
    uint32_t frame;
    float x0, w0, x1, w1;
  } cases[] = {{0, 460.8f, 179.2f, 640.0f, 179.2f}, {30, 640.0f, 0.0f, 640.0f, 179.2f}, {60, 640.0f, 179.2f, 819.2f, 0.0f}};
  for (const Case& c : cases) {
    window->frameCount = c.frame;
    manager->stageInfo.currentObject = window;
    manager->stageInfo.UpdateKind();
    ASSERT_EQ(window->quadCount, 2u);
    EXPECT_NEAR(window->quads[0].points[0].x, c.x0, 1e-3) << c.frame;
    EXPECT_NEAR(window->quads[0].points[1].x, c.w0, 1e-3) << c.frame;
    EXPECT_NEAR(window->quads[1].points[0].x, c.x1, 1e-3) << c.frame;
    EXPECT_NEAR(window->quads[1].points[1].x, c.w1, 1e-3) << c.frame;
    EXPECT_NEAR(window->quads[0].points[0].y, 204.8f, 1e-3);
    EXPECT_NEAR(window->quads[1].points[1].y, 358.4f, 1e-3);
    EXPECT_EQ(window->quads[1].layerCountOverride, 0);
    EXPECT_EQ(window->quads[0].uvPoints[0].x, window->quads[0].points[0].x);
  }
}

TEST_F(StageInfoTest, FlightsFollowTheStagesKeyframes) {
  GAME_GetGameWork().StageId = 3;  // x -510, -330, -170, -20, 30, -20, -95; y 290, 230, 170, 50, -100, -210, -173
  GAME_CETCObjParam* main = RunMain({Ui("SIChildFlyIn", {1}), Ui("SIChildGrowOut", {1}), Ui("SIChildEndPoint", {1})});
  GAME_CETCObjParam* fly = GAME_CETCManager::Next(main);
  GAME_CETCObjParam* grow = GAME_CETCManager::Next(fly);
  GAME_CETCObjParam* end = GAME_CETCManager::Next(grow);
  ASSERT_NE(end, nullptr);
  struct Case {
    GAME_CETCObjParam* object;
    uint32_t frame;
    float x, y;
  } cases[] = {{fly, 0, -510, 290},  {fly, 2, -330, 230},  {fly, 3, -250, 200},    {fly, 9, 5, -155},
               {fly, 10, -20, -210}, {fly, 20, -57.5f, -191.5f}, {fly, 31, -95, -173}, {grow, 30, 0, 0},
               {grow, 35, -47.5f, -86.5f}, {grow, 41, -95, -173}, {end, 0, -95, -173}};
  for (const Case& c : cases) {
    c.object->frameCount = c.frame;
    manager->stageInfo.currentObject = c.object;
    manager->stageInfo.UpdateKind();
    EXPECT_FLOAT_EQ(c.object->position.x, c.x) << c.object->kind << " at " << c.frame;
    EXPECT_FLOAT_EQ(c.object->position.y, c.y) << c.object->kind << " at " << c.frame;
  }
  EXPECT_EQ(StageInfo_CBase::Keyframe(41, 6).x, 0.0f) << "an id past the table stays at the origin";
}

}  // namespace

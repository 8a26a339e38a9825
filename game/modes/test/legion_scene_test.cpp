#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/asset/particle_system.h"
#include "engine/asset/particle_task.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/modes/legion_info.h"
#include "game/modes/legion_save.h"
#include "game/modes/legion_scene.h"
#include "tools/kit/legion_packs.h"
#include "tools/kit/ltp.h"
#include "tools/kit/pac.h"

namespace {

// The legion screens stepped frame by frame on the kit's maps, pad 0 held by the test.
class LegionSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pack = kit::WriteSampleLegionEnemyPack();
    ASSERT_EQ(LoadLegionTables(GetLegionTables(), pack.data(), pack.size()), 3);
    legion = GAME_CLegionInfo::GetInstance();
    legion->ResetCampaign();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.CurrentSide = 0;
    work.PadOfSide[0] = 0;
    work.PadOfSide[1] = 1;
    MsgWindow_ResetAll();
    *GetUIExclusiveNameStack() = UIExclusiveNameStack();  // a window left open by a test
    CSaveDataManager::GetSaveData()->Fill(kSaveLegionSection, 0, kLegionSaveBytes);
    // The screens' quick save unless a test turns the file save on (an earlier test of the
    // program may have left it on).
    CSaveDataManager::GetSaveData()->SetU32(kSaveAutoSave, 0);
    scene = std::make_unique<SCENE_CLegion>();
  }
  void TearDown() override {
    keys.Hold(0);
    MsgWindow_ResetAll();
    *GetUIExclusiveNameStack() = UIExclusiveNameStack();
    CSaveDataManager::GetSaveData()->Fill(kSaveLegionSection, 0, kLegionSaveBytes);
    legion->ResetCampaign();
    *GetLegionTables() = LegionTables();
  }
  // One frame: the scene, then the message window's own frame (an answer lasts one frame).
  void Step() {
    scene->Step();
    GetMessageWindow(0)->Update();
  }
  // The button held for one frame, then released for one.
  void Press(uint32_t button) {
    keys.Hold(GAME_GetButtonMask(button, 0));
    Step();
    keys.Hold(0);
    Step();
  }
  void At(int32_t phase, int32_t sub) {
    legion->phase = phase;
    scene->sub = sub;
    scene->frames = 1;
    scene->fade = 0;
  }
  static const char* WindowText() {
    const MsgWindow* w = GetMessageWindow(0);
    return w->open ? w->request.text.text : "";
  }
  static void Answer(int32_t button) { GetMessageWindow(0)->Answer(button); }
  static void SaveACampaign() {
    GAME_CLegionInfo saved;
    saved.roster[0].fighter = 3;
    saved.WriteToSave();
  }

  kit::Bytes pack;
  GAME_CLegionInfo* legion = nullptr;
  ScriptedMenuKeys keys;
  std::unique_ptr<SCENE_CLegion> scene;
};

TEST_F(LegionSceneTest, TheTitleCursorSkipsContinueWithoutASavedCampaign) {
  for (bool saved : {false, true}) {
    CSaveDataManager::GetSaveData()->Fill(kSaveLegionSection, 0, kLegionSaveBytes);
    if (saved) SaveACampaign();
    At(kLegionTitle, 1);
    scene->cursor.index = 0;
    Press(kLegionDownKey);
    EXPECT_EQ(scene->cursor.index, saved ? 1 : 2) << (saved ? "saved" : "none");
    Press(kLegionUpKey);
    EXPECT_EQ(scene->cursor.index, 0) << (saved ? "saved" : "none");
  }
}

TEST_F(LegionSceneTest, ANewGameOverASavedCampaignAsksFirst) {
  At(kLegionTitle, 2);
  scene->cursor.count = 3, scene->cursor.index = 2, scene->cursor.horizontal = 1;
  Press(kLegionConfirm);
  EXPECT_EQ(legion->phase, kLegionNewCampaign) << "no campaign to lose: straight on";
  EXPECT_EQ(legion->map, 2);
  SaveACampaign();
  At(kLegionTitle, 2);
  scene->cursor.index = 1;
  Press(kLegionConfirm);
  EXPECT_STREQ(WindowText(), "LEGION_NewGame_Msg");
  EXPECT_EQ(legion->phase, kLegionTitle);
  Answer(1);
  Step();
  EXPECT_EQ(legion->phase, kLegionNewCampaign);
  EXPECT_EQ(legion->map, 1);
}

TEST_F(LegionSceneTest, AFullOrderAsksToGoAtOnceAndNoTakesTheLastBack) {
  legion->map = 2;  // the road: node 1 allows one fighter from node 0
  legion->conquered[0] = 1;
  legion->node = 1;
  for (int s = 0; s < 3; ++s) legion->roster[s].fighter = 3;
  At(kLegionBattleOrder, 2);
  Press(kLegionConfirm);
  EXPECT_EQ(legion->orderCount, 1);
  EXPECT_STREQ(WindowText(), "LEGION_Go_Battle");
  Answer(2);
  Step();
  EXPECT_EQ(legion->orderCount, 0);
  EXPECT_EQ(legion->order[0], -1);
  EXPECT_EQ(scene->sub, 2);
}

TEST_F(LegionSceneTest, TravelQueuesAtMostFifteenHopsAndIgnoresAMissingNeighbour) {
  const LegionEnemyNode* grid = GetLegionTables()->enemy[0];
  LegionTravel travel;
  travel.Reset(0);
  EXPECT_EQ(travel.Push(grid, kLegionUp), 0) << "node 0 has nothing above";
  EXPECT_EQ(travel.Push(grid, kLegionLeft), 0);
  const LegionEnemyNode* ring = GetLegionTables()->enemy[1];
  int pushed = 0;
  for (int i = 0; i < 20; ++i) pushed += travel.Push(ring, kLegionUp);
  EXPECT_EQ(pushed, 15);
  int reached = -1;
  for (int frame = 0; frame < 200 && reached < 0; ++frame) reached = travel.Step(ring);
  EXPECT_EQ(reached, 15 % 12);
}

// A direction pressed during travel jumps the cursor to the current target and travels on
// from there: the camera never goes back over a hop, and the path then empties on the last
// target.
TEST_F(LegionSceneTest, TravelGoesOnFromTheCurrentTargetAndNeverBack) {
  const LegionEnemyNode* ring = GetLegionTables()->enemy[1];
  for (int early : {0, 3}) {
    LegionTravel travel;
    travel.Reset(0);
    travel.Centre(ring, 0);
    ASSERT_EQ(travel.Push(ring, kLegionUp), 1);
    for (int frame = 0; frame < early; ++frame) ASSERT_EQ(travel.Step(ring), -1);
    ASSERT_EQ(travel.Push(ring, kLegionUp), 1) << "judged from the current target";
    const int target = travel.Target();
    const int from = ring[0].neighbour[kLegionUp] - 1;
    ASSERT_NE(target, from);
    auto distance = [&] {
      const float dx = travel.cameraX - float(ring[target].x), dy = travel.cameraY - float(ring[target].y);
      return dx * dx + dy * dy;
    };
    int reached = -1, frames = 0;
    float last = -1.0f;
    for (; frames < 40 && reached < 0; ++frames) {
      reached = travel.Step(ring);
      if (frames == 0) {
        const float fx = travel.cameraX - float(ring[from].x), fy = travel.cameraY - float(ring[from].y);
        EXPECT_LT(fx * fx + fy * fy, distance()) << "the first frame starts at the current target";
      } else {
        EXPECT_LE(distance(), last) << "frame " << frames << " after " << early;
      }
      last = distance();
    }
    EXPECT_EQ(reached, target);
    EXPECT_EQ(distance(), 0.0f);
    EXPECT_LE(frames, 8) << "one hop of travel and one frame for each hop jumped over";
  }
}

// The winner and conquest music play only after a battle, from a scene that does not load
// them again: the screen waits for every one of its seven reads, the last two included.
TEST_F(LegionSceneTest, TheScreenWaitsForAllSevenReads) {
  VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
  queue->Create(VX_FileRequestQueue::kRecordCount);
  static uint8_t buffers[SCENE_CLegion::kRequests][4];
  for (int late = 0; late < SCENE_CLegion::kRequests; ++late) {
    SCENE_CLegion waiting;
    for (int i = 0; i < SCENE_CLegion::kRequests; ++i) {
      uint32_t index = 0;
      ASSERT_EQ(VX_FileRequest::Request(queue, buffers[i], "legion.pac", 0, 4, 0, &index), 1);
      waiting.requests[i] = int32_t(index);
      if (i != late) VX_FileRequest::SetState(queue, index, VX_FileRequest::kFinished);
    }
    const uint32_t phase = waiting.phase;
    waiting.WaitLoads();
    EXPECT_EQ(waiting.phase, phase) << "read " << late << " still under way";
    VX_FileRequest::SetState(queue, uint32_t(waiting.requests[late]), VX_FileRequest::kFinished);
    waiting.WaitLoads();
    EXPECT_EQ(waiting.phase, phase + 1) << "read " << late << " done";
    queue->Reset();
  }
}

TEST_F(LegionSceneTest, ButtonFiveOpensTheMapMenuAndClosesIt) {
  legion->map = 0;
  legion->node = 0;
  At(kLegionMap, 0);
  Press(kLegionMenu);
  ASSERT_EQ(scene->sub, 2);
  ASSERT_STREQ(WindowText(), "LEGION_Map_Option");
  for (int i = 0; i < 10; ++i) Step();
  Press(kLegionMenu);
  EXPECT_EQ(legion->phase, kLegionMap) << "not read as the window's decide (save)";
  EXPECT_EQ(scene->sub, 0);
  EXPECT_FALSE(GetMessageWindow(0)->open);
}

// The rule pages turn while their window is open: left or button 15 back (page 1 wraps to
// 10), right or button 16 on (10 wraps to 1); once the window closes the map takes keys.
TEST_F(LegionSceneTest, TheRulePagesTurnBothWaysWhileTheirWindowIsOpen) {
  legion->map = 0;
  legion->node = 0;
  At(kLegionMap, 0);
  Press(kLegionRuleKey);
  ASSERT_EQ(scene->sub, 6);
  ASSERT_STREQ(WindowText(), "LEGION_Rule_0_1");
  for (int i = 0; i < 16; ++i) Step();
  struct Turn {
    uint32_t button;
    const char* page;
  } const turns[] = {{kLegionLeftKey, "LEGION_Rule_0_10"}, {kLegionRightKey, "LEGION_Rule_0_1"},
                     {kLegionPageNext, "LEGION_Rule_0_2"}, {kLegionPagePrev, "LEGION_Rule_0_1"},
                     {kLegionPagePrev, "LEGION_Rule_0_10"}, {kLegionPageNext, "LEGION_Rule_0_1"}};
  for (const Turn& t : turns) {
    Press(t.button);
    EXPECT_STREQ(WindowText(), t.page) << "after button " << t.button;
  }
  Answer(1);  // the window's own cancel or OK (it takes no keys without its resident pack)
  Step();
  EXPECT_EQ(scene->sub, 0);
}

TEST_F(LegionSceneTest, TwoNeighboursNamingEachOtherMakeOneLine) {
  const struct {
    int map;
    int lines;
  } cases[] = {{0, 38}, {1, 12}, {2, 2}};
  for (const auto& c : cases) {
    LegionMapLines lines;
    int32_t conquered[kLegionNodes] = {1};
    lines.Build(GetLegionTables()->enemy[c.map], conquered);
    EXPECT_EQ(lines.count, c.lines) << "map " << c.map + 1;
    EXPECT_EQ(lines.lines[0].state, 2) << "one end conquered";
  }
}

TEST_F(LegionSceneTest, PlayTimeStandsStillOnTheTitleAndTheResults) {
  const std::pair<int32_t, int32_t> phases[] = {{kLegionTitle, 0}, {kLegionResults, 0}, {kLegionMap, 10}};
  for (const auto& [phase, frames] : phases) {
    At(phase, phase == kLegionResults ? 1 : 6);
    legion->playTime = 100;
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(legion->playTime, 100 + frames) << "phase " << phase;
    MsgWindow_ResetAll();
  }
}

TEST_F(LegionSceneTest, AFullRosterLeadsToTheReleaseAndThenTheRecruitSucceeds) {
  legion->map = 2;
  legion->node = 2;
  for (int s = 0; s < kLegionRoster; ++s) legion->roster[s] = {3, 0, -1, -1, 0};
  At(kLegionNodeConquered, 2);
  scene->cursor.count = kLegionMembers, scene->cursor.index = 0;
  Press(kLegionConfirm);
  ASSERT_STREQ(WindowText(), "LEGION_Get_Ok");
  Answer(1);
  Step();
  EXPECT_EQ(scene->sub, 5) << "the release screen";
  scene->rosterCursor = 3;
  Press(kLegionConfirm);
  ASSERT_STREQ(WindowText(), "LEGION_Char_Delete");
  Answer(1);
  Step();
  EXPECT_EQ(legion->roster[3].fighter, 0);
  Press(kLegionPagePrev);
  EXPECT_EQ(scene->sub, 2) << "turning past the first page returns to the members";
  Press(kLegionConfirm);
  Answer(1);
  Step();
  EXPECT_EQ(scene->sub, 4);
  EXPECT_EQ(legion->roster[3].fighter, 5);
  EXPECT_STREQ(WindowText(), "LEGION_GET_MSG_PK");
}

}  // namespace

namespace {

// A whole campaign on the road map, each scene built as the program builds it after the
// screen before: the title's new game, the character select's fighter, the map, an order
// of one against node 1, the battle's outcome as the round sequence stores it, the node's
// conquest with its recruit and bonus, a save, and a continue from it.
class LegionCampaignTest : public LegionSceneTest {
 protected:
  void TearDown() override {
    scene.reset();
    LegionSceneTest::TearDown();
  }
  // A new scene built in the campaign's phase, as the next screen creates it: the last
  // scene gone (with its slots), the enemy pack read into its slot.
  void NewScene() {
    scene.reset();
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    slots->Store(kLegionEnemySlot, uint32_t(pack.size()));
    std::memcpy(slots->GetBuffer(kLegionEnemySlot), pack.data(), pack.size());
    scene = std::make_unique<SCENE_CLegion>();
    scene->Build();
  }
  // Frames until the phase is reached (false after the limit).
  bool RunTo(int32_t phase, int limit = 1000) {
    for (int i = 0; i < limit && legion->phase != phase; ++i) Step();
    return legion->phase == phase;
  }
};

TEST_F(LegionCampaignTest, ACampaignConquersANodeRecruitsSavesAndContinues) {
  NewScene();
  ASSERT_EQ(legion->phase, kLegionTitle);
  for (int i = 0; i < 25; ++i) Step();  // the title fades in
  Press(kLegionConfirm);                        // new game
  for (int i = 0; i < 25; ++i) Step();  // the slide to the map select
  Press(kLegionRightKey);
  Press(kLegionRightKey);  // map 3, the road
  Press(kLegionConfirm);
  ASSERT_EQ(legion->phase, kLegionNewCampaign);
  ASSERT_TRUE(RunTo(kLegionTitle, 200) || scene->Leaving());
  // The character select chose fighter 2 for side 0.
  GAME_GetGameWork().BattleSlot[0].Fighter = 2;
  NewScene();
  EXPECT_EQ(legion->phase, kLegionMapIntro);
  EXPECT_EQ(legion->roster[0].fighter, 3);
  EXPECT_EQ(legion->conquered[0], 1);
  ASSERT_TRUE(RunTo(kLegionMap));
  Press(kLegionRightKey);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(legion->node, 1);
  Press(kLegionConfirm);
  ASSERT_EQ(legion->phase, kLegionBattleOrder);
  EXPECT_EQ(legion->memberCount, 1);
  for (int i = 0; i < 15; ++i) Step();
  Press(kLegionConfirm);  // to the roster
  Press(kLegionConfirm);  // slot 0 fills the order of one
  ASSERT_STREQ(WindowText(), "LEGION_Go_Battle");
  Answer(1);
  Step();
  ASSERT_TRUE(RunTo(kLegionBattle, 400));
  // The battle: the order's fighter knocks the member out with 6,500 of 10,000 left.
  legion->roster[0].health = 6500, legion->roster[0].maxHealth = 10000;
  legion->enemies[0] = {0, 10000};
  NewScene();
  ASSERT_EQ(legion->phase, kLegionNodeConquered);
  EXPECT_EQ(legion->conquered[1], 1);
  EXPECT_EQ(legion->turn, 1);
  EXPECT_EQ(legion->roster[0].health, 8500) << "recovered by a fifth of the maximum";
  EXPECT_EQ(legion->stats[kLegionWins][2], 1);
  ASSERT_TRUE(RunTo(kLegionNodeConquered) && [&] {
    for (int i = 0; i < 70; ++i) Step();
    return scene->sub == 1;
  }());
  Press(kLegionConfirm);
  Press(kLegionConfirm);  // the member
  ASSERT_STREQ(WindowText(), "LEGION_Get_Ok");
  Answer(1);
  Step();
  EXPECT_EQ(legion->roster[1].fighter, 3);
  EXPECT_STREQ(WindowText(), "LEGION_GET_MSG_VS");
  Answer(1);  // the recruit's message
  Step();
  Step();
  EXPECT_STREQ(WindowText(), "LEGION_Bonus6") << "node 1 restores the wounded";
  Answer(1);
  Step();
  EXPECT_EQ(legion->roster[0].health, -1);
  ASSERT_TRUE(RunTo(kLegionMapIntro, 200));
  ASSERT_TRUE(RunTo(kLegionMap));
  Press(kLegionMenu);
  ASSERT_STREQ(WindowText(), "LEGION_Map_Option");
  Answer(1);  // save
  Step();
  Step();
  ASSERT_STREQ(WindowText(), "LEGION_QuickSave");
  Answer(1);
  Step();
  ASSERT_TRUE(RunTo(kLegionMap, 50));
  ASSERT_TRUE(LegionSaveHasCampaign());
  // Continue from the title of a fresh entry.
  legion->ResetCampaign();
  NewScene();
  for (int i = 0; i < 25; ++i) Step();
  Press(kLegionDownKey);
  EXPECT_EQ(scene->cursor.index, 1);
  Press(kLegionConfirm);
  ASSERT_STREQ(WindowText(), "LEGION_Continue_Msg");
  Answer(1);
  Step();
  ASSERT_TRUE(RunTo(kLegionMapIntro, 100));
  EXPECT_EQ(legion->map, 2);
  EXPECT_EQ(legion->node, 1);
  EXPECT_EQ(legion->turn, 1);
  EXPECT_EQ(legion->conquered[1], 1);
  EXPECT_EQ(legion->roster[1].fighter, 3);
  EXPECT_TRUE(legion->IsNodeOpen(2));
}

// A two-node map written word by word from the enemy table's record layout (not by the
// kit's writer): node 0 at (100, 200) opens node 1 to its right; node 1 at (300, 200), level
// 2, stage 1, holds one member, fighter 4 (word 5) with music code 3 and a 60-second limit.
// The level timer rises on turns 1, 3, 5, 7 and 9.
kit::Bytes HandMadeLegionPack() {
  kit::Bytes enemy(3072, 0);
  auto word = [&](int node, int w, int32_t v) { std::memcpy(&enemy[size_t(128 * node + 4 * w)], &v, 4); };
  word(0, 0, 1), word(0, 1, 100), word(0, 2, 200), word(0, 3, 1), word(0, 10, 2);
  word(1, 0, 1), word(1, 1, 300), word(1, 2, 200), word(1, 3, 1), word(1, 4, 2), word(1, 6, 1), word(1, 9, 1);
  word(1, 11, 5), word(1, 12, 3), word(1, 13, 0), word(1, 14, 60);
  kit::Bytes timer(20, 0);
  for (int32_t t = 0; t < 5; ++t) {
    const int32_t turn = 2 * t + 1;
    std::memcpy(&timer[size_t(4 * t)], &turn, 4);
  }
  const kit::Bytes layout(280, 0);
  std::vector<kit::PacEntry> entries = {{"playerinfo1.bin", layout}, {"playerinfo2.bin", layout}};
  for (int map = 1; map <= 3; ++map) {
    entries.push_back({"legion_enemy" + std::to_string(map) + ".bin", enemy});
    entries.push_back({"legion_cpulv_timer" + std::to_string(map) + ".bin", timer});
  }
  return kit::WritePac(entries);
}

// The order's only fighter lost while another stays in the roster: the scene comes back in
// the retreat screen, which fades in over 30 frames, and on confirm returns to the map's
// introduction one turn later with the node's enemies at full health and no order.
TEST_F(LegionCampaignTest, ALostOrderWithTheRosterLeftRetreatsAndReturnsATurnLater) {
  pack = HandMadeLegionPack();
  ASSERT_EQ(LoadLegionTables(GetLegionTables(), pack.data(), pack.size()), 3);
  legion->map = 0;
  legion->node = 1;
  legion->conquered[0] = 1;
  legion->levels[0] = 0, legion->levels[1] = 2;
  ASSERT_NE(legion->CurrentMember(), nullptr);
  EXPECT_EQ(legion->CurrentMember()->fighter, 5);
  EXPECT_EQ(legion->CurrentMember()->timeLimit, 60);
  EXPECT_EQ(legion->CurrentNode()->stage, 1);
  EXPECT_TRUE(legion->IsNodeOpen(1));
  legion->roster[0] = {3, 0, 0, 10000, 0};   // fighter 2, knocked out
  legion->roster[1] = {7, 0, -1, -1, 0};     // fighter 6, waiting
  legion->order[0] = 0;
  legion->orderCount = 1;
  legion->memberCount = 1;
  legion->enemies[0] = {4000, 10000};
  legion->phase = kLegionBattle;
  NewScene();
  ASSERT_EQ(legion->phase, kLegionRetreat);
  EXPECT_EQ(legion->roster[0].fighter, 0) << "the fallen fighter leaves the roster";
  EXPECT_EQ(legion->fallenCount, 1);
  EXPECT_EQ(legion->fallen[0], 3);
  EXPECT_EQ(legion->stats[kLegionLosses][2], 1);
  EXPECT_EQ(legion->turn, 0) << "the turn passes only when the retreat is confirmed";
  Step();
  EXPECT_EQ(scene->fade, 29) << "the retreat fades in from black";
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(scene->fade, 0);
  Press(kLegionConfirm);
  ASSERT_TRUE(RunTo(kLegionMapIntro, 70));
  EXPECT_EQ(legion->turn, 1);
  EXPECT_EQ(legion->levels[0], 1) << "turn 1 is a level-rise turn, conquered nodes included";
  EXPECT_EQ(legion->levels[1], 3);
  EXPECT_EQ(legion->enemies[0].health, -1);
  EXPECT_EQ(legion->orderCount, 0);
  EXPECT_EQ(legion->order[0], -1);
  EXPECT_EQ(legion->fallenCount, 0);
  EXPECT_EQ(legion->member, 0);
  EXPECT_EQ(legion->roster[1].fighter, 7);
}

}  // namespace

namespace {

// Effects running and not asked to end (a kill takes effect on the particle task's frame).
uint32_t LegionLiveEffects() {
  uint32_t n = 0;
  for (const VX_CParticleWork* w = VX_ParticleSystem::Get().FirstActive(); w; w = VX_ParticleSystem::Next(w))
    n += w->killRequest ? 0 : 1;
  return n;
}

// The title's sparkle starts as the title opens and is gone once the scene hands over:
// to the main menu or the map after 60 frames, to a new campaign after 120.
TEST_F(LegionSceneTest, TheTitleSparklesUntilItHandsOver) {
  kit::LtpTemplate lasting;
  lasting.flags = 0x8 | 0x10;  // particles respawn: the effect never ends by itself
  const kit::Bytes templates = kit::WritePac({{"templates", kit::WriteLtpTemplates({lasting, lasting})},
                                              {"tracks", kit::WriteLtpTracks({})},
                                              {"names", kit::WriteLtpNames({"spark", "efbg_winner"})}});
  const kit::Bytes images = kit::WritePac({});
  struct Case {
    int32_t phase, sub, handOverFrame;
  } const cases[] = {{kLegionTitle, 9, 60}, {kLegionTitle, 8, 60}, {kLegionNewCampaign, 0, 120}};
  for (const Case& c : cases) {
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    for (auto [slot, bytes] : {std::pair{kParticleTemplateSlot, &templates}, std::pair{kParticleImageSlot, &images}}) {
      ASSERT_EQ(slots->Store(slot, uint32_t(bytes->size())), 1);
      std::copy(bytes->begin(), bytes->end(), slots->GetBuffer(slot));
    }
    ASSERT_EQ(LoadParticleSystem(nullptr), 1);
    scene = std::make_unique<SCENE_CLegion>();
    VX_ParticleSystem& particles = VX_ParticleSystem::Get();
    At(kLegionTitle, 0);
    Step();
    ASSERT_EQ(LegionLiveEffects(), 1u);
    EXPECT_EQ(particles.FirstActive()->templateIndex, 1u) << "efbg_winner";
    At(c.phase, c.sub);
    while (scene->frames < c.handOverFrame) Step();
    EXPECT_EQ(LegionLiveEffects(), 1u) << "phase " << c.phase << " sub " << c.sub;
    Step();
    EXPECT_EQ(LegionLiveEffects(), 0u) << "phase " << c.phase << " sub " << c.sub;
    UnloadParticleData();
  }
}

}  // namespace

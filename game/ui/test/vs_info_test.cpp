// The VS screen: when a skip is taken (only once the battle's files are in), how a network
// break and a challenger end it (never before the battle load is gone), which scene
// follows by game mode (and which finds the side pictures' targets given back), the sides'
// art and name plates the build registers, the storage jobs a network battle's build
// marks, and the commands that route layers 33 and 34 into the off-screen targets.
#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_load_task.h"
#include "engine/asset/texture.h"
#include "engine/core/application.h"
#include "engine/core/file_slot_table.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/arcade/jvs_system_manager.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"
#include "game/online/network_mode.h"
#include "game/online/online_storage_transfer.h"
#include "game/ui/test/etc_fixture.h"
#include "game/ui/test/match_screen_fixture.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/vs_info_scene.h"

namespace {

using kit::Ui;

// Selects the tasks already marked dead, so that the tests decide when a killed task really leaves
// the list.
class DeadTasks : public VX_TaskSerchEngine {
 public:
  int IsMatch(const VX_TaskNode& node) const override { return node.state == VX_TaskNode::kDead; }
};

// The tests press this to skip the VS screen; the start key that makes a challenger is a different
// one.
constexpr uint32_t kSkipKey = 0x1000000;  // logical bit 24

// Fixture for the VS screen's state. Most tests step that state directly and place the battle load
// in the task list by hand, in whatever stage the case needs, so that no battle files have to be
// read.
class VSInfoTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    // Joining starts out open, so a test can see a skip or a challenger close it.
    GAME_GetGameWork().Flags = GAME_CCreditTask::kCreditGame;
    // The network work is shared between tests. A request left set would end the next network case
    // at once, so it is cleared here and again in TearDown.
    GAME_GetNetworkModeWork()->exitRequest = 0;
    // The main object waits 100 frames, longer than these tests run, so the screen doesn't end
    // through its script unless a test deletes the object.
    Load({{{"MainObject", {Ui("Wait", {100})}}, {"Target", {Ui("Wait", {100})}}}, {}});
    // The break-in indicator counts as having signalled from the start, so it holds nothing up.
    // The challenger test moves it on by hand.
    manager->staticSet.breakState = ETCObjectStatic_CBase::kBreakSignalled;
  }
  void TearDown() override {
    GAME_GetNetworkModeWork()->exitRequest = 0;
    MatchScreenTest::TearDown();
  }
  // Adds a load task through its factory, so that the screen finds it in the task list as it would
  // in the game, then forces its stage. The task list owns the task; the pointer is good until the
  // task is reaped or the list emptied.
  BATTLE_CLoadTask* AddLoad(uint32_t state) {
    SCENE_CLoadTask_Factory factory;
    auto* load = static_cast<BATTLE_CLoadTask*>(app_.TaskList().AddTask(&factory, BATTLE_CLoadTask::kPriority));
    load->state = state;
    return load;
  }
  // Lets the task list end the tasks that were killed.
  void Reap() { app_.TaskList().DeleteMatching(DeadTasks()); }
  // Fetched from the manager on each call, so the tests work on the live state and not on a copy.
  static VSInfoState& State() { return GAME_CETCManager::GetInstance()->vsInfoState; }
  // The scene the VS screen's leave step creates (null for none).
  VX_TaskNode* Leave() { return NextSceneOf<SCENE_CVSInfoFactory>(); }
};

TEST_F(VSInfoTest, StartMakesTheMainObjectAndLetsTheHeldBackLoadRead) {
  BATTLE_CLoadTask* load = AddLoad(BATTLE_CLoadTask::kLoading);
  load->readEnabled = 0;
  // All three are set beforehand, so that zeros after Start show that it cleared them and didn't
  // just find them clear.
  State().challenger = State().skipRequested = State().finished = 1;
  State().Start();
  EXPECT_TRUE(manager->IsObjectAlive(State().mainObject));
  EXPECT_EQ(State().challenger + State().skipRequested + State().finished, 0u);
  EXPECT_EQ(load->readEnabled, 1u);
}

TEST_F(VSInfoTest, ASkipIsTakenOnlyOnceTheBattlesFilesAreIn) {
  BATTLE_CLoadTask* load = AddLoad(BATTLE_CLoadTask::kLoading);
  State().Start();
  // Pressed once and held through both steps: the same press is refused while the load reads and
  // taken as soon as it is done.
  Press(0, kSkipKey);
  EXPECT_EQ(State().Step(), 0u);
  EXPECT_EQ(State().skipRequested, 0u) << "the load is still reading";
  load->state = BATTLE_CLoadTask::kDone;
  EXPECT_EQ(State().Step(), 0u);
  EXPECT_EQ(State().skipRequested, 1u);
  EXPECT_EQ(GAME_GetGameWork().Flags & GAME_CCreditTask::kCreditGame, 0u) << "joining closes with the skip";
  // The closing fade runs on the fade controller; without its layers it counts as over.
  Release();
  EXPECT_EQ(State().Step(), 1u);
  // The object manager needs a frame to drop the main object after the step that ended the screen.
  Frame();
  EXPECT_FALSE(manager->IsObjectAlive(State().mainObject));
  // A skip must leave the load alone, since the battle takes its files from it; a challenger or a
  // network break ends it instead.
  EXPECT_EQ(FindBattleLoad(), load) << "the battle goes on with the load";
}

TEST_F(VSInfoTest, AComputerSideAndANetworkMatchCannotSkip) {
  // The load is done, so a refusal below can only come from the side or from the mode.
  AddLoad(BATTLE_CLoadTask::kDone);
  State().Start();
  Press(1, kSkipKey);
  EXPECT_EQ(State().IsSkipPressed(), 0u) << "side 1 is the computer's";
  GAME_GetGameWork().SetPlayerHuman(1);
  EXPECT_EQ(State().IsSkipPressed(), 1u);
  // The key is still held and side 1 is human by now, so the mode alone turns the skip down.
  GAME_GetGameWork().GameMode = kModeNetwork;
  EXPECT_EQ(State().IsSkipPressed(), 0u);
}

TEST_F(VSInfoTest, ANetworkBreakEndsTheScreenOnlyOnceTheLoadIsGone) {
  GAME_GetGameWork().GameMode = kModeNetwork;
  AddLoad(BATTLE_CLoadTask::kDone);
  State().Start();
  // The first step notes the break, asks the load to end and returns 0. The screen ends on the
  // step after Reap, when no load can be found any more.
  GAME_GetNetworkModeWork()->exitRequest = 1;
  EXPECT_EQ(State().Step(), 0u) << "the load is asked to end first";
  EXPECT_EQ(State().finished, 1u);
  Reap();
  EXPECT_EQ(FindBattleLoad(), nullptr);
  EXPECT_EQ(State().Step(), 1u);
  EXPECT_EQ(Leave(), nullptr) << "a broken match leads nowhere";
}

TEST_F(VSInfoTest, AChallengerReleasesTheLoadAndAStartDuringTheSkipFadeIsNoChallenge) {
  UseCredits();
  GAME_GetGameWork().GameMode = kModeArcade;
  AddLoad(BATTLE_CLoadTask::kDone);
  State().Start();
  // First half: a skip is under way and its fade runs, so the start press must neither make a
  // challenger nor reach the credit task.
  State().skipRequested = 1;
  GAME_FadeOut(30);
  Press(1, kStartKey);
  for (int frame = 0; frame < 3; ++frame) State().Step();
  EXPECT_EQ(State().challenger, 0u);
  EXPECT_EQ(GAME_GetGameWork().Flags & GAME_CCreditTask::kJoining, 0u) << "the credit task was never asked";

  // Second half: Start clears the skip while the start key is still held, so the same key now
  // counts as a challenge.
  State().Start();
  GAME_GetGameWork().Flags |= GAME_CCreditTask::kCreditGame;
  uint32_t frames = 0, ended = 0;
  // The challenge takes several steps: the join, the indicator and the end of the load each have
  // to come through. The limit of 8 turns a wait that doesn't end into a failure.
  while (!ended && frames < 8) {
    ended = State().Step();
    // The persistent layer's break-in indicator signals at once.
    if (manager->staticSet.breakState == ETCObjectStatic_CBase::kBreakStarted)
      manager->staticSet.breakState = ETCObjectStatic_CBase::kBreakSignalled;
    // Runs after each step, because the screen can't end while the killed load is still in the
    // list.
    Reap();
    ++frames;
  }
  EXPECT_EQ(State().challenger, 1u);
  EXPECT_EQ(ended, 1u);
  EXPECT_EQ(FindBattleLoad(), nullptr);
  EXPECT_EQ(GAME_GetGameWork().Flags & GAME_CCreditTask::kCreditGame, 0u);
}

TEST_F(VSInfoTest, WhileAJoinIsPendingNeitherASkipNorTheEndOfTheMainObjectEndsTheScreen) {
  AddLoad(BATTLE_CLoadTask::kDone);
  State().Start();
  GAME_GetGameWork().Flags |= GAME_CCreditTask::kJoining;
  // Gives the screen a second reason to end besides the skip key, so that the pending join has to
  // hold back both.
  manager->DeleteObjectByHandle(State().mainObject);
  Frame();
  Press(0, kSkipKey);
  EXPECT_EQ(State().Step(), 0u);
  EXPECT_EQ(State().skipRequested, 0u);
  GAME_GetGameWork().Flags &= ~GAME_CCreditTask::kJoining;
  // With the key released and the join over, the missing main object is the only reason left, and
  // the screen ends on the very next step.
  Release();
  EXPECT_EQ(State().Step(), 1u);
}

TEST_F(VSInfoTest, AMissingMainObjectEndsTheScreenOnItsFirstFrame) {
  // Replaces the fixture's script with one that has no MainObject. Start then holds the no-object
  // handle 0xFFFFFFFF, and the first step ends the screen instead of waiting for something that
  // can't finish.
  Load({{{"Other", {Ui("Wait", {100})}}}, {}});
  State().Start();
  EXPECT_EQ(State().mainObject, 0xFFFFFFFFu);
  EXPECT_EQ(State().Step(), 1u);
}

TEST_F(VSInfoTest, TheNextSceneFollowsTheMode) {
  // One row per situation: the mode, the two ways the screen can be broken off, the exact type of
  // scene expected and whether both players' battle word is cleared on the way.
  struct Case {
    uint32_t mode;
    uint32_t challenger, networkBreak;
    const std::type_info* next;  // null: no scene
    bool clearsBattleWord;
  } cases[] = {
      {kModeArcade, 0, 0, &typeid(SCENE_CBattle), false},
      {kModeArcade, 1, 0, &typeid(SCENE_CCharSelect), false},
      {kModeScoreAttack, 1, 0, &typeid(SCENE_CCharSelect), false},
      {kModeSingleBattle, 0, 0, &typeid(SCENE_CBattle), false},
      {kModeEndless, 1, 0, &typeid(SCENE_CCharSelect), false},
      {kModeStory, 0, 0, &typeid(SCENE_CBattle), false},
      {kModeAbyss, 0, 0, &typeid(SCENE_CBattle), false},
      {kModeVersus, 0, 0, &typeid(SCENE_CBattle), false},
      {kModeVersus, 1, 0, &typeid(SCENE_CCharSelect), true},
      {kModeTraining, 1, 0, &typeid(SCENE_CCharSelect), true},
      {kModeChallenge, 1, 0, &typeid(SCENE_CCharSelect), true},
      {kModeNetwork, 0, 0, &typeid(SCENE_CBattle), false},
      {kModeNetwork, 0, 1, nullptr, false},
      {kModeGallery, 0, 0, nullptr, false},
      {kModeTitleDemo, 0, 0, nullptr, false},
      {kModeMainMenu, 1, 0, nullptr, false},
      {17, 0, 0, nullptr, false},
  };
  CountTargetDrops();
  for (const Case& c : cases) {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = c.mode;
    // A value that is neither 0 nor left by chance: afterwards 0 means cleared and 7 means
    // untouched.
    for (GAME_CPlayerRecord& record : work.PlayerRecord) record.BattleResult = 7;
    State().challenger = c.challenger;
    State().networkBreak = c.networkBreak;
    VX_TaskNode* next = nullptr;
    // One count per off-screen target, eight in all. Leaving for a battle gives {0, 1, 1, 0, 0, 0,
    // 0, 0}, any other way out all zeros.
    const std::vector<int> released = TargetDropsDuring([&] { next = Leave(); });
    // Only a battle, which writes them before it reads them, finds the side pictures'
    // targets 1 and 2 given back; the character select shows target 1 as it was left.
    const int battle = c.next == &typeid(SCENE_CBattle) ? 1 : 0;
    EXPECT_EQ(released, (std::vector<int>{0, battle, battle, 0, 0, 0, 0, 0})) << c.mode;
    if (c.next) {
      ASSERT_NE(next, nullptr) << c.mode;
      EXPECT_EQ(typeid(*next), *c.next) << c.mode;
    } else {
      EXPECT_EQ(next, nullptr) << c.mode;
    }
    for (const GAME_CPlayerRecord& record : work.PlayerRecord) EXPECT_EQ(record.BattleResult, c.clearsBattleWord ? 0u : 7u) << c.mode;
    // Removes the scene just created, so that the next case can't take it for its own.
    app_.TaskList().DeleteAll();
  }
}

TEST_F(VSInfoTest, TheBuildRegistersEachSidesArtAndNamePlateWithTheAlternateCode) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  work.BattleSlot[0].Fighter = 3;
  work.BattleSlot[1].Fighter = 11;
  work.BattleSlot[1].BossFlag = 1;
  // Two letters and the terminating zero. Fighter 3 gives "im"; fighter 11 gives "iv", or "q1"
  // while the boss flag is set.
  char code[2][3];
  SCENE_CVSInfo::SideCode(0, code[0]);
  SCENE_CVSInfo::SideCode(1, code[1]);
  EXPECT_STREQ(code[0], "im");
  EXPECT_STREQ(code[1], "q1");
  work.BattleSlot[1].BossFlag = 0;
  char plain[3];
  SCENE_CVSInfo::SideCode(1, plain);
  EXPECT_STREQ(plain, "iv");
  // Set again because the build below must pick side 1's alternate plate.
  work.BattleSlot[1].BossFlag = 1;

  // Widths tell the entries apart: the plate pack holds side 0's plate twice (the last
  // counts) and side 1's alternate plate; a missing plate would show entry 0.
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // The slot's buffer has to be made at the pack's size before the bytes are copied in. A failed
  // Store leaves the lambda there, so nothing is written to a missing buffer.
  auto store = [&](uint32_t slot, const kit::Bytes& bytes) {
    ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
    std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
  };
  store(SCENE_CVSInfo::kNamePlateSlot, kit::WritePac({{"cmn_nm_d_dv.hip", Image(2, 2)},
                                                      {"cmn_nm_d_im.hip", Image(4, 2)},
                                                      {"cmn_nm_d_q1.hip", Image(6, 2)},
                                                      {"cmn_nm_d_im.hip", Image(8, 2)}}));
  // Each art slot gets a picture 10 plus its slot number wide, so a width names the slot it came
  // from. The two sides have neighbouring slots, hence the last one is the bust slot plus 1.
  for (uint32_t slot = SCENE_CVSInfo::kArtFSlot; slot <= SCENE_CVSInfo::kBustSlot + 1; ++slot)
    store(slot, kit::WritePac({{"art.hip", Image(10 + slot, 2)}}));
  SCENE_CVSInfoFactory factory;
  auto* scene = static_cast<SCENE_CVSInfo*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
  scene->Build();
  // Looks a registered name up and measures its texture. An unregistered name gives 0, which
  // matches none of the expected widths.
  auto width = [&](const char* name) -> uint32_t {
    uint32_t list = 0;
    if (!manager->GetTextureInfo(name, &list, nullptr, nullptr, nullptr)) return 0;
    return VX_TextureListTable::Get()->Get(list)->GetTexture(0)->GetWidth();
  };
  // Side 0's plate is in the pack with widths 4 and 8, and the later one wins. Width 2 would mean
  // that the lookup fell back to the first entry.
  EXPECT_EQ(width("cmn_nm_d1p.hip"), 8u);
  EXPECT_EQ(width("cmn_nm_d2p.hip"), 6u);
  EXPECT_EQ(width("cmn_ch_f1p.hip"), 10u + SCENE_CVSInfo::kArtFSlot);
  // Side 1 reads the slot after the bust slot: 10 + (kBustSlot + 1) is 11 + kBustSlot.
  EXPECT_EQ(width("cmn_bl_c2p.hip"), 11u + SCENE_CVSInfo::kBustSlot);
  uint32_t target = 0;
  EXPECT_EQ(manager->GetTextureInfo("prerender2p.hip", &target, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(target, 102u);
  EXPECT_EQ(work.Flags & GAME_CCreditTask::kCreditGame, GAME_CCreditTask::kCreditGame);
  // The slot table is shared, so the packs stored here are freed before the next test.
  slots->FreeAll();
}

TEST_F(VSInfoTest, OnlyANetworkBattlesBuildMarksTheThreeStorageJobs) {
  uint32_t* jobs = GetOnlineStorageTransfer()->jobState;
  for (uint32_t mode : {kModeArcade, kModeVersus, kModeNetwork}) {
    GAME_GetGameWork().GameMode = mode;
    // Cleared before each build, so that a mark from one mode can't be read as the work of the
    // next.
    std::fill(jobs, jobs + 3, 0u);
    SCENE_CVSInfoFactory factory;
    static_cast<SCENE_CVSInfo*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority))->Build();
    const uint32_t marked = mode == kModeNetwork ? 1 : 0;
    for (int job = 0; job < 3; ++job) EXPECT_EQ(jobs[job], marked) << "mode " << mode << ", job " << job;
  }
  std::fill(jobs, jobs + 3, 0u);
}

// A challenger's join released the battle's load: whatever the mode, no battle follows.
// Modes with a battle go back to the character select (versus, training, tutorial and
// challenge clearing both players' per-battle word first); the modes without a next scene
// and a broken network match stay without one.
TEST_F(VSInfoTest, AChallengerNeverLeadsToTheBattle) {
  // The three ways out: character select with the battle word kept, character select with it
  // cleared, and no scene at all.
  enum Next { kSelect, kSelectCleared, kNone };
  const struct {
    uint32_t mode;
    uint32_t networkBreak;
    Next next;
  } cases[] = {{0, 0, kSelect},         {1, 0, kSelect},          {2, 0, kSelect},  {3, 0, kSelectCleared},
               {4, 0, kSelect},         {4, 1, kNone},            {5, 0, kSelect},  {6, 0, kSelect},
               {7, 0, kNone},           {8, 0, kSelect},          {9, 0, kNone},    {10, 0, kSelectCleared},
               {11, 0, kSelectCleared}, {12, 0, kSelect},         {13, 0, kNone},   {14, 0, kSelectCleared},
               {15, 0, kSelect},        {16, 0, kSelect},         {17, 0, kNone}};
  for (const auto& c : cases) {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = c.mode;
    for (GAME_CPlayerRecord& record : work.PlayerRecord) record.BattleResult = 5;
    // A challenger in every row. Mode 4 appears twice, since a network match goes back to the
    // select after a challenge but has no next scene once the match is broken.
    State().challenger = 1;
    State().networkBreak = c.networkBreak;
    VX_TaskNode* next = Leave();
    if (c.next == kNone) {
      EXPECT_EQ(next, nullptr) << "mode " << c.mode;
    } else {
      ASSERT_NE(next, nullptr) << "mode " << c.mode;
      EXPECT_EQ(typeid(*next), typeid(SCENE_CCharSelect)) << "mode " << c.mode;
    }
    const uint32_t word = c.next == kSelectCleared ? 0u : 5u;
    // The marker 5 must survive in both records except in the clearing modes 3, 10, 11 and 14,
    // where both become 0.
    for (const GAME_CPlayerRecord& record : work.PlayerRecord) EXPECT_EQ(record.BattleResult, word) << "mode " << c.mode;
    app_.TaskList().DeleteAll();
  }
}

TEST_F(VSInfoTest, ATargetChildRoutesLayers33And34IntoTheTargetsOverTheSidesColours) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.SceneId = SCENE_CVSInfo::kSceneNumber;
  work.BattleSlot[0].Fighter = 0;
  work.BattleSlot[1].Fighter = 13;
  // The main object makes the Target child and moves itself to layer 36; the child's own command
  // does the routing into the targets.
  Load({{{"MainObject", {Ui("VSCreateTargetChild", {1}), Ui("VSRenderLayer36"), Ui("Wait", {100})}},
         {"Target", {Ui("VSRenderLayer34"), Ui("Wait", {100})}}},
        {}});
  GAME_CETCObjParam* main = Create("MainObject");
  Frame();
  EXPECT_EQ(main->renderLayer, 36u);
  // The first frame ran the script commands; the commands recorded in this second one show the
  // routing in force.
  const std::vector<RecordedCommand> drawn = Frame();
  std::vector<uint32_t> targets, clears;
  for (const RecordedCommand& c : drawn) {
    // Both lists keep the order of recording, so the test also fixes that side 0's target 1 comes
    // before side 1's target 2, each cleared to its own side's colour.
    if (c.opcode == 0x1014) targets.push_back(c.As<VX_StatePayload>().argument);
    if (c.opcode == 0x1012) clears.push_back(c.As<VX_StatePayload>().argument);
  }
  EXPECT_EQ(targets, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(clears, (std::vector<uint32_t>{GAME_CETCManager::GetSideThemeColour(0), GAME_CETCManager::GetSideThemeColour(1)}));
  uint32_t args[7] = {};
  EXPECT_EQ(manager->vsInfo.Execute(232, args), 0);
}

}  // namespace

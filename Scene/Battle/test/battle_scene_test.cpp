/*
 * Steps a battle scene by hand through loading, rounds and exit, and checks which scene it leaves
 * for. The fixture installs its own application, puts two plain fighters into the shared object
 * manager and resets the process-wide state that the scene reads. Tests of a running battle go
 * through StartedBattle, which repeats Step until phase 8, or phase 10 in network play; exit tests
 * set phase 9 directly and skip the loading. Much of the state lives in singletons, so the tests
 * set what they depend on before the scene's update and clear leftovers afterwards.
 */
#include "Scene/Battle/battle_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/test/load_fixture.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "engine/core/application.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/test/sound_rig.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/training_mode_info.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/replay_data.h"
#include "game/ui/etc_manager.h"
#include "game/ui/match_screens.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/title_loop.h"
#include "tools/kit/battle_packs.h"
#include "tools/kit/stage_pack.h"

namespace {

using Seq = BATTLE_CSequence;

// Battles of the sample's fighters (2 and 4) on its stage, read from the sample tree.
class BattleSceneTest : public LoadFolderTest {
 protected:
  // Puts process-wide state into a known versus match before any scene exists. The previous
  // application pointer is kept in saved_, because the system manager must get it back before app_
  // is destroyed.
  void SetUp() override {
    LoadFolderTest::SetUp();
    ASSERT_TRUE(PutBattleFiles(root_ + "/data"));
    saved_ = VX_GetSystemManager()->application;
    VX_GetSystemManager()->application = &app_;
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeVersus;
    work.Flags = 0;
    work.CurrentSide = 0;
    for (int side = 0; side < 2; ++side) {
      work.PlayerRecord[side].State = 1;
      work.BattleSlot[side] = GAME_CBattleSlot();
      // Comes after the slot is reset, which would wipe it. Side 0 gets fighter 2 and side 1 gets
      // 2 + 2 * 1 = 4; the winner screen test relies on these two numbers.
      work.BattleSlot[side].Fighter = 2 + 2 * side;
    }
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    GAME_GetNetSequence()->Reset();
    GetReplayData()->playbackState = 0;
    GetBattlePauseMenu()->active = 0;
    // The manager receives bare pointers to fixture members, so TearDown has to clear them before
    // the fixture goes away. Both start at the full 10000 health, the base for the carried health
    // in the spectator test.
    for (int p = 0; p < 2; ++p) {
      fighter_[p].player = p;
      fighter_[p].maxHealth = fighter_[p].health = 10000;
      manager_->fighter[p] = &fighter_[p];
    }
    manager_->eventCount = 0;
    GAME_GetFadeController()->enabled = 1;
  }
  // Tasks are deleted first, while the fighters and app_ are still installed, so a scene that is
  // being destroyed finds the same surroundings it ran in. The shared pointers are then taken
  // back, since the manager and the system manager outlive this fixture.
  void TearDown() override {
    app_.TaskList().DeleteAll();
    manager_->fighter[0] = manager_->fighter[1] = nullptr;
    VX_GetSystemManager()->application = saved_;
    GAME_GetNetworkSession()->Reinitialise();
    GetBattlePauseMenu()->active = 0;
    LoadFolderTest::TearDown();
  }

  // Adds the scene without updating it, so a test can still change its phase or the global state
  // before the first Update.
  SCENE_CBattle* AddBattle() {
    SCENE_CBattleFactory factory;
    return static_cast<SCENE_CBattle*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
  }
  // One update of the scene; a set it asks the load task for is read at once (the load
  // task's reading is tested on its own).
  void Step(SCENE_CBattle* scene) {
    // The scene goes first because its update is what creates the load task or asks it for a set.
    // The task is looked up anew each time, by priority, as it may not exist yet. Only
    // kStartRequested triggers the read; a task that a test has put into another state is left
    // alone.
    scene->Update();
    auto* task = static_cast<BATTLE_CLoadTask*>(
        app_.TaskList().Find(VX_TaskSerchEngine_PriorityEqual(BATTLE_CLoadTask::kPriority)));
    if (task && task->state == BATTLE_CLoadTask::kStartRequested) ReadSetAtOnce(task);
  }
  // Walks a new scene to its frame phase (or to phase 10 in network play).
  SCENE_CBattle* StartedBattle() {
    // The limit of 20 steps turns a stuck scene into a failed check instead of a hang. The scene
    // is returned whatever phase it reached, which is why callers compare the phase before going
    // on.
    SCENE_CBattle* scene = AddBattle();
    for (int i = 0; i < 20 && scene->phase != 8 && scene->phase != 10; ++i) Step(scene);
    return scene;
  }
  // This machine's record (record 0, named the room's host too) in a room, with these flags.
  static void OwnRecord(uint16_t flags) {
    // Static and without a scene, so a test can enter the room before the battle is created. The
    // mode is not touched: callers set kModeNetwork themselves.
    GAME_CNetworkSession* session = GAME_GetNetworkSession();
    GAME_CMemberRecord& self = session->room.members[0];
    self.presence = GAME_CMemberRecord::kPresent;
    self.st.flags = flags;
    session->room.self = session->room.host = 0;
    session->room.state = GAME_CRoomBlock::kInRoom;
  }
  // Dead tasks stay linked until the list's Run removes them, so they are left out of the count.
  int CountTasks(uint32_t priority) {
    int n = 0;
    for (VX_TaskNode* t = app_.TaskList().First(); t; t = static_cast<VX_TaskNode*>(t->next))
      n += t->priority == priority && t->state != VX_TaskNode::kDead;
    return n;
  }
  // The scene the battle left for: the live scene-priority task that is not a battle.
  VX_TaskNode* NextScene() {
    // The battle that has just ended is still in the list with the same priority, hence the check
    // by type as well as by state. Null means that no following scene was created, which some
    // tests expect.
    for (VX_TaskNode* t = app_.TaskList().First(); t; t = static_cast<VX_TaskNode*>(t->next))
      if (t->priority == SCENE_CBase::kPriority && !dynamic_cast<SCENE_CBattle*>(t) && t->state != VX_TaskNode::kDead)
        return t;
    return nullptr;
  }
  // Puts the sequence one fight frame from its end: the match is over and the next round
  // leaves on the frame the step counter passes 60.
  void EndOnStep(int stepsLeft) {
    // With stepsLeft 1 the counter starts at 60 and the next step brings it to 61, past the limit.
    // With 2 it starts at 59, so the first step reaches 60 and the second one ends the battle.
    Seq& seq = manager_->sequence;
    seq.phase = Seq::kRoundEnd;
    seq.step = 5;
    seq.flags = Seq::kMatchOver;
    seq.stepFrames = 61 - stepsLeft;
  }

  BattleTables tables_;
  VXWin_CApplication app_;
  VXWin_CApplication* saved_ = nullptr;
  // One instance is shared by all tests in the process, so counters and sequence values survive
  // from one test to the next unless they are reset.
  BATTLE_CObjectManager* manager_ = BATTLE_CObjectManager::GetInstance();
  OBJ_CCharBase fighter_[2];
};

// Adds the load task before the battle, already marked as loading, so the scene has to adopt it.
// The count of 1 shows that no second task was added, and phase 3 after ten updates shows that the
// scene does not go on without the data.
TEST_F(BattleSceneTest, AStartedLoadTaskIsUsedAsItIsAndTheSceneWaitsForIt) {
  SCENE_CLoadTask_Factory loader;
  auto* task = static_cast<BATTLE_CLoadTask*>(app_.TaskList().AddTask(&loader, BATTLE_CLoadTask::kPriority));
  task->state = BATTLE_CLoadTask::kLoading;
  SCENE_CBattle* scene = AddBattle();
  for (int i = 0; i < 10; ++i) scene->Update();
  EXPECT_EQ(scene->phase, 3u) << "waits for the stage set";
  EXPECT_EQ(CountTasks(BATTLE_CLoadTask::kPriority), 1);
  EXPECT_EQ(task->mode, BATTLE_CLoadTask::kStageSet);
  EXPECT_EQ(GAME_GetGameWork().SceneId, 11u);
  // Called directly because Step reads a set only in kStartRequested, and this task was put into
  // kLoading by hand. The fighter set that follows is requested by the scene itself, so Step can
  // serve it.
  ReadSetAtOnce(task);
  for (int i = 0; i < 10 && scene->phase != 8; ++i) Step(scene);
  EXPECT_EQ(scene->phase, 8u);
  EXPECT_EQ(task->mode, BATTLE_CLoadTask::kFighterSet);
  EXPECT_EQ(GAME_GetFadeController()->enabled, 0u) << "the battle runs the fade layers";
  EXPECT_TRUE(GAME_GetGameWork().Flags & 0x2);
  EXPECT_EQ(manager_->sequence.roundNumber, 1);
}

// The last battle's round counters do not reach the next battle's first frame.
TEST_F(BattleSceneTest, ABattleStartsFromClearedRoundCounters) {
  // Leftovers are planted before the scene is created; each value is nonzero, so a counter that
  // the start-up forgets to clear shows up below.
  manager_->fightFrame = 1799;
  manager_->koSlowCounter = 160;
  manager_->slowMotionFrames = 12;
  manager_->slowMotion = 1;
  manager_->darkeningFrames1 = manager_->darkeningFrames2 = 5;
  manager_->darkeningFrames3[1] = 7;
  manager_->darkeningMode = 2;
  SCENE_CBattle* scene = StartedBattle();
  ASSERT_EQ(scene->phase, 8u);
  EXPECT_EQ(manager_->fightFrame, 0);
  EXPECT_EQ(manager_->koSlowCounter, 0);
  EXPECT_EQ(manager_->slowMotionFrames, 0);
  EXPECT_EQ(manager_->slowMotion, 0u);
  EXPECT_EQ(manager_->darkeningFrames1 + manager_->darkeningFrames2 + manager_->darkeningFrames3[1], 0);
  EXPECT_EQ(manager_->darkeningMode, 0);
}

TEST_F(BattleSceneTest, APauseFreezesTheWorldButTheFrameGoesOn) {
  SCENE_CBattle* scene = StartedBattle();
  ASSERT_EQ(scene->phase, 8u);
  // The events queued while the battle started (the round start clears the slow motion)
  // are applied first, so the first frame after the pause counts the slow motion down only.
  manager_->ProcessEvents();
  // Forces the fight phase, in which a running step takes one off the timer. Ten paused updates
  // must leave both the timer and the slow motion count of 5 unchanged; the single update after
  // the pause takes exactly one off each, giving 4.
  Seq& seq = manager_->sequence;
  seq.phase = Seq::kFight;
  const int32_t timer = seq.timer;
  GetBattlePauseMenu()->active = 1;
  manager_->slowMotionFrames = 5;
  for (int i = 0; i < 10; ++i) scene->Update();
  EXPECT_EQ(seq.timer, timer);
  EXPECT_EQ(manager_->slowMotionFrames, 5);
  GetBattlePauseMenu()->active = 0;
  scene->Update();
  EXPECT_EQ(seq.timer, timer - 1);
  EXPECT_EQ(manager_->slowMotionFrames, 4);
}

TEST_F(BattleSceneTest, FastPlayRunsAnUndrawnStepUntilTenFramesBeforeTheRoundsEnd) {
  GAME_GetGameWork().GameMode = kModeReplay;
  SCENE_CBattle* scene = StartedBattle();
  Seq& seq = manager_->sequence;
  seq.phase = Seq::kFight;
  // The timer has to run here, because its drop is what tells how many steps one update made.
  seq.flags &= ~Seq::kNoTimer;
  ReplayData* replay = GetReplayData();
  replay->playbackState = ReplayData::kFastPlay;
  const uint8_t recordedFrames[4] = {100, 0, 0, 0};  // round 0's frame count, little-endian
  std::memcpy(replay->image + ReplayData::kRoundBlocksOffset + ReplayData::kFrameCountOffset, recordedFrames, 4);
  // The recorded round has 100 frames, so the limit lies at 100 - 10 = 90. At frame 89 the update
  // still makes two steps and the timer loses 2; at frame 90 it makes one. The frame and the
  // starting timer are set again for the second check, so it does not depend on what the first
  // update changed.
  replay->frameInRound = 89;
  int32_t timer = seq.timer;
  scene->Update();
  EXPECT_EQ(seq.timer, timer - 2);
  replay->frameInRound = 90;
  timer = seq.timer;
  scene->Update();
  EXPECT_EQ(seq.timer, timer - 1);
  replay->playbackState = 0;
}

TEST_F(BattleSceneTest, CatchUpStepsRunOnlyWhileTheBattleIsNotOver) {
  GAME_GetGameWork().GameMode = kModeNetwork;
  OwnRecord(GAME_CMemberState::kHost | GAME_CMemberState::kFighter);  // alone: nobody to wait for
  // Set before the battle starts, because the start copies it into this machine's member record,
  // where the check below expects the same 3.
  GetOnlineStorageTransfer()->counter = 3;
  SCENE_CBattle* scene = StartedBattle();
  ASSERT_EQ(scene->phase, 10u);
  scene->Update();
  ASSERT_EQ(scene->phase, 8u);
  EXPECT_EQ(GAME_GetNetworkSession()->Self()->st.battleWord, 3) << "the battle start reports the disconnect counter";
  GetOnlineStorageTransfer()->counter = 0;
  Seq& seq = manager_->sequence;
  seq.phase = Seq::kFight;
  seq.flags &= ~Seq::kNoTimer;
  GAME_CNetSequence* sequencer = GAME_GetNetSequence();
  // The other side's words are all in: no step waits for them.
  for (auto& counts : sequencer->Exchange().receivedCount) counts[0] = counts[1] = GAME_CNetExchange::kFrames;
  for (uint32_t request : {0u, 1u, 2u, 3u}) {
    sequencer->catchUpRequest = request;
    // Raised again for each request, so the check after the update can tell whether the extra
    // steps cleared it.
    sequencer->framePending = 1;
    const int32_t timer = seq.timer;
    scene->Update();
    // Total steps per update: request 1 gives one extra step and request 2 gives two, while 0 and
    // 3 give just the normal one. The pending frame is consumed only when extra steps ran.
    const int32_t steps = request == 1 ? 2 : request == 2 ? 3 : 1;
    EXPECT_EQ(timer - seq.timer, steps) << "request " << request;
    EXPECT_EQ(sequencer->framePending, steps > 1 ? 0u : 1u);
  }
  // Request 2 on the frame the battle ends: the first extra step ends it, the second does
  // not run.
  EndOnStep(2);
  // The counter stands at 59: the normal step makes it 60 and the first extra step 61, which ends
  // the battle with one requested step still left over.
  sequencer->catchUpRequest = 2;
  // Emptied so that the count of 1 below comes from this update alone; a step run after the end
  // could queue a second next round.
  manager_->eventCount = 0;
  scene->Update();
  EXPECT_TRUE(seq.IsFinished());
  EXPECT_EQ(scene->phase, 9u);
  EXPECT_EQ(manager_->eventCount, 1) << "one next round only";
  EXPECT_EQ(GAME_GetFadeController()->enabled, 1u);
  EXPECT_FALSE(GAME_GetGameWork().Flags & 0x2);
}

// Bank 3 with one short sound and channel 13 with one player on the manual mixer, as the
// sound start-up registers them; gone again with the object.
struct Bank3Channel : SoundRig {
  // Builds the chain from a cue to a voice: a bank with one cue, a player list with one player and
  // its decoder, and last the two routing entries. Those entries tie the indices handed out by the
  // tables to the fixed numbers 3 and 13, so game code that goes by routing number reaches this
  // bank and channel whatever indices they got.
  Bank3Channel() {
    VX_CSoundListFactory banks;
    EXPECT_EQ(VX_SoundBankTable::Get().Add(&banks, &bank), 1);
    VX_CSoundList* cues = VX_SoundBankTable::Get().Get(bank);
    cues->Reserve(1);
    VX_CSoundFactory sounds;
    uint32_t sound = 0;
    cues->AddSound(&sounds, "jingle", &sound);
    const kit::Bytes& file = Wave(Ramp(4000), 1, 16000);
    // The cue is given the address of the wave bytes, so they have to stay alive for as long as
    // the cue can play.
    cues->GetSound(sound)->data = file.data();
    cues->GetSound(sound)->size = uint32_t(file.size());
    VX_SoundPlayerTable& players = VX_SoundPlayerTable::Get();
    players.Create(4);
    VXDX_CSoundMainPlayerFactory mains;
    players.SetMainPlayer(&mains);
    VX_CSoundPlayerListFactory lists;
    EXPECT_EQ(players.Add(&lists, &list), 1);
    VX_CSoundPlayerList* channel = players.GetList(list);
    channel->Reserve(1);
    VXDX_CSoundPlayerFactory playerFactory;
    VX_CSoundFormat_WAVFactory decoder;
    uint32_t at = 0;
    channel->Add(&playerFactory, &at);
    channel->GetSound(at)->SetDecoder(&decoder);
    const VX_SoundChannelConfig config = Channel(1, 16000, 8192);
    EXPECT_EQ(channel->GetSound(at)->Create(&config), 1);
    SetSoundRoutingEntry(GetSoundRouting(), &bank, 3);
    SetSoundRoutingEntry(GetSoundRouting(), &list, 13);
  }
  // Puts the whole routing back to its default instead of a saved copy, so entries set by anyone
  // else are lost too. This body runs before the SoundRig base is torn down.
  ~Bank3Channel() { *GetSoundRouting() = GAME_CSoundRouting(); }
  VX_CSoundPlayer* Player() const { return VX_SoundPlayerTable::Get().GetList(list)->GetSound(0); }

  // Filled in by the tables' Add calls in the constructor; Player() looks up its list through the
  // second one.
  uint32_t bank = 0, list = 0;
};

// The break into a ranked match while the player fights alone: its jingle (cue 0 of bank
// 3) plays with play flag 0x8, so the fade of every sound to 0 that follows it does not
// silence it.
TEST_F(BattleSceneTest, ABreakIntoARankedMatchPlaysItsJingleAboveTheFade) {
  SCENE_CBattle* scene = StartedBattle();
  ASSERT_EQ(scene->phase, 8u);
  // A local of the test, so the routing is back to default before TearDown deletes the scene.
  const Bank3Channel sound;
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  network->stepId = 12;
  // Starts with 0x2 alone. The expected 0x6 means that this bit stays, 0x4 is added, and neither
  // 0x1 nor 0x8 is set.
  network->battleFlags = 0x2;
  scene->Update();
  EXPECT_EQ(network->battleFlags & 0xF, 0x6u) << "closed to a second break; the break runs";
  EXPECT_STREQ(sound.Player()->GetName()->text, "jingle");
  EXPECT_EQ(sound.Player()->GetPlayFlags(), 0x8u);
}

TEST_F(BattleSceneTest, ANetworkExitLeavesTheSynchronisationWithoutStartingTheRounds) {
  GAME_GetGameWork().GameMode = kModeNetwork;
  SCENE_CBattle* scene = StartedBattle();
  ASSERT_EQ(scene->phase, 10u);
  // A marker: starting the sequence would set the round number to 1, so a 7 that survives to the
  // end proves the start was skipped.
  manager_->sequence.roundNumber = 7;
  GAME_GetNetworkSession()->Reinitialise();
  scene->Update();
  EXPECT_EQ(scene->phase, 10u) << "waits for the room";
  // Without a request the scene stays in phase 10. With one it goes straight to phase 9 and keeps
  // the value as its exit code, and the update after that creates no following scene.
  GAME_GetNetworkModeWork()->exitRequest = 5;
  scene->Update();
  EXPECT_EQ(scene->phase, 9u);
  EXPECT_EQ(scene->networkExitCode, 5u);
  EXPECT_EQ(manager_->sequence.roundNumber, 7) << "the sequence was not started";
  scene->Update();
  EXPECT_EQ(NextScene(), nullptr) << "the network layer leads on";
}

TEST_F(BattleSceneTest, TheSceneEndsItsBattleAndReleasesTheLoadTask) {
  SCENE_CBattle* scene = StartedBattle();
  // Nonzero beforehand, so the 0 checked at the end shows that ending the battle cleared it.
  GAME_GetGameWork().BattleCameraWord = 1;
  EndOnStep(1);
  scene->Update();
  ASSERT_EQ(scene->phase, 9u);
  // The end takes two updates: the first moves the scene to phase 9, this one creates the next
  // scene and marks the battle dead. The object still exists here, so its state can be read; after
  // the Run below the pointer must not be used.
  scene->Update();
  EXPECT_EQ(scene->state, VX_TaskNode::kDead);
  ASSERT_NE(NextScene(), nullptr);
  app_.TaskList().Run();  // deletes the dead scene
  EXPECT_EQ(GAME_GetGameWork().BattleCameraWord, 0u);
  EXPECT_EQ(CountTasks(BATTLE_CLoadTask::kPriority), 0);
}

TEST_F(BattleSceneTest, TheBattleLetsGoOfThePadsWhenItEnds) {
  class Keys : public GAME_KeyControler {
   public:
    int TestDeviceButton(uint32_t) override { return 0; }
    void BindDefaults() override {}
  } keys[2];
  VX_SystemManager* system = VX_GetSystemManager();
  GAME_KeyControler* saved[2] = {system->battleKey[0], system->battleKey[1]};
  for (int k = 0; k < 2; ++k) system->battleKey[k] = &keys[k], keys[k].externallyDriven = 1;
  SCENE_CBattle* scene = StartedBattle();
  EndOnStep(1);
  scene->Update();
  scene->Update();
  app_.TaskList().Run();
  EXPECT_EQ(keys[0].externallyDriven, 0u);
  EXPECT_EQ(keys[1].externallyDriven, 0u);
  for (int k = 0; k < 2; ++k) system->battleKey[k] = saved[k];
}

TEST_F(BattleSceneTest, AFailedLoadReturnsToTheTitle) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.RequestedTopMode = 0;
  SCENE_CBattle* scene = AddBattle();
  BATTLE_CLoadTask* task = nullptr;
  // Updates the scene directly instead of through Step, which would read the requested set at once
  // and leave no load to fail. The loop stops as soon as the scene has added its load task.
  for (int i = 0; i < 5 && !task; ++i) {
    scene->Update();
    task = static_cast<BATTLE_CLoadTask*>(
        app_.TaskList().Find(VX_TaskSerchEngine_PriorityEqual(BATTLE_CLoadTask::kPriority)));
  }
  ASSERT_NE(task, nullptr);
  task->state = BATTLE_CLoadTask::kFailed;
  for (int i = 0; i < 5; ++i) scene->Update();
  EXPECT_EQ(scene->phase, 3u) << "the battle never starts";
  EXPECT_EQ(work.RequestedTopMode, 1u);
  // BattleSceneTest::SetUp does not reset this request, so it is withdrawn here to keep it from
  // reaching a later test.
  work.RequestedTopMode = 0;
}

// The next scene by game mode and result.
TEST_F(BattleSceneTest, TheNextSceneFollowsTheModeAndTheResult) {
  struct Case {
    const char* name;
    uint32_t mode;
    int humans;  // 0 none, 1 side 0, 2 both
    int32_t winner;
    // Runs after the loop has reset the sequence, since a value such as the challenger flag would
    // otherwise be wiped before the scene sees it.
    std::function<void()> arrange;
    // A reference, because std::type_info cannot be copied; typeid results live until the program
    // ends.
    const std::type_info& next;
  } cases[] = {
      {"versus", kModeVersus, 2, 0, [] {}, typeid(SCENE_CCharSelect)},
      {"training draw", kModeTraining, 1, -1, [] {}, typeid(SCENE_CCharSelect)},
      {"story", kModeStory, 1, 0, [] {}, typeid(SCENE_CAdv)},
      {"replay", kModeReplay, 2, 1, [] {}, typeid(SCENE_CReplayTheater)},
      {"tutorial", kModeTutorial, 1, 0, [] {}, typeid(SCENE_CTutorialUI)},
      {"legion", kModeLegion, 1, 0, [] {}, typeid(SCENE_CLegion)},
      {"demo", kModeTitleDemo, 0, 0, [] {}, typeid(SCENE_CTitleLoop)},
      {"gallery", kModeGallery, 0, 0, [] {}, typeid(SCENE_CTitleLoop)},
      {"single player win", kModeSinglePlayer, 1, 0, [] {}, typeid(SCENE_CWinner)},
      {"network player", kModeNetwork, 2, 0, [] {}, typeid(SCENE_CMatchResult)},
      {"arcade draw", kModeArcade, 1, -1, [] {}, typeid(SCENE_CWinner)},
      {"arcade without a person", kModeArcade, 0, 0, [] {}, typeid(SCENE_CTitleLoop)},
      {"endless without a person", kModeEndless, 0, 1, [] {}, typeid(SCENE_CTitleLoop)},
      {"arcade challenger", kModeArcade, 1, 0, [] { BATTLE_CObjectManager::GetInstance()->sequence.challenger = 1; },
       typeid(SCENE_CCharSelect)},
      {"arcade computer wins", kModeArcade, 1, 1, [] { GAME_GetGameWork().PlayerRecord[0].Stage = 5; },
       typeid(SCENE_CWinner)},
      {"arcade computer wins the last stage", kModeArcade, 1, 1,
       [] { GAME_GetGameWork().PlayerRecord[0].Stage = 11; }, typeid(SCENE_CEnding)},
  };
  for (const Case& c : cases) {
    // The game work is shared by all cases, and the loop resets just the fields below. A Stage set
    // by one case is still there for the next, so a case that depends on it has to set its own
    // value.
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = c.mode;
    work.PlayerRecord[0].State = c.humans >= 1;
    work.PlayerRecord[1].State = c.humans == 2;
    work.PlayerRecord[0].RankingKind = 0;
    work.BattleSlot[0].Committed = c.humans >= 1;
    manager_->sequence = Seq();
    manager_->sequence.matchWinner = c.winner;
    c.arrange();
    SCENE_CBattle* scene = AddBattle();
    // Goes straight to the exit phase. No load task or running round is needed, as the outcome
    // comes from the sequence and the game work prepared above.
    scene->phase = 9;
    scene->Update();
    VX_TaskNode* next = NextScene();
    ASSERT_NE(next, nullptr) << c.name;
    EXPECT_EQ(typeid(*next), c.next) << c.name;
    EXPECT_EQ(scene->state, VX_TaskNode::kDead) << c.name;
    // Also removes the scene this case led to; otherwise NextScene could find it again in the next
    // case and report the wrong type.
    app_.TaskList().DeleteAll();
  }
}

// Without a winner the loser is side 0: a draw ends the run of a player on side 0 and
// shows the winner screen without a winner to a player on side 1. The run's player side
// decides, whatever side owns the menus.
TEST_F(BattleSceneTest, AnAbyssDrawIsALossOnlyOnSide0) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeAbyss;
  for (int current : {0, 1}) {
    work.CurrentSide = 0;
    // The run's side differs from CurrentSide on the second pass, where CurrentSide stays 0 and
    // the player is on side 1. A scene that went by the menu side would treat both passes as
    // losses.
    GetAbyssState()->playerSide = uint32_t(current);
    work.PlayerRecord[0].State = current == 0;
    work.PlayerRecord[1].State = current == 1;
    // Cleared on both passes, so the mode and the result checked below can come only from this
    // exit. Mode 5 from the first pass would otherwise spoil the check for 0 in the second.
    GetAbyssUIState()->mode = 0;
    GAME_CETCManager::GetInstance()->winnerState.result = 0;
    manager_->sequence = Seq();
    SCENE_CBattle* scene = AddBattle();
    scene->phase = 9;
    scene->Update();
    VX_TaskNode* next = NextScene();
    ASSERT_NE(next, nullptr);
    if (current == 0) {
      EXPECT_EQ(typeid(*next), typeid(SCENE_CAbyssUI));
      EXPECT_EQ(GetAbyssUIState()->mode, 5u);
    } else {
      EXPECT_EQ(typeid(*next), typeid(SCENE_CWinner));
      EXPECT_EQ(GAME_CETCManager::GetInstance()->winnerState.result, 2);
      EXPECT_EQ(GetAbyssUIState()->mode, 0u) << "no loss is booked";
    }
    app_.TaskList().DeleteAll();
  }
  work.PlayerRecord[0].State = 1;
  work.PlayerRecord[1].State = 0;
  // A won battle on a run that is not over meets the next computer opponent.
  work.CurrentSide = 0;
  GetAbyssState()->StartRun(0);
  // Written after StartRun so that the mask is the one the scene finds. (1 << 19) - 1 sets bits 0
  // to 18, and taking out bit 9 leaves 0x7FDFF, which makes the choice of opponent predictable.
  GetAbyssState()->usedOpponents = ((1u << 19) - 1) & ~(1u << 9);  // only fighter 9 is left
  manager_->sequence = Seq();
  manager_->sequence.matchWinner = 0;
  SCENE_CBattle* scene = AddBattle();
  scene->phase = 9;
  scene->Update();
  ASSERT_NE(NextScene(), nullptr);
  const VX_TaskNode& next = *NextScene();
  EXPECT_EQ(typeid(next), typeid(SCENE_CVSInfo));
  EXPECT_EQ(work.BattleSlot[1].Fighter, 9);
  // The run state is global, so a fresh run replaces the nearly used-up opponent mask before other
  // tests see it.
  GetAbyssState()->StartRun(0);
}

TEST_F(BattleSceneTest, AWinnerScreenCarriesBothFightersAndTheWinner) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeSinglePlayer;
  manager_->sequence = Seq();
  // Side 1 wins, so the winner must be the fighter of its slot, 4, and the loser side 0's fighter
  // 2.
  manager_->sequence.matchWinner = 1;
  SCENE_CBattle* scene = AddBattle();
  scene->phase = 9;
  scene->Update();
  const WinnerState& winner = GAME_CETCManager::GetInstance()->winnerState;
  EXPECT_EQ(winner.result, 3);
  EXPECT_EQ(winner.winnerFighter, 4);
  EXPECT_EQ(winner.loserFighter, 2);
  EXPECT_EQ(winner.winnerSide, 1);
}

TEST_F(BattleSceneTest, ASpectatorCreatesNoSceneAndTheWinnerCarriesItsHealth) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeNetwork;
  OwnRecord(GAME_CMemberState::kMember | GAME_CMemberState::kWatcher);
  // A player-match room whose winner stays on, recovering 30% of its health.
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->room.settings.roomFlags = GAME_CNetworkSession::kPlayerMatchRoom;
  session->room.teamMode = 2;
  session->room.counter = 0;
  // Health is carried on a scale of 1000 for a full 10000: 6543 / 10 gives 654 with the rest
  // dropped, and the 30% recovery adds 300, so 954 is expected. Side 0 is expected at the full
  // 1000.
  fighter_[1].health = 6543;
  manager_->sequence = Seq();
  manager_->sequence.matchWinner = 1;
  SCENE_CBattle* scene = AddBattle();
  scene->phase = 9;
  scene->Update();
  // A watcher's machine leaves no scene behind, yet it still books the result: the last winner and
  // the carried health below are checked on that same machine.
  EXPECT_EQ(NextScene(), nullptr);
  EXPECT_EQ(GAME_GetNetworkSession()->Self()->requestedState, kMemberBackInRoom) << "it reports back to the room";
  GAME_CNetworkModeWork* network = GAME_GetNetworkModeWork();
  EXPECT_EQ(network->LastWinner(), 1);
  EXPECT_EQ(network->carriedHealth[1], 654 + 300);
  EXPECT_EQ(network->carriedHealth[0], 1000);
}

}  // namespace

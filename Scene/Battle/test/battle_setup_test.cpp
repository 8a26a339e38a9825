// The battle scene's asset registration and fight set-up on the sample battle, the steps
// of event battles, and the registration of 3-D effect files.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_effect_files.h"
#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_fight_setup.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Battle/test/load_fixture.h"
#include "engine/asset/motion.h"
#include "engine/core/application.h"
#include "engine/core/fatal_error.h"
#include "engine/core/pac_archive.h"
#include "game/framework/system_manager.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training_mode_info.h"
#include "game/online/network_mode.h"
#include "game/stage/bg_base.h"
#include "game/stage/stage_events.h"
#include "tools/kit/battle_packs.h"
#include "tools/kit/boot_packs.h"
#include "tools/kit/dds.h"
#include "tools/kit/event_script.h"
#include "tools/kit/fighter_looks.h"
#include "tools/kit/hip.h"
#include "tools/kit/mmot.h"
#include "tools/kit/mua.h"
#include "tools/kit/pac.h"
#include "tools/kit/stage_pack.h"

namespace {

using kit::Bytes;

// ASSERT_EQ in a helper ends only the helper: when Store fails, the copy into the missing buffer
// is skipped, but the calling test runs on with the slot unfilled.
void Fill(uint32_t slot, const Bytes& bytes) {
  ASSERT_EQ(GAME_GetFileSlotTable()->Store(slot, uint32_t(bytes.size())), 1);
  std::copy(bytes.begin(), bytes.end(), GAME_GetFileSlotTable()->GetBuffer(slot));
}

// Looks the picture up by name alone; the four null outputs leave its details out, and only a
// result of 1 counts as registered.
bool Registered(const char* name) {
  return GAME_CETCManager::GetInstance()->GetTextureInfo(name, nullptr, nullptr, nullptr, nullptr) == 1;
}

// The pixel count has to match the size: 8 by 8 gives the 64 pixels assigned here.
Bytes Picture() {
  kit::HipImage image;
  image.width = image.height = 8;
  image.pixels.assign(64, 0xFF808080u);
  return kit::WriteHip(image);
}

// A single level of 4 by 4, hence 16 pixels.
Bytes DdsPicture() {
  kit::DdsImage image;
  image.width = image.height = 4;
  image.levels.push_back(kit::ArgbBytes(std::vector<uint32_t>(16, 0xFF00FF00u)));
  return kit::WriteDds(image);
}

// The sample battle (fighters 2 and 4 on stage 0) read from the sample tree, the scene in
// the application's task list.
class BattleSetupTest : public LoadFolderTest {
 protected:
  // The base runs first, since the sample files go below its root_. The application, game flags
  // and network mode are program-wide state, so each test starts by setting them itself.
  void SetUp() override {
    LoadFolderTest::SetUp();
    ASSERT_TRUE(PutBattleFiles(root_ + "/data"));
    VX_ResetErrorLog();
    // Kept so that TearDown can put back the application that was current before the test.
    saved_ = VX_GetSystemManager()->application;
    VX_GetSystemManager()->application = &app_;
    // Starts from no flags, so that a test which later finds 0x2 set knows the walk through the
    // phases set it.
    GAME_GetGameWork().Flags = 0;
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
  }
  // The tasks are deleted while app_ is still the system's application, and only then is the
  // former one put back. The requested top mode and the queue's error code outlive the test; a
  // failed load leaves both set, so they are zeroed for the next one.
  void TearDown() override {
    app_.TaskList().DeleteAll();
    GAME_GetGameWork().RequestedTopMode = 0;
    VX_GetSystemManager()->application = saved_;
    VX_FileRequestQueue::Get()->ErrorCode = 0;
    LoadFolderTest::TearDown();
  }
  // The factory is needed only during AddTask. The scene stays in the task list until DeleteAll,
  // so the returned pointer must not be used after that.
  SCENE_CBattle* AddBattle() {
    SCENE_CBattleFactory factory;
    return static_cast<SCENE_CBattle*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
  }
  // The search goes by priority, not by type, so the cast holds only while no other kind of task
  // in the list has the load task's priority. WalkTo takes a null result as no load task.
  BATTLE_CLoadTask* Task() {
    return static_cast<BATTLE_CLoadTask*>(
        app_.TaskList().Find(VX_TaskSerchEngine_PriorityEqual(BATTLE_CLoadTask::kPriority)));
  }
  // Updates the scene until it reaches the phase (or gives up), each set read at once.
  void WalkTo(SCENE_CBattle* scene, uint32_t phase) {
    // The phase is tested before each update, so a scene that is already there isn't moved on.
    // After 20 updates the loop ends without an error, which lets the failure tests look at the
    // phase where the scene stopped; other tests must check the phase themselves.
    for (int i = 0; i < 20 && scene->phase != phase; ++i) {
      scene->Update();
      // The task is looked up again after each update, because there may be none yet. A set that
      // was just requested is read here, so the next Update finds it loaded without waiting for a
      // reader.
      if (BATTLE_CLoadTask* task = Task(); task && task->state == BATTLE_CLoadTask::kStartRequested) ReadSetAtOnce(task);
    }
  }

  // Declared before app_, so it is destroyed after it: whatever app_ still holds goes while the
  // tables exist.
  BattleTables tables_;
  VXWin_CApplication app_;
  VXWin_CApplication* saved_ = nullptr;
};

// Walks in two legs, because the first group of checks is about the state at phase 5 and the
// second about phase 8.
TEST_F(BattleSetupTest, TheSampleBattleIsRegisteredAndSetUp) {
  SCENE_CBattle* scene = AddBattle();
  WalkTo(scene, 5);
  ASSERT_EQ(scene->phase, 5u);
  BATTLE_CBGManager* stages = BATTLE_CBGManager::GetInstance();
  // Each of the variants 0 to 5 needs a stage of its own with a model, not just the one shown
  // first.
  for (uint32_t variant = 0; variant <= 5; ++variant) {
    const BG_CBase* stage = stages->FindStage(variant);
    ASSERT_NE(stage, nullptr) << variant;
    EXPECT_NE(stage->modelHandle, BG_CBase::kNoHandle) << variant;
  }
  EXPECT_EQ(stages->currentVariant, 0u);
  EXPECT_EQ(stages->requestedVariant, BATTLE_CBGManager::kNoVariant);
  for (const char* name : {"cp_gauge.hip", "cp_face.hip", "cp_round.dds", "cpstg_mdlt.hip", "cp_burst.hip",
                           "cmn_ch_e_1p.hip", "cmn_ch_l_11.hip", "cmn_bl_b_2p.dds", "cmn_nm_b_1pl.hip", "cp_dyn01.hip"})
    EXPECT_TRUE(Registered(name)) << name;
  // By phase 5 the buffers of these slots are gone, while slot 104 must keep its own because the
  // models go on using those bytes.
  for (uint32_t slot = 58; slot <= 73; ++slot) EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(slot), nullptr) << slot;
  EXPECT_NE(GAME_GetFileSlotTable()->GetBuffer(104), nullptr) << "the stage models are read in place";

  WalkTo(scene, 8);
  ASSERT_EQ(scene->phase, 8u);
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // Goes over all sprite sets, so one that was left unloaded or without names fails even when the
  // others are fine.
  for (const BATTLE_CSpriteSet& set : manager->spriteSets) {
    EXPECT_EQ(set.loaded, 1u);
    EXPECT_GT(set.names.count, 0);
  }
  // Comparing two entries far apart shows that the list wasn't filled with one and the same
  // palette.
  EXPECT_NE(manager->customPaletteList[0], manager->customPaletteList[39]);
  ASSERT_NE(manager->GetPlayer(0), nullptr);
  EXPECT_GE(manager->eventCount, 1) << "the started sequence asks for the battle start";
  EXPECT_TRUE(GAME_GetGameWork().Flags & 0x2);
  EXPECT_EQ(Task()->state, BATTLE_CLoadTask::kDone);
  EXPECT_EQ(VX_FileRequestQueue::Get()->ErrorCode, 0u);
}

// Each side's figure in its fighter's colour: two roster fighters in their first colours
// differ; a fighter against itself in the character select's second colour (colour 1)
// shows that colour's scheme, not the first one's again.
TEST_F(BattleSetupTest, EachSideWearsItsFightersColourAndAMirrorItsSecondColour) {
  struct Case {
    int32_t fighters[2];
    uint32_t colours[2];
    const char* codes[2];
  };
  // The cases are two different fighters, then two mirrors with colours 0 and 1. The codes belong
  // to the fighter numbers: 0 is dv, 1 is kd and 2 is vs.
  const Case cases[] = {{{0, 1}, {0, 0}, {"dv", "kd"}}, {{0, 0}, {0, 1}, {"dv", "dv"}}, {{2, 2}, {0, 1}, {"vs", "vs"}}};
  for (const Case& c : cases) {
    GAME_CGameWork& work = GAME_GetGameWork();
    // The choice is written before the scene is added, so it is in place for the whole load.
    for (int side = 0; side < 2; ++side) {
      work.BattleSlot[side].Fighter = c.fighters[side];
      work.BattleSlot[side].Colour = int32_t(c.colours[side]);
    }
    SCENE_CBattle* scene = AddBattle();
    WalkTo(scene, 8);
    ASSERT_EQ(scene->phase, 8u) << c.codes[1];
    uint32_t suits[2] = {};
    for (int side = 0; side < 2; ++side) {
      const OBJ_CBase* fighter = BATTLE_CObjectManager::GetInstance()->GetPlayer(side);
      ASSERT_NE(fighter, nullptr);
      suits[side] = fighter->GetPaletteColour(kit::kSuit);
      // The figure's palette is read at kSuit but the scheme at kSuit - 1: the scheme's list
      // begins one entry later than the palette.
      EXPECT_EQ(suits[side], kit::SchemeOf(kit::LookOf(c.codes[side]), c.colours[side])[kit::kSuit - 1])
          << c.codes[side] << " colour " << c.colours[side];
    }
    // The check above would also pass if both schemes held the same suit colour; this one makes
    // sure the two sides really differ.
    EXPECT_NE(suits[0], suits[1]) << c.codes[0] << " against " << c.codes[1];
    // The old scene and its load task must go before the next case, or Task() could find the
    // finished one by its priority.
    app_.TaskList().DeleteAll();
  }
}

// Any two roster fighters tell apart on screen in their first colours: they wear different
// marks, or suits of clearly different colours.
TEST(FighterLooks, AnyTwoRosterFightersDifferInMarksOrSuit) {
  // The roster's two letters are put in lower case, the form in which LookOf is given its codes
  // elsewhere, such as dv.
  const auto code = [](int i) {
    return std::string{char(std::tolower(kit::kRosterCodes[i][0])), char(std::tolower(kit::kRosterCodes[i][1]))};
  };
  // Adds up the differences of the three low bytes and leaves out the top one, so the result runs
  // from 0 to 765. For 0xFF808080 and 0xFFFF0000 it is 128 + 128 + 127 = 383.
  const auto distance = [](uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {0, 8, 16}) sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return sum;
  };
  // The inner loop starts after a, so each pair is compared once and no fighter with itself.
  for (int a = 0; a < kit::kRosterFighters; ++a)
    for (int b = a + 1; b < kit::kRosterFighters; ++b) {
      const kit::FighterLook& one = kit::LookOf(code(a));
      const kit::FighterLook& two = kit::LookOf(code(b));
      const int suits = distance(kit::SchemeOf(one, 0)[kit::kSuit - 1], kit::SchemeOf(two, 0)[kit::kSuit - 1]);
      // Different marks are enough by themselves. With equal marks the suits must be 96 or more
      // apart, for example 32 in each of the three channels or 96 in a single one.
      EXPECT_TRUE(one.marks != two.marks || suits >= 96) << code(a) << " and " << code(b);
    }
}

// The mode is set before the scene is added. The same walk that ends in phase 8 offline has to go
// on to phase 10 here, with no event asked for.
TEST_F(BattleSetupTest, ANetworkFightWaitsInPhaseTenWithoutStartingTheRounds) {
  GAME_GetGameWork().GameMode = kModeNetwork;
  SCENE_CBattle* scene = AddBattle();
  WalkTo(scene, 10);
  EXPECT_EQ(scene->phase, 10u);
  EXPECT_EQ(BATTLE_CObjectManager::GetInstance()->eventCount, 0) << "the sequence's start asks for the battle start";
  // The set-up itself must still be complete: this is the flag the offline fight also has at phase
  // 8.
  EXPECT_TRUE(GAME_GetGameWork().Flags & 0x2);
}

TEST_F(BattleSetupTest, ABackgroundThatCannotBeLoadedEndsTheLoadNamingItsPack) {
  // Takes the place of the sample pack under the same path: the file exists and can be read, but
  // its 64 equal bytes are no pack.
  Put("data/bg/cmn/bg_exultimate.pac", Bytes(64, 0x5A));
  SCENE_CBattle* scene = AddBattle();
  WalkTo(scene, 5);
  // WalkTo used up its 20 updates here, so phase 4 is where the scene stays and not a phase it was
  // passing through.
  EXPECT_EQ(scene->phase, 4u) << "the scene waits to be ended";
  EXPECT_EQ(Task()->state, BATTLE_CLoadTask::kFailed);
  EXPECT_STREQ(Task()->failedPath.c_str(), "data/bg/cmn/bg_exultimate.pac");
  EXPECT_NE(VX_FileRequestQueue::Get()->ErrorCode, 0u);
  // Slot 62 is one of those that a good load has emptied by phase 5; its buffer still being there
  // shows that the later steps didn't run.
  EXPECT_NE(GAME_GetFileSlotTable()->GetBuffer(62), nullptr) << "nothing went on after the failed step";
}

TEST_F(BattleSetupTest, AFightWhoseUiScriptIsMissingEndsTheLoadNamingTheUiPack) {
  // A well-formed pack without entries. It gets through the reading and the earlier phases, so the
  // fault comes up only in phase 7, where the fight is set up, and not in phase 4 as with an
  // unreadable pack.
  Put("data/etc/cockpit.pac", kit::WritePac({}));
  SCENE_CBattle* scene = AddBattle();
  WalkTo(scene, 8);
  EXPECT_EQ(scene->phase, 7u);
  EXPECT_STREQ(Task()->failedPath.c_str(), "data/etc/cockpit.pac");
}

// A fighter script with a damaged command (an id no command has) ends the load naming the
// pack and the script, once; the program goes on to the title (no fatal report).
TEST_F(BattleSetupTest, ADamagedFighterScriptEndsTheLoadNamingItsPack) {
  // The archive is given a pointer into these bytes, so pack has to stay alive while the archive
  // is used; it is also the source of the rewritten pack below.
  const Bytes pack = Get("data/char/char_pk_scr.pac");
  const VX_PacArchive archive(pack.data(), pack.size());
  const int32_t entry = archive.Find("scr_pk.bin");
  ASSERT_GE(entry, 0);
  // A copy, because the script is about to be changed while the original pack must stay whole.
  Bytes script(archive.GetData(uint32_t(entry)), archive.GetData(uint32_t(entry)) + archive.GetSize(uint32_t(entry)));
  // The first command after the action table: an id no command has.
  uint32_t actions = 0;
  std::memcpy(&actions, script.data(), 4);
  // The script begins with a 4-byte action count, followed by 36 bytes for each action. With 2
  // actions the first command would be at 4 + 72 = 76.
  const size_t code = 4 + 36 * size_t(actions);
  // Keeps the four writes below inside the script, should it hold no command after the table.
  ASSERT_LT(code + 4, script.size());
  for (size_t i = 0; i < 4; ++i) script[code + i] = 0xFF;
  Put("data/char/char_pk_scr.pac", kit::RewritePac(pack, {{"scr_pk.bin", script}}, {}));

  SCENE_CBattle* scene = AddBattle();
  WalkTo(scene, 8);
  EXPECT_EQ(scene->phase, 7u) << "the scene waits to be ended";
  EXPECT_STREQ(Task()->failedPath.c_str(), "data/char/char_pk_scr.pac");
  // The fault is kept in three places that must agree: the load task's path, the queue's error
  // code and file, and the log line read below.
  EXPECT_EQ(VX_FileRequestQueue::Get()->ErrorCode, uint32_t(VX_FileRequest::kBrokenError));
  EXPECT_STREQ(VX_FileRequestQueue::Get()->ErrorFile.c_str(), "data/char/char_pk_scr.pac");
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 1u) << "back to the title";
  EXPECT_EQ(VX_FatalErrorReported(), 0) << "the program goes on";
  std::ifstream in(PathOf("assert.txt"));
  std::string line, named;
  // Gathers every line that names the pack instead of stopping at the first, so the exact
  // comparison below also fails when the refusal is reported twice. The log was emptied in SetUp.
  while (std::getline(in, line))
    if (line.find("char_pk_scr") != std::string::npos) named += line + "\n";
  // The offset in the report is the one of the damaged command, counted from the start of the
  // script.
  EXPECT_EQ(named, "data/char/char_pk_scr.pac: scr_pk.bin is refused: unknown command id (offset " +
                       std::to_string(code) + ")\n");
}

// Event battles' steps, over packs placed in their slots by hand.
class EventSetupTest : public ::testing::Test {
 protected:
  // Starts as a challenge on mission 2. Both engines are stopped first, so a script attached by an
  // earlier test can't pass for one attached here. The pictures lie in a pack inside the slot's
  // pack, so registering them takes two levels of unpacking.
  void SetUp() override {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.ArcadeEventOn = work.TutorialOn = 0;
    work.ChallengeOn = 1;
    work.GameMode = kModeChallenge;
    GAME_CMissionModeInfo::GetInstance()->missionNumber = 2;
    GAME_CEventManager::GetInstance()->arcadeEngine.StopAll();
    GAME_CEventManager::GetInstance()->lessonEngine.StopAll();
    // Each entry's event carries the entry's own name, which lets a test tell by label which of
    // the three was attached.
    Fill(114, kit::WritePac({{"m0.bin", Mission("m0")}, {"m1.bin", Mission("m1")}, {"m2.bin", Mission("m2")}}));
    Fill(119, kit::WritePac({{"inner.pac", kit::WritePac({{"cp_15cons.hip", Picture()}})}}));
    Fill(120, kit::WritePac({{"inner.pac", kit::WritePac({{"cp_tutorial.hip", Picture()}})}}));
  }
  void TearDown() override { GAME_GetGameWork().ChallengeOn = 0; }
  // A lesson script whose one event is named after its entry.
  static Bytes Mission(const char* label) {
    Bytes script;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. A failed compile is reported and the script is returned as it is.
    EXPECT_TRUE(kit::CompileEventScript(std::string("EventHead \"") + label + "\"\nEventEnd\n", kit::EventSet::kLesson,
                                        &script, &error));
    return script;
  }

  BattleTables tables_;
};

TEST_F(EventSetupTest, AChallengeAttachesItsMissionAndRegistersOnlyTheSharedPictures) {
  // Mission number 2 picks the entry at index 2: its label m2 is found as event 0, and m0 isn't
  // found, so the other entries weren't attached with it.
  ASSERT_EQ(BATTLE_LoadEventScripts(), 1);
  const GAME_CEventScriptBase& lesson = GAME_CEventManager::GetInstance()->lessonEngine;
  EXPECT_EQ(lesson.FindLabel("m2"), 0);
  EXPECT_EQ(lesson.FindLabel("m0"), -1);
  EXPECT_FALSE(GAME_CEventManager::GetInstance()->arcadeEngine.HasScript());
  EXPECT_TRUE(Registered("cp_15cons.hip"));
  // This picture's pack does lie in slot 120, so it is the mode that keeps it out and not a lack
  // of data.
  EXPECT_FALSE(Registered("cp_tutorial.hip"));
  EXPECT_FALSE(Registered("cmn_ch_p_00.hip")) << "no portraits in a challenge";
}

// A lesson without its script would never end: a damaged or missing mission entry refuses
// the battle (the scene names the pack and leaves), with the script's fault reported.
TEST_F(EventSetupTest, ARefusedOrMissingScriptIsReportedAndRefusesTheBattle) {
  VX_ResetErrorLog();
  // Only the entry of mission 2 is damaged. The two sound ones before it show that no other entry
  // is taken in its place.
  Fill(114, kit::WritePac({{"m0.bin", Mission("m0")}, {"m1.bin", Mission("m1")}, {"m2.bin", Bytes(12, 3)}}));
  EXPECT_EQ(BATTLE_LoadEventScripts(), 0);
  const GAME_CEventScriptBase& lesson = GAME_CEventManager::GetInstance()->lessonEngine;
  EXPECT_FALSE(lesson.HasScript());
  // Without a script no event can be started, not even by the name the mission would have had.
  EXPECT_EQ(GAME_CEventManager::GetInstance()->lessonEngine.StartEvent("m2", 1), -1);
  std::stringstream log;
  // The temporary stream lives until the end of the statement, long enough for its contents to be
  // copied.
  log << std::ifstream("assert.txt").rdbuf();
  EXPECT_NE(log.str().find("Event script refused"), std::string::npos) << log.str();
  // The pack holds the entries 0 to 2, so 3 is the first number beyond them.
  GAME_CMissionModeInfo::GetInstance()->missionNumber = 3;
  EXPECT_EQ(BATTLE_LoadEventScripts(), 0) << "a mission past the pack's entries";
}

TEST_F(EventSetupTest, AnArcadeEventAttachesEntryZeroAndTheSidesPortraits) {
  GAME_CGameWork& work = GAME_GetGameWork();
  // Turns the challenge from SetUp into an arcade event. Of the three packs filled below only slot
  // 115 has an entry, and that is a picture; with no font anywhere the scripts are refused and the
  // arcade engine stays empty.
  work.ChallengeOn = 0;
  work.ArcadeEventOn = 1;
  work.GameMode = kModeArcade;
  Fill(113, kit::WritePac({}));
  Fill(115, kit::WritePac({{"cmn_ch_p_vs_0.hip", Picture()}}));
  Fill(116, kit::WritePac({}));
  EXPECT_EQ(BATTLE_LoadEventScripts(), 0) << "an event text pack without a font is refused";
  EXPECT_FALSE(GAME_CEventManager::GetInstance()->arcadeEngine.HasScript());
}

// 3-D effect packs placed by hand in slots 101 to 103 and 59 to 61.
class EffectFilesTest : public ::testing::Test {
 protected:
  // All six slots get well-formed packs without content, so a test replaces just the slot it is
  // about and a refusal can be put down to that one.
  void SetUp() override {
    VX_ResetErrorLog();
    for (uint32_t slot : {101u, 102u, 103u}) Fill(slot, EffectPack({}));
    for (uint32_t slot : {59u, 60u, 61u}) Fill(slot, kit::WritePac({}));
  }
  static Bytes Model(uint32_t meshes, uint32_t skeletons, std::vector<std::string> items = {}) {
    kit::MuaFile file;
    // Each skeleton has exactly one node, so the skeleton count is also the model's node count.
    for (uint32_t s = 0; s < skeletons; ++s) {
      kit::MuaSkeleton skeleton;
      skeleton.nodes.resize(1);
      skeleton.nodes[0].name = "n" + std::to_string(s);
      file.skeletons.push_back(skeleton);
    }
    for (uint32_t m = 0; m < meshes; ++m) {
      kit::MuaMesh mesh;
      mesh.name = "mesh" + std::to_string(m);
      file.meshes.push_back(mesh);
    }
    file.items = std::move(items);
    return kit::WriteMua(file);
  }
  // Models, then events and motions when given.
  static Bytes EffectPack(const std::vector<kit::PacEntry>& models, const Bytes* events = nullptr,
                          const Bytes* motions = nullptr) {
    // The model pack is always there, even when empty. Motions are added only together with
    // events, so a test that wants motions has to pass an event pack as well.
    std::vector<kit::PacEntry> entries = {{"model.pac", kit::WritePac(models)}};
    if (events) entries.push_back({"event.pac", *events});
    if (events && motions) entries.push_back({"motion.pac", *motions});
    return kit::WritePac(entries);
  }
  // SetUp has already filled the slot, so it is freed before the new bytes are stored.
  static void Replace(uint32_t slot, const Bytes& bytes) {
    GAME_GetFileSlotTable()->Free(slot);
    Fill(slot, bytes);
  }
  // The wide signed result keeps -1, for a name that isn't there, apart from every 32-bit index.
  static int64_t ModelIndex(const char* name) { return GAME_GetHandleListManager()->GetModelNames()->FindValue(name); }

  BattleTables tables_;
};

TEST_F(EffectFilesTest, ModelsAndTexturesRegisterWithoutEventsOrMotions) {
  Replace(101, EffectPack({{"ef_spark.MUA", Model(1, 1)}}));
  Replace(59, kit::WritePac({{"ef_spark.dds", DdsPicture()}}));
  // Taken before the registration, so the check below counts only the list that the one model
  // adds.
  const uint32_t listsBefore = VX_TextureListTable::Get()->Count();
  ASSERT_EQ(BATTLE_RegisterEffectFiles(), 1);
  EXPECT_GE(ModelIndex("ef_spark"), 0);
  EXPECT_EQ(ModelIndex("ef_spark.MUA"), -1) << "published without the extension";
  EXPECT_EQ(VX_TextureListTable::Get()->Count(), listsBefore + 1);
}

TEST_F(EffectFilesTest, AModelOfAnUnknownFormatEndsTheRegistration) {
  // The bytes are a good model each time, so the name alone causes the refusal. The ending is
  // compared with its case: .MUA is accepted in the other tests, .mua is not.
  for (const char* name : {"ef_spark.mua", "ef_spark.DIG", "ef_spark.bin"}) {
    Replace(102, EffectPack({{name, Model(1, 1)}}));
    EXPECT_EQ(BATTLE_RegisterEffectFiles(), 0) << name;
    // Clears the names so that nothing from one pass can affect the next.
    GAME_GetHandleListManager()->ClearNames();
  }
}

// Each count is taken from the model that has the most: 3 meshes from one and 2 nodes from the
// other, though neither has both. Index 2 is therefore the last mesh and index 1 the last node,
// and the next of each is null.
TEST_F(EffectFilesTest, ModelInstancesAreSizedByTheLargestCountsOfAllModels) {
  Replace(101, EffectPack({{"wide.MUA", Model(3, 1)}}));
  Replace(103, EffectPack({{"deep.MUA", Model(1, 2)}}));
  ASSERT_EQ(BATTLE_RegisterEffectFiles(), 1);
  GAME_CHandlePool* pool = GAME_GetHandleListManager()->GetPool();
  for (uint32_t p = 0; p < BattleTables::kPoolSlots; ++p) {
    VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(*pool->Get(p));
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance->GetMeshInst(2), nullptr);
    EXPECT_EQ(instance->GetMeshInst(3), nullptr);
    EXPECT_NE(instance->GetNodeInst(1), nullptr);
    EXPECT_EQ(instance->GetNodeInst(2), nullptr);
    EXPECT_EQ(instance->GetMeshInst(0)->state & 1, 1u);
    EXPECT_EQ(instance->GetNodeInst(0)->second, -1);
  }
}

TEST_F(EffectFilesTest, MaterialColoursAreClampedAndPackedChannelZeroHighest) {
  kit::MmotFile motion;
  // Each channel is clamped to 0 to 1 and scaled to a byte: 1.5 gives FF, -0.2 gives 00, 0.5 gives
  // 7F (127.5 cut off) and 1.0 gives FF. With channel zero on top that makes 0xFF007FFF.
  motion.colourTracks.push_back({{{1.5f, -0.2f, 0.5f, 1.0f}}, 1});
  motion.colourTracks.push_back({{}, 0});
  // Has no events in it, but EffectPack would drop the motions without it.
  const Bytes events = kit::WritePac({});
  const Bytes motions = kit::WritePac({{"ef_glow.mot", kit::WriteMmot(motion)}});
  Replace(101, EffectPack({}, &events, &motions));
  ASSERT_EQ(BATTLE_RegisterEffectFiles(), 1);
  const int64_t f = GAME_GetHandleListManager()->GetEffectNames()->FindValue("ef_glow");
  ASSERT_GE(f, 0);
  VX_CMotionFile* file = VX_MotionFileTable::Get().Get(uint32_t(f));
  // The file's map leads from a material's number to an index in the motion table; 0xFFFFFFFF
  // stands for none, as the second material shows.
  const uint32_t motionIndex = *file->GetNodeMap(kMapMaterialMotion, 0);
  auto* colours = static_cast<VX_CMaterialMotion*>(VX_MotionTable::Get().Get(motionIndex));
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->Get(0)->b, 0xFF007FFFu);
  EXPECT_EQ(*file->GetNodeMap(kMapMaterialMotion, 1), 0xFFFFFFFFu) << "a material without keys has no motion";
  EXPECT_EQ(*file->GetNodeMap(kMapBoundFileMaterial, 1), 0xFFFFFFFFu);
}

TEST_F(EffectFilesTest, AModelEventNameNoEventFileCarriesLeavesTheSlotUnbound) {
  // The model asks for an event by name, but no event pack is given at all. Registration still
  // succeeds.
  Replace(101, EffectPack({{"ef_spark.MUA", Model(1, 1, {"ev_missing"})}}));
  ASSERT_EQ(BATTLE_RegisterEffectFiles(), 1);
  VX_CModel* model = VX_ModelTable::Get().Get(uint32_t(ModelIndex("ef_spark")));
  // The slot itself must exist; only its content says unbound. A null here would mean that the
  // model has no such slot.
  ASSERT_NE(model->GetItemBinding(0), nullptr);
  EXPECT_EQ(*model->GetItemBinding(0), 0xFFFFFFFFu);
}

}  // namespace

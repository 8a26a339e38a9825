// Every file of the sample battle damaged in turn (removed, cut in half, zeroed, replaced
// by garbage of its size) under the real program, booted once without a graphics device
// and unpaced: each battle either starts or ends its load by the file-error path, which
// names the file on screen, and the error log holds exactly one line, naming the file.
// Files the battle can do without (voices, sound effects, music, 3-D effects) are
// skipped; any other ends the load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Battle/test/sample_battle.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/fatal_error.h"
#include "engine/core/pac_archive.h"
#include "engine/core/refusal_log.h"
#include "game/framework/game_work.h"
#include "game/framework/test/garbage_bytes.h"
#include "game/framework/test/booted_program_fixture.h"
#include "game/ui/title_loop.h"
#include "game/ui/vs_info_scene.h"
#include "host/input/key_codes.h"
#include "host/input/scripted_input.h"
#include "tools/kit/pac.h"

namespace {

enum class Damage { kRemoved, kHalf, kZeroed, kGarbage };
const char* const kDamageNames[] = {"removed", "half", "zeroed", "garbage"};

class BattleFilesTest : public BootedProgramTest {
 protected:
  // The notices are answered with the keyboard's Enter.
  void SetUp() override {
    BootedProgramTest::SetUp();
    Boot();
    ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CTitleLoop>(); })) << "the title never came";
  }

  // The files the sample battle reads, in the load task's order, each once.
  std::vector<std::string> BattleFiles() {
    SetUpSampleBattle();
    std::vector<std::string> files;
    for (uint32_t set : {BATTLE_CLoadTask::kStageSet, BATTLE_CLoadTask::kFighterSet}) {
      BATTLE_CLoadTask task;
      if (set == BATTLE_CLoadTask::kStageSet)
        task.ListStageFiles();
      else
        task.ListFighterFiles();
      for (const GAME_LoadTarget& target : task.targets) {
        const std::string path = target.path.c_str();
        if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
      }
    }
    return files;
  }

  struct Outcome {
    bool battle = false;
    std::string notice, noticeFile;  // the file-error notice shown, and the file it names
  };

  // Leaves the title for the battle (or the VS screen that loads it) and runs until the
  // battle's first frame or the file-error notice; answers the notice and waits for the
  // title again.
  template <typename FirstScene = SCENE_CBattleFactory>
  Outcome PlayBattle() {
    Outcome outcome;
    VX_TaskList& tasks = app_->TaskList();
    tasks.KillMatching(VX_TaskSerchEngine_PriorityMask(SCENE_CBase::kPriority));
    Frame();
    SetUpSampleBattle();
    FirstScene factory;
    tasks.AddTask(&factory, SCENE_CBase::kPriority);
    MsgWindow* window = GetMessageWindow(0);
    const bool ended = RunUntil([&] {
      return SceneRuns<SCENE_CBattle>() || window->open;
    });
    EXPECT_TRUE(ended) << "a silent stall";
    outcome.battle = SceneRuns<SCENE_CBattle>();
    if (window->open) {
      outcome.notice = window->request.text.text;
      outcome.noticeFile = window->request.fileName.text;
    } else {
      // Out of the battle (or out of a stall) the way a person's menu would leave it.
      GAME_GetGameWork().TopModeLock = 0;
      GAME_GetGameWork().RequestedTopMode = 1;
    }
    // A notice is answered as a person does: Enter, pressed once its keys count.
    bool pressed = false;
    const bool back = RunUntil([&] {
      pressed = window->open && window->frameCounter >= MsgWindow::kFirstInputFrame && !pressed;
      host::script::SetKey(host::kKeyEnter, pressed ? 1 : 0);
      return SceneRuns<SCENE_CTitleLoop>();
    });
    host::script::SetKey(host::kKeyEnter, 0);
    EXPECT_TRUE(back) << "the title did not come back";
    return outcome;
  }

};

// The files a battle can do without, by the Parts' kinds: voices, sound effects, music
// and 3-D effects.
bool Optional(const std::string& path) {
  return path.rfind("data/sound/", 0) == 0 || path.rfind("data/eff3d/", 0) == 0;
}

size_t Lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

TEST_F(BattleFilesTest, EachDamagedFileStartsTheBattleOrEndsItsLoadNamingItOnce) {
  Outcome intact = PlayBattle();
  ASSERT_TRUE(intact.battle) << "the sample battle does not start";
  ASSERT_EQ(Log(), "");

  const std::vector<std::string> files = BattleFiles();
  ASSERT_GT(files.size(), 40u);
  for (const std::string& path : files) {
    const std::vector<uint8_t> original = Get(path);
    for (Damage damage : {Damage::kRemoved, Damage::kHalf, Damage::kZeroed, Damage::kGarbage}) {
      const std::string what = path + ", " + kDamageNames[int(damage)];
      switch (damage) {
        case Damage::kRemoved:
          std::filesystem::remove(PathOf(path));
          break;
        case Damage::kHalf:
          Put(path, std::vector<uint8_t>(original.begin(), original.begin() + original.size() / 2));
          break;
        case Damage::kZeroed:
          Put(path, std::vector<uint8_t>(original.size(), 0));
          break;
        case Damage::kGarbage:
          Put(path, GarbageBytes(original.size()));
          break;
      }
      VX_ResetErrorLog();
      std::remove("assert.txt");
      const Outcome outcome = PlayBattle();
      const std::string log = Log();
      EXPECT_EQ(Lines(log), 1u) << what << ":\n" << log;
      EXPECT_EQ(log.rfind(path + ": ", 0), 0u) << what << ":\n" << log;
      if (Optional(path)) {
        EXPECT_TRUE(outcome.battle) << what;
      } else {
        EXPECT_FALSE(outcome.battle) << what;
        EXPECT_EQ(outcome.notice, damage == Damage::kRemoved ? "NTER_FileOpenErr" : "NTER_FileBreakErr") << what;
        EXPECT_EQ(outcome.noticeFile, path) << what;
      }
      Put(path, original);
    }
  }
  // The same refusal met again in a run is counted, not logged again.
  VX_ResetErrorLog();
  std::remove("assert.txt");
  std::filesystem::remove(PathOf("data/char/char_pk_scr.pac"));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(PlayBattle().battle);
  EXPECT_EQ(Log(), "data/char/char_pk_scr.pac: cannot be found; the battle cannot start\n");
  EXPECT_EQ(VX_RefusalCount("data/char/char_pk_scr.pac"), 3u);
}

// A fighter script whose pack reads but which holds a command no script has ends the load
// by the same path, naming the pack and the script once; the program goes on.
TEST_F(BattleFilesTest, ADamagedFighterScriptEndsTheLoadNamingItsPackOnce) {
  const std::string path = "data/char/char_pk_scr.pac";
  const std::vector<uint8_t> pack = Get(path);
  const VX_PacArchive archive(pack.data(), pack.size());
  const int32_t entry = archive.Find("scr_pk.bin");
  ASSERT_GE(entry, 0);
  std::vector<uint8_t> script(archive.GetData(uint32_t(entry)),
                              archive.GetData(uint32_t(entry)) + archive.GetSize(uint32_t(entry)));
  uint32_t actions = 0;
  std::memcpy(&actions, script.data(), 4);
  const size_t code = 4 + 36 * size_t(actions);  // the first command after the action table
  ASSERT_LT(code + 4, script.size());
  std::fill(script.begin() + long(code), script.begin() + long(code) + 4, uint8_t(0xFF));
  Put(path, kit::RewritePac(pack, {{"scr_pk.bin", script}}, {}));
  VX_ResetErrorLog();
  std::remove("assert.txt");
  const Outcome outcome = PlayBattle();
  EXPECT_FALSE(outcome.battle);
  EXPECT_EQ(outcome.notice, "NTER_FileBreakErr");
  EXPECT_EQ(outcome.noticeFile, path);
  EXPECT_EQ(Log(), path + ": scr_pk.bin is refused: unknown command id (offset " + std::to_string(code) + ")\n");
  EXPECT_EQ(VX_FatalErrorReported(), 0);
}

// The battle's files load behind the VS screen: a file of them refused there is named once
// in the log and on screen when the battle would begin, and answering the notice leads
// back to the title, as a battle created at once does; the intact set reaches the battle.
TEST_F(BattleFilesTest, AFileRefusedBehindTheVSScreenIsNamedAndLeadsBackToTheTitle) {
  ASSERT_TRUE(PlayBattle<SCENE_CVSInfoFactory>().battle) << "the VS screen does not lead to the battle";
  ASSERT_EQ(Log(), "");
  for (const std::string path : {"data/etc/cockpit.pac", "data/char/char_vs_scr.pac"}) {
    const std::vector<uint8_t> original = Get(path);
    Put(path, GarbageBytes(original.size()));
    VX_ResetErrorLog();
    std::remove("assert.txt");
    const Outcome outcome = PlayBattle<SCENE_CVSInfoFactory>();
    EXPECT_FALSE(outcome.battle) << path;
    EXPECT_EQ(outcome.notice, "NTER_FileBreakErr") << path;
    EXPECT_EQ(outcome.noticeFile, path);
    EXPECT_EQ(Lines(Log()), 1u) << Log();
    EXPECT_EQ(Log().rfind(path + ": ", 0), 0u) << Log();
    Put(path, original);
  }
}

}  // namespace

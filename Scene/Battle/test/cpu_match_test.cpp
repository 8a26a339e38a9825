// Two computer players fight each other with the sample data set's fighters ("vs" and
// "pk") in a headless world: the same battle seed gives the same state hash on every
// frame, another seed other ones. The match is a real one: hits land, both fighters get
// hit, guard and get up, and one of them is knocked out or the clock runs out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_work.h"

namespace {

constexpr int kFrames = 3600;
constexpr int32_t kSampleRoster[2] = {2, 4};  // "vs" and "pk"

// What happened to each fighter during the match.
struct Tally {
  int choices = 0;
  int hitsTaken[2] = {};
  int guards[2] = {};
  int getUps[2] = {};
  int knockOuts = 0;
  std::set<std::string> actions[2];
  std::vector<uint64_t> hashes;
};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

class CPUMatchTest : public ScriptTest {
 protected:
  Tally Play(uint32_t battleSeed) {
    BattleWorld world;
    BattleWorld::Setup setup;
    setup.fighters[0] = kSampleRoster[0];
    setup.fighters[1] = kSampleRoster[1];
    setup.sampleFighters = true;
    setup.seeds[1] = battleSeed;
    world.Start(setup);
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PlayerRecord[0].State = work.PlayerRecord[1].State = 0;
    BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
    Tally t;
    int32_t delays[2] = {};
    std::string previous[2];
    for (int i = 0; i < kFrames && t.knockOuts == 0; ++i) {
      world.Step();
      for (int p = 0; p < 2; ++p) {
        OBJ_CCharBase* f = world.Fighter(p);
        // A chosen move draws a new think delay; a move kept in range holds the range lock.
        const CPUParams& c = f->cpuParams;
        t.choices += c.cpuRangeLock != 0 || c.cpuThinkDelay > delays[p];
        delays[p] = c.cpuThinkDelay;
        const std::string action = f->actionName.c_str();
        if (action != previous[p]) {
          t.actions[p].insert(action);
          if (StartsWith(action, "CmnActHit") || StartsWith(action, "CmnActBDownUpper")) ++t.hitsTaken[p];
          if (action.find("GuardLoop") != std::string::npos) ++t.guards[p];
          if (action.find("2Stand") != std::string::npos || StartsWith(action, "CmnActUkemi")) ++t.getUps[p];
          previous[p] = action;
        }
        if (f->health <= 0) ++t.knockOuts;
      }
    }
    work.PlayerRecord[0].State = work.PlayerRecord[1].State = 1;
    t.hashes = world.hashes;
    return t;
  }
};

TEST_F(CPUMatchTest, TheSampleFightersFightAndTheSameSeedGivesTheSameFrames) {
  const Tally a = Play(7), b = Play(7), c = Play(8);
  for (int p = 0; p < 2; ++p) {
    std::string seen;
    for (const std::string& s : a.actions[p]) seen += s + " ";
    std::printf("fighter %d: hits %d guards %d get-ups %d\n  %s\n", p, a.hitsTaken[p], a.guards[p], a.getUps[p],
                seen.c_str());
  }
  std::printf("frames %zu choices %d KOs %d\n", a.hashes.size(), a.choices, a.knockOuts);
  EXPECT_GT(a.choices, 0);
  EXPECT_EQ(a.choices, b.choices);
  EXPECT_EQ(FirstDifference(a.hashes, b.hashes), -1);
  EXPECT_NE(FirstDifference(a.hashes, c.hashes), -1);
  for (int p = 0; p < 2; ++p) {
    EXPECT_GT(a.hitsTaken[p], 0) << p;
    EXPECT_GT(a.guards[p], 0) << p;
    EXPECT_GT(a.getUps[p], 0) << p;
  }
}

}  // namespace

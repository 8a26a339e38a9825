// Two computer players fight each other with the sample data set's fighters ("vs" and
// "pk") in a headless world at CPU level 80: the same battle seed gives the same state
// hash on every frame, another seed other ones, and every build the same frames. The
// match is a real one: both fighters attack, get hit, guard and get up, and one of them
// is knocked out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"

namespace {

constexpr int kFrameLimit = 10800;  // three minutes: the moves a fighter was hit out of wait 300 choices
constexpr int32_t kSampleRoster[2] = {2, 4};  // "vs" and "pk"
// The difficulty debug parameter: 5 is the fifth difficulty, CPU level 80.
constexpr int kDifficultyParam = 80;
constexpr int32_t kDifficulty = 5;

// What happened to each fighter, counted once per action entered.
struct Tally {
  int choices = 0;
  int attacks[2] = {};
  int hitsTaken[2] = {};
  int guards[2] = {};
  int getUps[2] = {};
  int knockedOut = -1;
  std::vector<uint64_t> hashes;
};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

void Count(Tally& t, int p, const std::string& action) {
  if (StartsWith(action, "NmlAtk") || action == "Special" || action == "HeatMove") ++t.attacks[p];
  if (StartsWith(action, "CmnActHit") || action == "CmnActBDownUpper") ++t.hitsTaken[p];
  if (Contains(action, "GuardPre")) ++t.guards[p];
  if (Contains(action, "2Stand") || StartsWith(action, "CmnActUkemi")) ++t.getUps[p];
}

class CPUMatchTest : public ScriptTest {
 protected:
  // Plays until a knock-out or the frame limit.
  Tally Play(uint32_t battleSeed) {
    BattleWorld world;
    BattleWorld::Setup setup;
    setup.fighters[0] = kSampleRoster[0];
    setup.fighters[1] = kSampleRoster[1];
    setup.sampleFighters = true;
    setup.seeds[1] = battleSeed;
    SetGlobalParam(kDifficultyParam, kDifficulty);
    world.Start(setup);
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PlayerRecord[0].State = work.PlayerRecord[1].State = 0;
    BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
    Tally t;
    int32_t delays[2] = {};
    std::string previous[2];
    for (int i = 0; i < kFrameLimit && t.knockedOut < 0; ++i) {
      world.Step();
      for (int p = 0; p < 2; ++p) {
        const OBJ_CCharBase* f = world.Fighter(p);
        // A chosen move draws a new think delay; a move kept in range holds the range lock.
        const CPUParams& c = f->cpuParams;
        t.choices += c.cpuRangeLock != 0 || c.cpuThinkDelay > delays[p];
        delays[p] = c.cpuThinkDelay;
        const std::string action = f->actionName.c_str();
        if (action != previous[p]) Count(t, p, previous[p] = action);
        if (f->health <= 0) t.knockedOut = p;
      }
    }
    work.PlayerRecord[0].State = work.PlayerRecord[1].State = 1;
    SetGlobalParam(kDifficultyParam, 0);
    t.hashes = world.hashes;
    return t;
  }
};

TEST_F(CPUMatchTest, TheSampleFightersFightAndTheSameSeedGivesTheSameFrames) {
  const auto [a, b] = RunTwice([this] { return Play(7); });
  const Tally c = Play(8);
  EXPECT_TRUE(reports.empty()) << (reports.empty() ? std::string() : reports.front());
  EXPECT_EQ(a.choices, b.choices);
  EXPECT_NE(FirstDifference(a.hashes, c.hashes), -1);
  EXPECT_GE(a.knockedOut, 0) << "no knock-out in " << kFrameLimit << " frames";
  EXPECT_LT(a.hashes.size(), size_t(kFrameLimit));
  for (int p = 0; p < 2; ++p) {
    EXPECT_GT(a.attacks[p], 0) << p;
    EXPECT_GT(a.hitsTaken[p], 0) << p;
    EXPECT_GT(a.guards[p], 0) << p;
    EXPECT_GT(a.getUps[p], 0) << p;
  }
  EXPECT_GE(c.knockedOut, 0);
  // Every build (debug, release, sanitizers) plays the same match: its frames' fold.
  EXPECT_EQ(FoldHashes(a.hashes), 0xb46d1204fc3449aeull);
}

}  // namespace

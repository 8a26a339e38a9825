// Two computer players fight each other in a headless world of the kit's test fighters:
// the same battle seed gives the same state hash on every frame, another seed other ones.
#include <gtest/gtest.h>

#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_work.h"

namespace {

constexpr int kFrames = 900;

class CPUMatchTest : public ScriptTest {
 protected:
  // The hashes of one match and how many moves the computer players chose.
  std::vector<uint64_t> Play(uint32_t battleSeed, int* choices) {
    BattleWorld world;
    BattleWorld::Setup setup;
    setup.seeds[1] = battleSeed;
    world.Start(setup);
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PlayerRecord[0].State = work.PlayerRecord[1].State = 0;
    BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
    *choices = 0;
    int32_t delays[2] = {};
    for (int i = 0; i < kFrames; ++i) {
      world.Step();
      // A chosen move draws a new think delay; a move kept in range holds the range lock.
      for (int p = 0; p < 2; ++p) {
        const CPUParams& c = world.Fighter(p)->cpuParams;
        *choices += c.cpuRangeLock != 0 || c.cpuThinkDelay > delays[p];
        delays[p] = c.cpuThinkDelay;
      }
    }
    work.PlayerRecord[0].State = work.PlayerRecord[1].State = 1;
    return world.hashes;
  }
};

TEST_F(CPUMatchTest, TheSameSeedGivesTheSameFramesAndAnotherSeedOthers) {
  int first = 0, second = 0, other = 0;
  const std::vector<uint64_t> a = Play(7, &first);
  const std::vector<uint64_t> b = Play(7, &second);
  const std::vector<uint64_t> c = Play(8, &other);
  EXPECT_GT(first, 0);  // the computer players did choose moves
  EXPECT_EQ(first, second);
  EXPECT_EQ(FirstDifference(a, b), -1);
  EXPECT_NE(FirstDifference(a, c), -1);
}

}  // namespace

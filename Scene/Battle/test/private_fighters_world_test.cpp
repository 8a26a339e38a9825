// The chain fighter and the drive-bit fighter in a headless battle world: their kit actions
// reach the private functions through command 23030 by the owner's code, the chain and the
// bits and laser run for 90 frames, and each scenario keeps golden per-frame hashes. A
// deliberate change of the simulation updates them in the same change.
#include <gtest/gtest.h>

#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_PrivateChainRecord.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "tools/kit/fighter_packs.h"
#include "tools/kit/chain_bit_fighters.h"

namespace {

constexpr int32_t kChainFighter = 13, kDriveBitFighter = 14;  // roster codes "VG" and "YS"
constexpr uint32_t kScriptSlots[2] = {81, 89};
constexpr int kFrames = 90;

using PrivateFightersWorldTest = ScriptTest;

// Both fighters start their gimmick after ten frames of walking forward; the hashes of
// every frame after the start.
std::vector<uint64_t> RunGimmicks(BattleWorld& world) {
  world.Place(kScriptSlots[0],
              kit::WriteTestFighterPacks(
                  "vg", [](kit::ScriptBuilder& s) { kit::WriteChainFighterActions(s, "vg"); },
                  [](kit::ScriptBuilder& s) { kit::WriteChainObjectActions(s, "vg"); })
                  .scr);
  world.Place(kScriptSlots[1],
              kit::WriteTestFighterPacks(
                  "ys", [](kit::ScriptBuilder& s) { kit::WriteDriveBitFighterActions(s, "ys"); },
                  [](kit::ScriptBuilder& s) { kit::WriteDriveBitObjectActions(s, "ys"); })
                  .scr);
  BattleWorld::Setup setup;
  setup.fighters[0] = kChainFighter;
  setup.fighters[1] = kDriveBitFighter;
  world.Start(setup);
  world.Run("6*10", "6*10");
  world.Fighter(0)->RequestActionForced(KS_Name32(kit::kChainThrowAction));
  world.Fighter(1)->RequestActionForced(KS_Name32(kit::kDriveBitsAction));
  world.Run("6*" + std::to_string(kFrames), "4*" + std::to_string(kFrames));
  return world.hashes;
}

OBJ_CBase* FindAction(const char* action, int32_t player) {
  const VX_String32 name = KS_Name32(action);
  return BATTLE_CObjectManager::GetInstance()->FindObject(-1, &name, player, -1, nullptr);
}

TEST_F(PrivateFightersWorldTest, TheChainStepsAndTheBitsAndLaserRunFromTheirScripts) {
  BattleWorld world;
  RunGimmicks(world);
  EXPECT_TRUE(reports.empty()) << reports.front();
  OBJ_CBase* chain = FindAction("KitChain", 0);
  ASSERT_NE(chain, nullptr);
  ASSERT_NE(chain->largeExtraWork, nullptr);
  const ChainRecord r = ChainRecord::Load(chain->largeExtraWork);
  EXPECT_EQ(r.count, 6);
  EXPECT_EQ(r.pull, 100 - kFrames);
  EXPECT_EQ(r.positions[0].x, float(chain->GetWorldPosX()));
  EXPECT_EQ(r.positions[5].x, float(world.Fighter(0)->GetWorldPosX()));
  EXPECT_NE(r.positions[2].x, 0.0f);

  OBJ_CBase* bit = FindAction("DriveBit", 1);
  ASSERT_NE(bit, nullptr);
  EXPECT_NE(bit->rotation, 0);
  OBJ_CBase* laser = FindAction("KitLaser", 1);
  ASSERT_NE(laser, nullptr);
  int32_t history[28];
  std::memcpy(history, laser->largeExtraWork, sizeof history);
  // The newest point is the position of the step, before the frame's movement: one frame of
  // travel apart from both its neighbours.
  EXPECT_NE(history[26], history[24]);
  EXPECT_EQ(history[26] - history[24], laser->GetWorldPosX() - history[26]);
  EXPECT_NE(history[0], history[26]);
}

TEST_F(PrivateFightersWorldTest, GoldenHashesOfTheGimmicks) {
  const auto runs = RunTwice([] {
    BattleWorld world;
    return RunGimmicks(world);
  });
  ExpectGoldenHashes("gimmicks", runs.first, {11, 12, 40, 100},
                     {0xf42140e8302037c5ull, 0x11365bb9ab5a0016ull, 0x968d30d7d40a1b55ull, 0x45116ba7cb13e498ull},
                     0x13ca20e892de97e4ull);
}

}  // namespace

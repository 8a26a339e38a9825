// Spawning and linking in a headless world: fighter 0 runs a kit script that creates
// children of its own kind and common effects at reference points, the children link
// themselves to it, colour themselves and play particles. Its per-frame state hashes are
// the same on two runs and keep golden values; a deliberate change of the simulation
// updates them in the same commit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "tools/kit/ksscript.h"
#include "tools/kit/pac.h"

namespace {

constexpr uint32_t kSpawnScriptSlot = 81;  // side 0's script pack
constexpr uint32_t kSpawnSelectParent = 2;
constexpr uint32_t kBodyPoint = 103, kFloorPoint = 104, kSpawnOwnPoint = 100;
const char* const kLinksAction = "KitLinks";

uint32_t W(int32_t v) { return static_cast<uint32_t>(v); }

// Side 0's scripts: every common action stands on the body cell; "KitLinks" spawns and
// plays effects, and its children link themselves to it.
kit::Bytes LinkScripts(const std::string& code) {
  const std::string body = code + "_body";
  kit::ScriptBuilder fighter;
  for (int i = 0; i < script_name::kCommonActionCount; ++i) {
    fighter.Action(script_name::kAll[script_name::kFirstCommonAction + i]->c_str());
    fighter.Label(0).Cell(body, 6).Goto(0).End();
  }
  fighter.Action(kLinksAction);
  fighter.Command(1013, {0});
  fighter.Cell(body, 2);
  fighter.Command(4000, {"LinkChild", kBodyPoint});
  fighter.Command(4004, {"EffLoop", kFloorPoint});
  fighter.Command(4018, {0, "yugami_ring", kSpawnOwnPoint, 1500, 800});
  fighter.Command(3026, {0xC0FFFFFFu});
  fighter.Label(0);
  fighter.Cell(body, 7);
  fighter.Command(4000, {"LinkShard", kSpawnOwnPoint});
  fighter.Command(4001, {"spark", kBodyPoint});
  fighter.Command(1002, {2000});
  fighter.Goto(0);
  fighter.End();

  kit::ScriptBuilder effects;
  effects.Action("LinkChild");
  for (uint32_t id : {4006u, 4007u, 4008u, 4009u, 4010u, 4011u, 4012u, 4013u, 4019u, 4020u})
    effects.Command(id, {kSpawnSelectParent});
  effects.Command(1013, {1500});
  effects.Command(3026, {0x80FF8040u});
  effects.Command(3033);
  effects.Command(3029, {1});
  effects.Command(3071, {3});
  effects.Command(3068, {1, 0x80, 0x10, 0x20, 0x30});
  effects.Command(4002, {"trail"});
  effects.Label(0);
  effects.Cell(body, 5);
  effects.Command(4046, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u});
  effects.Command(4053, {0, 360000});
  effects.Command(4045, {"spark", kSpawnOwnPoint});
  effects.Command(3002, {W(-9)});
  effects.Goto(0);
  effects.End();
  effects.Action("LinkShard");
  effects.Command(4010, {kSpawnSelectParent});
  effects.Command(4017, {3000, 6000});
  effects.Cell(body, 4);
  effects.Cell(body, 4);
  effects.End();
  return kit::WritePac({{"scr_" + code + ".bin", fighter.Build()}, {"scr_" + code + "ea.bin", effects.Build()}});
}

std::vector<uint64_t> RunLinks(BattleWorld& world) {
  world.Place(kSpawnScriptSlot, LinkScripts(battle_content::FileCode(0)));
  world.Start();
  world.Fighter(0)->RequestActionForced(KS_Name32(kLinksAction));
  const size_t start = world.hashes.size() - 1;
  world.Idle(120);
  return std::vector<uint64_t>(world.hashes.begin() + static_cast<long>(start), world.hashes.end());
}

class SpawnWorldTest : public ScriptTest {};

TEST_F(SpawnWorldTest, SpawnedAndLinkedObjectsRunTheSameOnTwoRunsWithGoldenHashes) {
  const auto runs = RunTwice([&] {
    BattleWorld world;
    const std::vector<uint64_t> hashes = RunLinks(world);
    // The children came to life and hold their links to the fighter.
    BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
    OBJ_CCharBase* fighter = world.Fighter(0);
    int linked = 0, common = 0;
    manager->ForEachActive([&](OBJ_CBase* o) {
      if (o->actionName == KS_Name32("LinkChild")) {
        ++linked;
        for (const OBJ_CRef& link : o->links) EXPECT_EQ(link.Get(), fighter);
        EXPECT_EQ(o->GetDrawBlend(), 2u);
        EXPECT_EQ(o->featureFlags & OBJ_CBase::kFeatureOwnsParticle, OBJ_CBase::kFeatureOwnsParticle);
      }
      if (o->player == 2) ++common;
    });
    EXPECT_EQ(linked, 1);
    EXPECT_GE(common, 1);
    EXPECT_TRUE(reports.empty()) << reports.front();
    return hashes;
  });
  ExpectGoldenHashes("spawn links", runs.first, {1, 60, 120},
                     {0x5f01ccdd8f4400dfull, 0xae94304c2302fb65ull, 0x56fb2698419ca2abull}, 0x33d1d39786d32055ull);
}

}  // namespace

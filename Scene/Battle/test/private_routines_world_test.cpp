// The fighters' built-in routines in a headless world: a fixture fighter with the code
// "gh" creates a "DrainLine" trail that flies off and a "MonoeyeLine" eye that rides on
// it, and fades its palette with "GH_Frame" every frame while its counter 0 is on. Every
// frame's state hash is the same on two runs and keeps golden values; a deliberate change
// of the simulation updates them in the same commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "tools/kit/private_fighters.h"

namespace {

constexpr uint32_t kRoutineScriptSlot = 81;  // side 0's script pack
constexpr uint32_t kRoutineOwnPoint = 100;
constexpr uint32_t kValueKind = 1;
constexpr int32_t kFighterCounter0 = 4, kFadeValue = 62;
const char* const kPrivateAction = "KitPrivate";

kit::Bytes RoutineScripts(const std::string& fileCode) {
  const std::string body = fileCode + "_body";
  kit::PrivateRoutineFighter f;
  f.fileCode = fileCode;
  f.charCode = "gh";
  for (int i = 0; i < script_name::kCommonActionCount; ++i)
    f.standing.push_back(script_name::kAll[script_name::kFirstCommonAction + i]->c_str());
  f.fighterActions = [&](kit::ScriptBuilder& s) {
    s.Action(kPrivateAction);
    s.Command(41, {kValueKind, kFighterCounter0, kit::kLiteral, 1});
    s.Command(4000, {"TrailHead", kRoutineOwnPoint});
    s.Label(0);
    s.Command(23030, {"GH_Frame", 0, 0, 0, 0, 0, 0, 0, 0});
    s.Cell(body, 1);
    s.Goto(0);
    s.End();
  };
  f.objectActions = [&](kit::ScriptBuilder& s) {
    s.Action("TrailHead");
    s.Command(32, {"DrainLine"});
    s.Command(4016, {"trail", 3000});
    s.Command(1013, {2500});
    s.Command(1020, {1200});
    s.Command(4000, {"EyeHead", kRoutineOwnPoint});
    s.Label(0).Cell(body, 4).Goto(0).End();
    s.Action("EyeHead");
    s.Command(32, {"MonoeyeLine"});
    s.Command(4021, {"eye", 2000});
    s.Label(0).Cell(body, 4).Goto(0).End();
  };
  return kit::WritePrivateRoutineFighter(f);
}

std::vector<uint64_t> RunRoutines(BattleWorld& world) {
  world.Place(kRoutineScriptSlot, RoutineScripts(battle_content::FileCode(0)));
  world.Start();
  world.Fighter(0)->RequestActionForced(KS_Name32(kPrivateAction));
  const size_t start = world.hashes.size() - 1;
  world.Idle(90);
  return std::vector<uint64_t>(world.hashes.begin() + static_cast<long>(start), world.hashes.end());
}

class PrivateRoutineWorldTest : public ScriptTest {};

TEST_F(PrivateRoutineWorldTest, TrailsAndPaletteFadesRunTheSameOnTwoRunsWithGoldenHashes) {
  const auto runs = RunTwice([&] {
    BattleWorld world;
    const std::vector<uint64_t> hashes = RunRoutines(world);
    BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
    OBJ_CCharBase* fighter = world.Fighter(0);
    EXPECT_STREQ(fighter->charCode.c_str(), "gh");
    EXPECT_EQ(fighter->GetOperandValue(kValueKind, kFadeValue), 35);
    int trails = 0, eyes = 0;
    manager->ForEachActive([&](OBJ_CBase* o) {
      if (o->actionName == KS_Name32("TrailHead")) {
        ++trails;
        ASSERT_NE(o->extraWork, nullptr);
        EXPECT_EQ((KS_ReadU32(o->extraWork + 4) + 42 - KS_ReadU32(o->extraWork)) % 42, 41u);
      }
      if (o->actionName == KS_Name32("EyeHead")) {
        ++eyes;
        ASSERT_NE(o->extraWork, nullptr);
        // The eye moves onto its parent, the trail head, before the head's own step of the
        // frame: one step of the head's speed behind it.
        EXPECT_EQ(std::abs(o->parent->GetWorldPosX() - o->GetWorldPosX()), 2500);
        EXPECT_EQ(o->GetWorldPosY(), o->parent->GetWorldPosY() - 1200);
      }
    });
    EXPECT_EQ(trails, 1);
    EXPECT_EQ(eyes, 1);
    EXPECT_TRUE(reports.empty()) << reports.front();
    return hashes;
  });
  ExpectGoldenHashes("private routines", runs.first, {1, 45, 90},
                     {0xbe1c7cedddd7faf9ull, 0x75afb9b0518c7d59ull, 0x60ee360045818e4dull}, 0x28da9e28d7cca8d7ull);
}

}  // namespace

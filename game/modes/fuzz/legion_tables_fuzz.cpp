// A fuzzed legion enemy pack: every map either is refused or comes out with nodes whose
// neighbours, members, stages and levels the campaign's rules and the battle set-up read
// without leaving range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Scene/Battle/battle_content.h"
#include "game/framework/game_work.h"
#include "game/modes/legion_info.h"
#include "game/modes/legion_map_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LegionTables* tables = GetLegionTables();
  LoadLegionTables(tables, data, size);
  GAME_CLegionInfo* legion = GAME_CLegionInfo::GetInstance();
  GAME_CGameWork& work = GAME_GetGameWork();
  for (int map = 0; map < kLegionMaps; ++map) {
    // The campaign is one shared instance, so each map starts from a reset one.
    legion->ResetCampaign();
    legion->map = map;
    if (!tables->IsPlayable(map)) {
      // A refused map must also be unreachable through the campaign, hence the demand for null.
      if (legion->Map()) std::abort();
      continue;
    }
    legion->StartNewCampaign(2);
    legion->conquered[0] = 1;
    LegionMapLines lines;
    lines.Build(legion->Map(), legion->conquered);
    if (lines.count > kLegionMaxLines) std::abort();
    LegionTravel travel;
    travel.Reset(0);
    // Pushes 0, 1, 2, 3 in turn, five times each, before any step is taken; the 200 steps then
    // work on whatever was accepted.
    for (int hop = 0; hop < 20; ++hop) travel.Push(legion->Map(), hop % 4);
    for (int frame = 0; frame < 200; ++frame) travel.Step(legion->Map());
    for (int node = 0; node < kLegionNodes; ++node) {
      legion->node = node;
      legion->IsNodeOpen(node);
      const int limit = legion->GetOrderLimit();
      if (limit > kLegionOrder) std::abort();
      // One entry in the order is set up afresh for each node, so the battle set-up below has a
      // member to read.
      legion->order[0] = 0;
      legion->orderCount = 1;
      for (int m = 0; m < kLegionMembers; ++m) {
        legion->member = m;
        SetupLegionBattle();
        // A fighter of -1 is accepted as well as 0 up to the fighter count; the stage has no such
        // exception.
        if (work.BattleSlot[1].Fighter < -1 || work.BattleSlot[1].Fighter >= battle_content::kFighterCount ||
            work.StageId < 0 || work.StageId >= battle_content::kStageCount || legion->GetCPULevel() > 100)
          std::abort();
      }
      legion->Recruit(0);
      for (int bonus = 0; bonus <= 6; ++bonus) legion->ApplyBonus(bonus);
    }
    legion->IsMapConquered();
    // The loop itself advances the campaign's turn, so the level rule sees 30 successive turns
    // before the levels are checked.
    for (int turn = 0; turn < 30; ++turn, ++legion->turn) legion->RaiseLevelsOnTurn();
    for (int32_t level : legion->levels)
      if (level < 0 || level > kLegionMaxLevel) std::abort();
  }
  legion->ResetCampaign();
  return 0;
}

// The hand-over from the legion scene to a legion battle.
#include "game/framework/game_work.h"
#include "game/framework/scene_base.h"
#include "game/modes/legion_info.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/vs_info_scene.h"

// The codes map in runs: 2 to 12 become 1 to 11, 14 to 19 become 12 to 17, 21 to 33 become 19 to
// 31 and 34 to 38 become 53 to 57. 13 and 20 share 18, so they are tested before the runs around
// them. Above 38 the music already set stays.
int32_t LegionMusicId(int32_t code, int32_t current) {
  if (code < 1) return 1;
  if (code == 1) return 0;
  if (code <= 12) return code - 1;
  if (code == 13 || code == 20) return 18;
  if (code <= 19) return code - 2;
  if (code <= 33) return code - 2;
  if (code <= 38) return code + 19;
  return current;
}

// Nothing is written until fighter, node and member are all found, so a failed lookup leaves the
// slots and the scene as they were.
void SetupLegionBattle() {
  GAME_CLegionInfo* legion = GAME_CLegionInfo::GetInstance();
  GAME_CGameWork& work = GAME_GetGameWork();
  const LegionRosterEntry* r = legion->OrderFighter();
  const LegionEnemyNode* n = legion->CurrentNode();
  const LegionMember* m = legion->CurrentMember();
  if (!r || !n || !m) return;
  GAME_CBattleSlot& p = work.BattleSlot[work.CurrentSide & 1];
  GAME_CBattleSlot& e = work.BattleSlot[(work.CurrentSide & 1) ^ 1];
  // Roster and member entries number fighters from 1, battle slots from 0.
  const int32_t pf = r->fighter - 1, ef = m->fighter - 1;
  const bool pu = r->kind == kLegionKindUnlimited, eu = m->kind == kLegionKindUnlimited;
  p.Fighter = pf;
  e.Fighter = ef;
  legion->nodeLevel = legion->levels[legion->node];
  p.Colour = pu && pf != 11 ? 11 : 0;
  e.Colour = eu ? 10 : ef == 5 || ef == 12 ? 5 : ef == 7 ? 7 : ef == 10 ? 1 : 3;
  p.IntroVariant = pf == 11 && pu ? 2 : 0;
  e.IntroVariant = ef == 11 && eu ? 2 : 1;
  p.Committed = 1;
  e.Committed = 0;
  p.BossFlag = pu;
  e.BossFlag = eu;
  work.StageId = n->stage;
  work.MusicId = LegionMusicId(m->music, work.MusicId);
  legion->battleTime = m->timeLimit;
  match_files::AddScene<SCENE_CVSInfoFactory>();
}

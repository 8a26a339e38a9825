/*
 * Turns the story's battle settings into the battle slots, stage, music and control styles of the
 * game work. AdvSetUpStoryBattle fills the slots, has AdvCompleteSidePair supply missing colours
 * and voices, and only then applies the boss voice.
 */
#include "game/modes/story/adv_battle_setup.h"

#include "game/framework/game_work.h"
#include "game/framework/match_setup.h"
#include "game/modes/story/adv_battle_settings.h"

namespace {

constexpr int32_t kBossVoiceFighter = 11;
constexpr int32_t kBossVoiceSet = 2;
constexpr uint32_t kBeginnerControls = 2;

}  // namespace

// Values already set are kept, even when they match. With equal fighters, (0, -1) becomes (0, 1),
// (3, -1) becomes (3, 0) and (-1, -1) becomes (0, 1); with different fighters the gaps become 0.
void AdvCompleteSidePair(int32_t* own, int32_t* other, bool equal) {
  const bool ownSet = *own >= 0, otherSet = *other >= 0;
  if (ownSet && otherSet) return;
  if (ownSet) {
    *other = equal && *own == 0 ? 1 : 0;
  } else if (otherSet) {
    *own = equal && *other == 0 ? 1 : 0;
  } else {
    *own = 0;
    *other = equal ? 1 : 0;
  }
}

void AdvSetUpStoryBattle(const AdvBattleSettings& settings, uint32_t beginnerControls, GAME_CGameWork& work) {
  const int side = work.GetCurrentSide() & 1, other = side ^ 1;
  const int32_t f1 = settings.fighter[0], f2 = settings.fighter[1];
  const bool equal = f1 == f2;
  GAME_CBattleSlot& own = work.BattleSlot[side];
  GAME_CBattleSlot& theirs = work.BattleSlot[other];
  own.Fighter = f1;
  theirs.Fighter = f2;
  int32_t colour[2] = {settings.color[0], settings.color[1]};
  int32_t voice[2] = {settings.voice[0], settings.voice[1]};
  AdvCompleteSidePair(&colour[side], &colour[other], equal);
  AdvCompleteSidePair(&voice[side], &voice[other], equal);
  own.Colour = colour[side];
  theirs.Colour = colour[other];
  own.IntroVariant = voice[side];
  theirs.IntroVariant = voice[other];
  // Replaces even a voice the script chose, and leaves the other side's completed value as it is.
  if (settings.boss[0] && f1 == kBossVoiceFighter) own.IntroVariant = kBossVoiceSet;
  if (settings.boss[1] && f2 == kBossVoiceFighter) theirs.IntroVariant = kBossVoiceSet;
  own.Committed = 1;
  theirs.Committed = 0;
  work.StageId = settings.stage >= 1 ? settings.stage : GAME_GetStageForCharacter(f1, f2);
  work.MusicId = settings.bgm >= 1 ? settings.bgm : GAME_GetPairMusicId(f1, f2);
  work.PlayerRecord[side].ControlStyle = beginnerControls == 1 ? kBeginnerControls : 0;
  work.PlayerRecord[other].ControlStyle = 0;
}

// The tutorial stand-in's way into a lesson, as the lesson options' start does it: class A's
// lesson 0 from its first mission, marked started, with its table entry's fighters and the
// first tune of the lesson music, through the VS screen into a battle of game mode 11.
#include "engine/core/random.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/training_mode_info.h"
#include "game/ui/match_screen_files.h"
#include "game/ui/vs_info_scene.h"

namespace {

constexpr int32_t kCoach = 8;
constexpr int32_t kLessonStage = 31;
constexpr int32_t kFirstLessonMusic = 18;

}  // namespace

void SCENE_CTutorialUI::GoNext() {
  GAME_CTutorialProgress* progress = GAME_CTutorialProgress::GetInstance();
  const GAME_CSystemSettings::TutorialClass& lessons = GAME_GetCurrentSystemSettings()->Tutorial_Class[0];
  progress->tutorialClass = progress->lesson = progress->missionStart = 0;
  progress->playerFighter = lessons.entries[0][1];
  progress->coachFighter = lessons.entries[0][2];
  progress->music = kFirstLessonMusic;
  progress->startRequest = 1;
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  save->SetU8(kSaveLessonMarks, uint8_t(save->GetU8(kSaveLessonMarks) | GAME_CTutorialProgress::kStarted));

  GAME_CGameWork& work = GAME_GetGameWork();
  work.BattleSlot[0].Fighter = int32_t(progress->playerFighter);
  work.BattleSlot[1].Fighter = kCoach;
  for (GAME_CBattleSlot& slot : work.BattleSlot) {
    slot.IntroVariant = int32_t(VX_Random() & 1);
    slot.Colour = 0;
    slot.BossFlag = 0;
  }
  if (progress->playerFighter == uint32_t(kCoach)) work.BattleSlot[1].Colour = 1;
  work.StageId = kLessonStage;
  work.MusicId = int32_t(progress->music);
  work.GameMode = kModeTutorial;
  match_files::AddScene<SCENE_CVSInfoFactory>();
}

/*
 * Plays the story's opening script until it asks for a battle, then starts that battle with the
 * fighters, stage and music the script chose. The story UI scene adds this scene as it leaves.
 * Loading, building and running each hand on with NextPhase, and the script talks to the scene
 * through the sceneRequest and battle fields of GAME_CAdvModeInfo. A script that cannot start,
 * another request or a script that runs too long leads back to the title.
 */
#include "game/modes/story/story_sample_battle.h"

#include <string>

#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_replay_switch.h"
#include "Scene/Battle/battle_scene.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/refusal_log.h"
#include "game/framework/game_work.h"
#include "game/framework/match_setup.h"
#include "game/framework/roster.h"
#include "game/framework/scene_resources.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/event_manager.h"

namespace {

constexpr int32_t kRequestBattle = 11;
constexpr int32_t kSampleStage = 0;
const char* const kScriptPath = "data/story/script/storyscr_mainDV.pac";

GAME_CAdvModeInfo& Story() { return *GAME_CAdvModeInfo::GetInstance(); }

}  // namespace

void SCENE_CStoryUI::LeaveAfterFade() {
  // The next scene is added before this one is killed, so the story goes on without a gap. With no
  // task list the scene just ends.
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) {
    SCENE_CStorySampleBattleFactory factory;
    tasks->AddTask(&factory, SCENE_CBase::kPriority);
  }
  Kill();
}

void SCENE_CStorySampleBattle::RequestLoads() {
  MarkResourceTables();
  const uint32_t slot = GAME_CAdvModeInfo::kStoryScriptSlot;
  const uint32_t size = GetPackedFileSize(kScriptPath, 0);
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  uint32_t index = 0;
  // The order matters: Store has to provide the slot's buffer before the load can be pointed at
  // it. If a step fails no request is recorded, and the phase still advances so that Build can
  // decide.
  if (size && slots->Store(slot, size) && LoadPackedFileAsync(slots->GetBuffer(slot), kScriptPath, 0, size, 0, &index))
    request_ = int32_t(index);
  NextPhase();
}

void SCENE_CStorySampleBattle::WaitLoads() {
  if (request_ < 0 || VX_FileRequest::IsDone(VX_FileRequestQueue::Get(), uint32_t(request_))) NextPhase();
}

void SCENE_CStorySampleBattle::Build() {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  const uint32_t slot = GAME_CAdvModeInfo::kStoryScriptSlot;
  const VX_PacArchive pack(slots->GetBuffer(slot), slots->GetSize(slot));
  GAME_CStoryScript& engine = GAME_CEventManager::GetInstance()->storyEngine;
  GAME_GetGameWork().GameMode = kModeStory;
  GAME_CAdvModeInfo& story = Story();
  story.InitStory();
  story.scenario = 0;
  // The tests stop at the first failure, so entry 0 is touched only if the pack has one, and the
  // event starts only on an attached script.
  if (pack.GetCount() == 0 || !engine.AttachScript(pack.GetData(0), pack.GetSize(0)) ||
      engine.StartEvent("mainhead", 0) < 0) {
    VX_LogRefusal(kScriptPath, "holds no story script that starts; the story returns to the title");
    return ToTitle();
  }
  story.inputEnabled = 1;
  NextPhase();
}

void SCENE_CStorySampleBattle::Frame() {
  // The event-control task steps the script after the scenes.
  GAME_CAdvModeInfo& story = Story();
  story.Update();
  // The battle request is tested before the limit, so one that comes in the very last frame still
  // counts. -1 means no request yet; any other number ends the sample.
  if (story.sceneRequest == kRequestBattle) {
    battle_ = true;
    return NextPhase();
  }
  if (story.sceneRequest != -1 || ++frames_ > kFrameLimit) {
    VX_LogError("Story: the sample script asked for scene %d before a battle; back to the title", story.sceneRequest);
    ToTitle();
  }
}

void SCENE_CStorySampleBattle::Leave() {
  if (!battle_) return ToTitle();
  const AdvBattleSettings& settings = Story().battle;
  GAME_CGameWork& work = GAME_GetGameWork();
  for (int side = 0; side < 2; ++side) {
    // A fresh slot clears what an earlier match left, and a negative colour then keeps the slot's
    // own default.
    work.BattleSlot[side] = GAME_CBattleSlot();
    work.BattleSlot[side].Fighter = settings.fighter[side];
    if (settings.color[side] >= 0) work.BattleSlot[side].Colour = settings.color[side];
  }
  work.SetPlayerHuman(0);
  work.PlayerRecord[1].State = 0;
  // Negative means the script made no choice, while 0 is a real one. With bgm -1 the music follows
  // from the pair of fighters.
  work.StageId = settings.stage >= 0 ? settings.stage : kSampleStage;
  work.MusicId = settings.bgm >= 0 ? settings.bgm : GAME_GetPairMusicId(settings.fighter[0], settings.fighter[1]);
  if (!BATTLE_ApplyReplaySwitches()) return Kill();
  if (VX_TaskList* tasks = SCENE_CBattle::SceneTasks()) {
    SCENE_CBattleFactory battle;
    tasks->AddTask(&battle, SCENE_CBase::kPriority);
  }
  Kill();
}

void SCENE_CStorySampleBattle::ToTitle() {
  GAME_GetGameWork().RequestedTopMode = 1;
  Kill();
}

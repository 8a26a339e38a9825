// The battle scene: the scene task that runs one battle from loading to the choice of the
// next screen. Its phases start the stage-set load, wait, register the assets, start the
// fighter-set load, wait, set the fight up, synchronise a network fight, run one battle
// step a frame (plus undrawn catch-up steps for fast play and network catch-up) and, once
// the round sequence or the network layer ends the battle, create the next scene. Created
// through SCENE_CBattleFactory (battle_factory.h) at scene priority; main thread only.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"
#include "game/framework/scene_base.h"

class BATTLE_CLoadTask;
struct CResidentPack;

class SCENE_CBattle : public SCENE_CBase {
 public:
  SCENE_CBattle() { name = "Battle"; }
  ~SCENE_CBattle() override;

  // The scene protocol's phase operations.
  void RequestLoads() override { StartStageLoad(); }
  void Phase3() override { WaitLoad(); }
  void Phase4() override { RegisterAssets(); }
  void Phase5() override { StartFighterLoad(); }
  void WaitLoads() override { WaitLoad(); }
  void Build() override { SetUpFight(); }
  void Frame() override { ExecuteScene(); }
  void Leave() override { CreateNextScene(); }
  void Phase10() override { Synchronize(); }

  void StartStageLoad();
  void WaitLoad();
  void RegisterAssets();
  void StartFighterLoad();
  void SetUpFight();
  // The end of the set-up once every fighter is in place: the replay link and the stage's
  // view of the battle, the global work reset of recorded battles, then the round call (or
  // the network synchronisation).
  void StartFight();
  void ExecuteScene();
  // One battle step; draw 1 also appends the draw commands.
  void ExecuteSceneSub(uint32_t draw);
  void CreateNextScene();
  void Synchronize();

  // The network layer's exit request, copied whenever the scene checks it.
  uint32_t networkExitCode = 0;

  // The list the scene finds its load task in and adds the next scene to: the
  // application's task list.
  static VX_TaskList* SceneTasks();

 private:
  BATTLE_CLoadTask* FindLoadTask() const;
  // The load task when it has failed: the scene then gives up and waits to be ended.
  BATTLE_CLoadTask* FailedLoad();
  // Ends the load naming the file of the slot (none when the set lists none there) and
  // what could not be set up, and gives up.
  void FailStep(uint32_t slot, const char* what);
  // Asks for the title (the mode controller then reports the file error).
  void GiveUp();
  // The stage and the five finishing backdrops with their models; 0 when one fails.
  int CreateStages();
  void LeaveBattle();
  void CatchUp();
  void StepPauseOrTraining();
  void StepBreakIn();

  // An abyss battle's item icons ("gr_abyss"), for the parameter boxes beside its get menu.
  CResidentPack* abyssImages_ = nullptr;
};

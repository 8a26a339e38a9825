// The scene that opens every story run: it loads the chosen scenario's compiled script into
// preloaded slot 57 (kept across the run's scenes), attaches it to the story engine, resets
// the story state and starts the script at "mainhead" (the gallery's label in the gallery),
// or restores the story save slot the caller chose; at the script's first scene request it
// hands over to the adventure scene, or to the movie scene when a movie is pending. The
// caller fills the story state's scenario, loadSlot and startLabel first.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CInitStoryMode : public SCENE_CBase {
 public:
  SCENE_CInitStoryMode() { keepPlayRecord = 1; }
  ~SCENE_CInitStoryMode() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

 private:
  // A script that cannot be read or run: logged, back to the story menus; a file error (the
  // file request's code, 0 for none) is shown there in the file-error notice.
  void GiveUp(const char* path, const char* why, uint32_t fileError);

  int32_t request_ = -1;
};

using SCENE_CInitStoryModeFactory = VX_TaskNodeFactoryOf<SCENE_CInitStoryMode>;

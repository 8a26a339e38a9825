// Save tests run in a fresh working folder (the save files' home) with the documents
// folder inside it, and drive the save task frame by frame until its request ends.
#pragma once
#include <unistd.h>

#include <string>

#include "engine/core/test/temp_folder.h"
#include "game/framework/save_task.h"
#include "game/framework/test/game_state_fixture.h"

class SaveFilesTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    ResetGameState();
  }

  // One frame of the save task; the worker thread gets a moment between frames.
  void Frame() {
    task.Update();
    usleep(200);
  }
  // Runs frames until the request is idle again; answers the states it passed through.
  std::string RunRequest() {
    std::string states;
    for (int i = 0; i < 20000 && save->IsRequestBusy(); ++i) {
      Frame();
      states += static_cast<char>('0' + save->request.state);
    }
    return states;
  }

  GAME_CSaveTask task;
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  GAME_CGameWork& work = GAME_GetGameWork();
};

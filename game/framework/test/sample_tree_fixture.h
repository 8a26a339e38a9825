// A temporary working folder holding the kit's sample data set, with the user's documents
// folder inside it: the program can boot there. The previous working folder comes back
// afterwards.
#pragma once
#include <gtest/gtest.h>

#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/test/temp_folder.h"
#include "game/framework/fade_controller.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/test/per_program_cache.h"
#include "tools/kit/config_files.h"

class SampleTreeTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    ForgetFrontEnd();
    ASSERT_TRUE(PutSampleData(root_));
  }
  void TearDown() override {
    ForgetFrontEnd();
    WorkingFolderTest::TearDown();
  }

  // A program booted in this process shuts down with a menu holding the focus, its fade
  // layers made and a screen's key context: the next boot, and the tests after this one,
  // find the front end as a fresh process has it.
  static void ForgetFrontEnd() {
    GetUIInputState()->ResetUIState();
    *GAME_GetFadeController() = GAME_CFadeState();
    GAME_UnlockMenuKeyContext();
    GAME_SetMenuKeyContext(0);
    GAME_SetMenuKeyContext(0);  // the one before, too
  }

  // The display settings' defaults but anti-aliasing, for tests whose checks do not depend on
  // it: llvmpipe draws multisampled frames slowly, and a frame runs the same code of ours
  // either way (the sample count is the device's).
  void DrawWithoutAntiAliasing() const {
    kit::DisplaySettings settings;
    settings.antiAliasing = false;
    ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("Documents"), settings));
  }
};

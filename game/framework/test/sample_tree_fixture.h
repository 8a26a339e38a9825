// A temporary working folder holding the kit's sample data set, with the user's documents
// folder inside it: the program can boot there. The previous working folder comes back
// afterwards.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/test/temp_folder.h"
#include "game/framework/test/per_program_cache.h"
#include "tools/kit/config_files.h"

class SampleTreeTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    ASSERT_TRUE(PutSampleData(root_));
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

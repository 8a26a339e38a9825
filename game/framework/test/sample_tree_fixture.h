// A temporary working folder holding the kit's sample data set, with the user's documents
// folder inside it: the program can boot there. The previous working folder comes back
// afterwards.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/test/temp_folder.h"
#include "game/framework/test/per_program_cache.h"

class SampleTreeTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    ASSERT_TRUE(PutSampleData(root_));
  }
};

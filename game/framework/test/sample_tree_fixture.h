// A temporary working folder holding the kit's sample data set, with the user's documents
// folder inside it: the program can boot there. The previous working folder comes back
// afterwards.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "engine/core/test/temp_folder.h"
#include "tools/kit/sample_data.h"

class SampleTreeTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(root_.c_str()), 0);
    setenv("XDG_DOCUMENTS_DIR", PathOf("documents").c_str(), 1);
    ASSERT_TRUE(kit::WriteSampleData(root_));
  }
  void TearDown() override {
    ASSERT_EQ(chdir(previous_), 0);
    TempFolderTest::TearDown();
  }

 private:
  char previous_[4096];
};

#include <gtest/gtest.h>

#include "engine/render/shader.h"
#include "engine/render/test/render_fixture.h"

namespace {

using ShaderProgramsTest = RenderFixture;

uint64_t Built(VXSTEAM_CRenderer* r) { return r->GetDevice()->Stats().programsBuilt; }

// A loading scene builds the programs a few at a time, then the rest; afterwards drawing
// with any of them builds nothing.
TEST_F(ShaderProgramsTest, ProgramsBuiltWhileLoadingAreNotBuiltAgainWhenDrawn) {
  const uint64_t before = Built(r);
  const uint32_t all = VX_BuildShaderPrograms(0);
  ASSERT_GT(all, 10u);
  EXPECT_EQ(Built(r), before) << "a budget of 0 only counts";
  EXPECT_EQ(VX_BuildShaderPrograms(4), all - 4);
  EXPECT_EQ(Built(r), before + 4);
  EXPECT_EQ(VX_BuildShaderPrograms(UINT32_MAX), 0u);
  EXPECT_EQ(Built(r), before + all);

  Frame({Quad()});
  EXPECT_EQ(Built(r), before + all) << "a program was built while drawing";
  EXPECT_EQ(VX_BuildShaderPrograms(UINT32_MAX), 0u);
}

// Without the loading step the first draw builds its program: what the counter sees.
TEST_F(ShaderProgramsTest, ADrawBuildsItsProgramOnFirstUse) {
  const uint64_t before = Built(r);
  Frame({Quad()});
  EXPECT_EQ(Built(r), before + 1);
  Frame({Quad()});
  EXPECT_EQ(Built(r), before + 1);
}

}  // namespace

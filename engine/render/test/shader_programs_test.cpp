#include <gtest/gtest.h>

#include "engine/render/shader.h"
#include "engine/render/test/render_fixture.h"

namespace {

using ShaderProgramsTest = RenderFixture;

uint64_t Built(VXSTEAM_CRenderer* r) { return r->GetDevice()->Stats().programsBuilt; }

constexpr uint64_t kEveryKind = ~uint64_t(0);

// A loading scene builds the programs a few at a time, then the rest; afterwards drawing
// with any of them builds nothing.
TEST_F(ShaderProgramsTest, ProgramsBuiltWhileLoadingAreNotBuiltAgainWhenDrawn) {
  const uint64_t before = Built(r);
  const uint32_t all = VX_BuildShaderPrograms(kEveryKind, 0);
  ASSERT_GT(all, 10u);
  EXPECT_EQ(Built(r), before) << "a budget of 0 only counts";
  EXPECT_EQ(VX_BuildShaderPrograms(kEveryKind, 4), all - 4);
  EXPECT_EQ(Built(r), before + 4);
  EXPECT_EQ(VX_BuildShaderPrograms(kEveryKind, UINT32_MAX), 0u);
  EXPECT_EQ(Built(r), before + all);

  Frame({Quad()});
  EXPECT_EQ(Built(r), before + all) << "a program was built while drawing";
  EXPECT_EQ(VX_BuildShaderPrograms(kEveryKind, UINT32_MAX), 0u);
}

// A scene builds only the kinds it can draw; a draw of one of them then builds nothing, and
// the other kinds stay unbuilt.
TEST_F(ShaderProgramsTest, OnlyTheKindsAskedForAreBuilt) {
  const uint64_t before = Built(r);
  const uint64_t screen = VX_ShaderKindBit(Quad().shader);
  const uint32_t asked = VX_BuildShaderPrograms(screen, 0);
  const uint32_t others = VX_BuildShaderPrograms(~screen, 0);
  ASSERT_GT(asked, 0u);
  ASSERT_GT(others, 0u);
  EXPECT_EQ(VX_BuildShaderPrograms(screen, UINT32_MAX), 0u);
  EXPECT_EQ(Built(r), before + asked);
  EXPECT_EQ(VX_BuildShaderPrograms(~screen, 0), others) << "a kind not asked for was built";

  Frame({Quad()});
  EXPECT_EQ(Built(r), before + asked) << "a program was built while drawing";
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

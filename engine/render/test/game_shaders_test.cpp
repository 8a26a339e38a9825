#include "engine/render/game_shaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(GameShaders, TechniqueCountsAndDistinctBlurPasses) {
  struct {
    uint32_t kind, techniques;
  } counts[] = {{11, 1}, {17, 8}, {18, 4}, {19, 8}, {20, 1}, {27, 8}, {41, 8}, {42, 1}, {46, 4}, {51, 4}, {54, 8}};
  for (const auto& c : counts) EXPECT_EQ(KS_GameShaderKind(c.kind)->effect->techniqueCount, c.techniques) << c.kind;
  const VX_ShaderKind* distortion = KS_GameShaderKind(16);
  ASSERT_EQ(distortion->effect->techniqueCount, 2u);
  EXPECT_STREQ(distortion->effect->techniques[1].name, "main04");
  // Gaussian X and Y share a binding but are two programs.
  const VX_ShaderKind* x = KS_GameShaderKind(21);
  const VX_ShaderKind* y = KS_GameShaderKind(22);
  EXPECT_EQ(x->semantics, y->semantics);
  EXPECT_NE(std::strcmp(x->effect->fragment, y->effect->fragment), 0);
  // Group B binds ten semantics in order, the wipe adds EXPOSITION to group A.
  EXPECT_EQ(KS_GameShaderKind(27)->semanticCount, 10u);
  EXPECT_EQ(KS_GameShaderKind(41)->semanticCount, 9u);
  EXPECT_EQ(KS_GameShaderKind(41)->semantics[8], uint32_t(kSemExPosition));
  EXPECT_EQ(KS_GameShaderKind(10), nullptr);
  EXPECT_EQ(KS_GameShaderKind(55), nullptr);
  std::unique_ptr<VX_CShaderFactory> none(KS_NewGameShaderFactory(5, 1280, 768));
  EXPECT_EQ(none, nullptr);
}

}  // namespace

#include "engine/render/game_shaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

namespace {

TEST(GameShaders, TechniqueCountsAndDistinctBlurPasses) {
  struct {
    uint32_t kind, techniques;
  } counts[] = {{11, 1}, {17, 8}, {18, 4}, {19, 8}, {20, 1}, {27, 8}, {41, 8}, {42, 1}, {46, 4}, {51, 4}, {54, 8}};
  for (const auto& c : counts) EXPECT_EQ(KS_GameShaderKind(c.kind)->effect->techniqueCount, c.techniques) << c.kind;
  const VX_ShaderKind* distortion = KS_GameShaderKind(16);
  ASSERT_EQ(distortion->effect->techniqueCount, 2u);
  EXPECT_STREQ(distortion->effect->techniques[1].name, "main04");
  // Each pair of Gaussian X and Y passes (and the gradation's mask and flash) shares a
  // binding and a program, the pass told apart by its technique's switch value.
  for (uint32_t first : {21u, 24u, 43u, 46u, 47u}) {
    const VX_ShaderKind* x = KS_GameShaderKind(first);
    const VX_ShaderKind* y = KS_GameShaderKind(first == 46 || first == 47 ? first + 2 : first + 1);
    EXPECT_EQ(x->semantics, y->semantics) << first;
    EXPECT_STREQ(x->effect->fragment, y->effect->fragment) << first;
    EXPECT_STREQ(x->effect->techniques[0].defines, y->effect->techniques[0].defines) << first;
    EXPECT_NE(x->effect->techniques[0].switchValue, y->effect->techniques[0].switchValue) << first;
  }
  // Group B binds ten semantics in order, the wipe adds EXPOSITION to group A.
  EXPECT_EQ(KS_GameShaderKind(27)->semanticCount, 10u);
  EXPECT_EQ(KS_GameShaderKind(41)->semanticCount, 9u);
  EXPECT_EQ(KS_GameShaderKind(41)->semantics[8], uint32_t(kSemExPosition));
  EXPECT_EQ(KS_GameShaderKind(10), nullptr);
  EXPECT_EQ(KS_GameShaderKind(55), nullptr);
  std::unique_ptr<VX_CShaderFactory> none(KS_NewGameShaderFactory(5, 1280, 768));
  EXPECT_EQ(none, nullptr);
}

// The sprite-compositing kinds differ only in their layers' operations: they share one
// program (equal sources and defines), each technique of each kind told apart by its own
// switch value, and the same parameters, so the shared program's texture units agree.
TEST(GameShaders, CompositingKindsShareOneProgramAndKeepTheirOwnSwitchValues) {
  const host::gfx::EffectSource* first = KS_GameShaderKind(26)->effect;
  std::set<float> switches;
  for (uint32_t kind = 26; kind <= 41; ++kind) {
    const host::gfx::EffectSource* fx = KS_GameShaderKind(kind)->effect;
    EXPECT_STREQ(fx->vertex, first->vertex) << kind;
    EXPECT_STREQ(fx->fragment, first->fragment) << kind;
    EXPECT_EQ(fx->params, first->params) << kind;
    ASSERT_EQ(fx->techniqueCount, 8u) << kind;
    for (uint32_t t = 0; t < fx->techniqueCount; ++t) {
      EXPECT_STREQ(fx->techniques[t].defines, first->techniques[0].defines) << kind;
      EXPECT_STREQ(fx->techniques[t].switchUniform, "ks_technique") << kind;
      EXPECT_EQ(int(fx->techniques[t].switchValue) & 15, int(t)) << kind << " technique " << t;
      switches.insert(fx->techniques[t].switchValue);
    }
  }
  EXPECT_EQ(switches.size(), 16u * 8u) << "two techniques of the compositing kinds draw alike";
}

}  // namespace

#include "engine/render/game_shaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "host/gfx/device.h"

namespace {

using namespace host::gfx;

const VX_ShaderKind* const kEngineKinds[] = {
    &kVX_Kind_WorldNoTex,  &kVX_Kind_WorldTexBorad,  &kVX_Kind_WorldTexBasicModel,
    &kVX_Kind_WorldTexBasicModel_ShadowMap, &kVX_Kind_ScreenNoTex, &kVX_Kind_ScreenTex,
    &kVX_Kind_PostEffectBlur, &kVX_Kind_Particle, &kVX_Kind_ParticlePal,
    &kVX_Kind_WorldPolyLine, &kVX_Kind_ScreenTexVolumUp};

const VX_ShaderKind* KindOf(uint32_t k) { return k < 11 ? kEngineKinds[k] : KS_GameShaderKind(k); }

const char* const kTechniqueNames[16] = {"main",   "main01", "main02", "main03", "main04", "main05",
                                         "main06", "main07", "main08", "main09", "main10", "main11",
                                         "main12", "main13", "main14", "main15"};

class GameShaders : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectDeviceBackend(DeviceBackend::Gl);
    d3d_ = Direct3D::Create();
    ASSERT_TRUE(d3d_);
    PresentParams pp;
    pp.backBufferWidth = 64;
    pp.backBufferHeight = 64;
    pp.backBufferFormat = kFmtA8R8G8B8;
    pp.windowed = 1;
    ASSERT_EQ(d3d_->CreateDevice(nullptr, kCreateHardwareVertexProcessing, &pp, &device_), Result::Ok);
  }
  std::unique_ptr<Direct3D> d3d_;
  std::unique_ptr<Device> device_;
  EffectPool pool_;
};

TEST_F(GameShaders, EveryKindCompilesEachTechniqueAndBindsItsSemantics) {
  for (uint32_t k = 0; k < kKS_FirstGameShaderKind + kKS_GameShaderKinds; ++k) {
    const VX_ShaderKind* kind = KindOf(k);
    ASSERT_NE(kind, nullptr) << k;
    Effect* effect = nullptr;
    ASSERT_EQ(device_->CreateEffect(*kind->effect, &pool_, &effect), Result::Ok) << kind->name;
    std::unique_ptr<Effect> owner(effect);
    for (uint32_t t = 0; t < kind->effect->techniqueCount; ++t) {
      EffectHandle h = effect->GetTechniqueByName(kind->effect->techniques[t].name);
      ASSERT_NE(h, 0u) << kind->name;
      EXPECT_EQ(effect->CompileTechnique(h), Result::Ok) << kind->name << " " << t << "\n" << effect->LastError();
    }
    for (uint32_t s = 0; s < kind->semanticCount; ++s)
      EXPECT_NE(effect->GetParameterBySemantic(0, VX_ShaderSemantic(kind->semantics[s])), 0u)
          << kind->name << " " << VX_ShaderSemantic(kind->semantics[s]);
  }
}

TEST_F(GameShaders, TechniqueCountsAndDistinctBlurPasses) {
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

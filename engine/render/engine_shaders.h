// The engine's eleven shader kinds (0..10, made in this order into the shader table).
// Each kind is a binding table (VX_ShaderKind: effect source, vertex layout, the
// semantics bound in order, whether it stores the screen size) driving the shared
// VXSTEAM_CTableShader; the named classes and factories only pick their table. A new
// kind adds its GLSL effect source, its VX_ShaderKind and one line each below.
#pragma once
#include <cstdint>

#include "engine/render/shader.h"

struct VX_ShaderKind {
  const char* name;
  const host::gfx::EffectSource* effect;
  const host::gfx::VertexElement* layout;
  const uint32_t* semantics;
  uint32_t semanticCount;
  int screen;  // stores the screen size and sets SCREENWIDTH and SCREENHEIGHT after binding
};

class VXSTEAM_CTableShader : public VXSTEAM_CShader {
 public:
  static constexpr uint32_t kMaxParams = 16;
  explicit VXSTEAM_CTableShader(const VX_ShaderKind& kind) : kind_(kind) {}
  int BindParams(const VX_ShaderCreateBlock& block) override;
  const VX_ShaderKind& Kind() const { return kind_; }
  // The block its factory hands to Create.
  VX_ShaderCreateBlock MakeBlock(float screenWidth, float screenHeight) const;

 private:
  const VX_ShaderKind& kind_;
  VX_ShaderParam records_[kMaxParams] = {};
  float screenWidth_ = 0;
  float screenHeight_ = 0;
};

// Factory of one class: makes it, hands it its block and answers it (even when Create
// failed; such a shader has no effect and draws nothing).
template <typename Shader>
class VXSTEAM_CShaderFactoryOf : public VX_CShaderFactory {
 public:
  VXSTEAM_CShaderFactoryOf(float screenWidth = 0, float screenHeight = 0)
      : screenWidth_(screenWidth), screenHeight_(screenHeight) {}
  VX_CShader* Create() override {
    auto* shader = new Shader();
    shader->Create(shader->MakeBlock(screenWidth_, screenHeight_));
    return shader;
  }

 private:
  float screenWidth_, screenHeight_;
};

#define VX_ENGINE_SHADER(Name)                                           \
  extern const VX_ShaderKind kVX_Kind_##Name;                            \
  class VXSTEAM_C##Name final : public VXSTEAM_CTableShader {            \
   public:                                                               \
    VXSTEAM_C##Name() : VXSTEAM_CTableShader(kVX_Kind_##Name) {}         \
  };                                                                     \
  class VXSTEAM_CShaderFactory_##Name final : public VXSTEAM_CShaderFactoryOf<VXSTEAM_C##Name> { \
   public:                                                               \
    using VXSTEAM_CShaderFactoryOf::VXSTEAM_CShaderFactoryOf;            \
  };

VX_ENGINE_SHADER(WorldNoTex)                   // 0
VX_ENGINE_SHADER(WorldTexBorad)                // 1
VX_ENGINE_SHADER(WorldTexBasicModel)           // 2
VX_ENGINE_SHADER(WorldTexBasicModel_ShadowMap) // 3
VX_ENGINE_SHADER(ScreenNoTex)                  // 4
VX_ENGINE_SHADER(ScreenTex)                    // 5
VX_ENGINE_SHADER(PostEffectBlur)               // 6
VX_ENGINE_SHADER(Particle)                     // 7
VX_ENGINE_SHADER(ParticlePal)                  // 8
VX_ENGINE_SHADER(WorldPolyLine)                // 9
VX_ENGINE_SHADER(ScreenTexVolumUp)             // 10

#undef VX_ENGINE_SHADER

constexpr uint32_t kVX_EngineShaderKinds = 11;

// Makes the eleven engine kinds, in kind order, into the shader table (created with its
// capacity first when it has none); answers 1 when all were added.
int VX_CreateEngineShaders(float screenWidth, float screenHeight);

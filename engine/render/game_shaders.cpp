/*
 * Looks up a shader kind by number and gives either its binding table or a new factory for it.
 * Both public functions go through Find, which turns the number into an index of one constant
 * table and refuses numbers outside the range with null. Each table entry pairs a kind's binding
 * table with a Make instance for its factory class.
 */
#include "engine/render/game_shaders.h"

namespace {

// Gives every factory class's constructor the same plain function signature, so that one pointer
// type fits the whole table.
template <typename Factory>
VX_CShaderFactory* Make(float w, float h) {
  return new Factory(w, h);
}

struct GameKind {
  const VX_ShaderKind* kind;
  VX_CShaderFactory* (*make)(float, float);
};

#define KS_ENTRY(Name) {&kKS_Kind_##Name, &Make<KSSTEAM_CShaderFactory_##Name>}

// Position is the kind number: entry 0 is kind 11, entry 43 is kind 54. The order must follow the
// header's, or a number would silently get another kind's shader.
const GameKind kGameKinds[kKS_GameShaderKinds] = {
    KS_ENTRY(SpriteShadowMap),           KS_ENTRY(FadeEffectPolygon),
    KS_ENTRY(FadeEffectSpiral),          KS_ENTRY(FadeEffectBreak),
    KS_ENTRY(FadeEffectCrossFade),       KS_ENTRY(DistortionTexture),
    KS_ENTRY(ScreenTexYClipping),        KS_ENTRY(FloreDecal),
    KS_ENTRY(WorldBillBoardModel),       KS_ENTRY(MotionBlur),
    KS_ENTRY(MotionBlurGaussianX),       KS_ENTRY(MotionBlurGaussianY),
    KS_ENTRY(MotionBlurMask),            KS_ENTRY(MotionBlurMaskGaussianX),
    KS_ENTRY(MotionBlurMaskGaussianY),   KS_ENTRY(ScreenCompTex_Alp),
    KS_ENTRY(ScreenCompTex_AlpAlp),      KS_ENTRY(ScreenCompTex_AlpAlpAlp),
    KS_ENTRY(ScreenCompTex_Add),         KS_ENTRY(ScreenCompTex_AddAdd),
    KS_ENTRY(ScreenCompTex_AddAddAdd),   KS_ENTRY(ScreenCompTex_Mul),
    KS_ENTRY(ScreenCompTex_MulMul),      KS_ENTRY(ScreenCompTex_MulMulMul),
    KS_ENTRY(ScreenCompTex_AddAlp),      KS_ENTRY(ScreenCompTex_AddAlpAlp),
    KS_ENTRY(ScreenCompTex_AddMul),      KS_ENTRY(ScreenCompTex_AddMulMul),
    KS_ENTRY(ScreenCompTex_Mask),        KS_ENTRY(ScreenCompTex_MaskMul),
    KS_ENTRY(ScreenCompTex_Quorrith),    KS_ENTRY(LightBloomPickupLuminance),
    KS_ENTRY(LightBloomGaussianX),       KS_ENTRY(LightBloomGaussianY),
    KS_ENTRY(ScreenTexBiLinear),         KS_ENTRY(GradationMask),
    KS_ENTRY(GradationMaskBiLinear),     KS_ENTRY(GradationFlash),
    KS_ENTRY(GradationFlashBiLinear),    KS_ENTRY(LightBloomDraw_Tex2),
    KS_ENTRY(WorldModelLinearVertexColor), KS_ENTRY(WorldBillBoardModelLinearVertexColor),
    KS_ENTRY(ScreenWrapTex),             KS_ENTRY(FullScreenCompTex),
};

const GameKind* Find(uint32_t kind) {
  // The range check comes first because kind is unsigned: 10 - 11 would wrap to a huge index.
  if (kind < kKS_FirstGameShaderKind || kind >= kKS_FirstGameShaderKind + kKS_GameShaderKinds) return nullptr;
  return &kGameKinds[kind - kKS_FirstGameShaderKind];
}

}  // namespace

const VX_ShaderKind* KS_GameShaderKind(uint32_t kind) {
  const GameKind* k = Find(kind);
  return k ? k->kind : nullptr;
}

VX_CShaderFactory* KS_NewGameShaderFactory(uint32_t kind, float screenWidth, float screenHeight) {
  const GameKind* k = Find(kind);
  if (!k) return nullptr;
  // Compares table addresses, so the test needs no kind number of its own.
  if (k->kind == &kKS_Kind_SpriteShadowMap) return k->make(kKS_ShadowTargetWidth, kKS_ShadowTargetHeight);
  return k->make(screenWidth, screenHeight);
}

// The game's 44 shader kinds (11..54), made after the engine kinds in kind order: fades
// and transitions, distortion, motion blur, screen compositing with up to three extra
// textures, bloom, gradations, floor decals and the stages' world models. Each is a
// binding table (VX_ShaderKind) over its own GLSL effect, like the engine kinds; the
// classes and factories only pick their table.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"
#include "engine/render/engine_shaders.h"

// Expands to three things for one kind: the declaration of its binding table, a shader class whose
// constructor hands that table to VXSTEAM_CTableShader, and a factory for that class. The extern
// matters, since a namespace-scope const would otherwise be private to each source file and need
// an initializer here. The factory inherits its base's constructors, and through them Make in
// game_shaders.cpp can call it with a width and a height. The class name is a separate argument
// because its prefix is not the same for every kind.
#define KS_GAME_SHADER(Class, Name)                                      \
  extern const VX_ShaderKind kKS_Kind_##Name;                            \
  class Class final : public VXSTEAM_CTableShader {                      \
   public:                                                               \
    Class() : VXSTEAM_CTableShader(kKS_Kind_##Name) {}                   \
  };                                                                     \
  class KSSTEAM_CShaderFactory_##Name final : public VXSTEAM_CShaderFactoryOf<Class> { \
   public:                                                               \
    using VXSTEAM_CShaderFactoryOf::VXSTEAM_CShaderFactoryOf;            \
  };

// The second argument is the name that ties the pieces together: it is pasted into kKS_Kind_ and
// KSSTEAM_CShaderFactory_ here, and KS_ENTRY in game_shaders.cpp pastes it again to find both. The
// number at the end of each line is only a comment and the macro never sees it. The working number
// comes from the entry's place in kGameKinds, so MotionBlur is kind 20 because it stands at index
// 9 there, and 9 + 11 = 20. A new kind needs a line in both lists, at the same place in each.
KS_GAME_SHADER(KSSTEAM_CSpriteShadowMap, SpriteShadowMap)                                        // 11
KS_GAME_SHADER(KSSTEAM_CFadeEffectPolygon, FadeEffectPolygon)                                    // 12
KS_GAME_SHADER(KSSTEAM_CFadeEffectSpiral, FadeEffectSpiral)                                      // 13
KS_GAME_SHADER(KSSTEAM_CFadeEffectBreak, FadeEffectBreak)                                        // 14
KS_GAME_SHADER(KSSTEAM_CFadeEffectCrossFade, FadeEffectCrossFade)                                // 15
KS_GAME_SHADER(KSSTEAM_CDistortionTexture, DistortionTexture)                                    // 16
KS_GAME_SHADER(VXDX_CScreenTexYClipping, ScreenTexYClipping)                                     // 17
KS_GAME_SHADER(KSSTEAM_CFloreDecal, FloreDecal)                                                  // 18
KS_GAME_SHADER(KSSTEAM_CWorldBillBoardModel, WorldBillBoardModel)                                // 19
KS_GAME_SHADER(KSSTEAM_CMotionBlur, MotionBlur)                                                  // 20
KS_GAME_SHADER(KSSTEAM_CMotionBlurGaussianX, MotionBlurGaussianX)                                // 21
KS_GAME_SHADER(KSSTEAM_CMotionBlurGaussianY, MotionBlurGaussianY)                                // 22
KS_GAME_SHADER(KSSTEAM_CMotionBlurMask, MotionBlurMask)                                          // 23
KS_GAME_SHADER(KSSTEAM_CMotionBlurMaskGaussianX, MotionBlurMaskGaussianX)                        // 24
KS_GAME_SHADER(KSSTEAM_CMotionBlurMaskGaussianY, MotionBlurMaskGaussianY)                        // 25
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_Alp, ScreenCompTex_Alp)                                    // 26
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_AlpAlp, ScreenCompTex_AlpAlp)                              // 27
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_AlpAlpAlp, ScreenCompTex_AlpAlpAlp)                        // 28
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_Add, ScreenCompTex_Add)                                    // 29
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_AddAdd, ScreenCompTex_AddAdd)                              // 30
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_AddAddAdd, ScreenCompTex_AddAddAdd)                        // 31
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_Mul, ScreenCompTex_Mul)                                    // 32
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_MulMul, ScreenCompTex_MulMul)                              // 33
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_MulMulMul, ScreenCompTex_MulMulMul)                        // 34
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_AddAlp, ScreenCompTex_AddAlp)                              // 35
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_AddAlpAlp, ScreenCompTex_AddAlpAlp)                        // 36
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_AddMul, ScreenCompTex_AddMul)                              // 37
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_AddMulMul, ScreenCompTex_AddMulMul)                        // 38
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_Mask, ScreenCompTex_Mask)                                  // 39
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_MaskMul, ScreenCompTex_MaskMul)                            // 40
KS_GAME_SHADER(KSSTEAM_CScreenCompTex_Quorrith, ScreenCompTex_Quorrith)                          // 41
KS_GAME_SHADER(KSSTEAM_CLightBloomPickupLuminance, LightBloomPickupLuminance)                    // 42
KS_GAME_SHADER(KSSTEAM_CLightBloomGaussianX, LightBloomGaussianX)                                // 43
KS_GAME_SHADER(KSSTEAM_CLightBloomGaussianY, LightBloomGaussianY)                                // 44
KS_GAME_SHADER(KSSTEAM_CScreenTexBiLinear, ScreenTexBiLinear)                                    // 45
KS_GAME_SHADER(KSSTEAM_CGradationMask, GradationMask)                                            // 46
KS_GAME_SHADER(KSSTEAM_CGradationMaskBiLinear, GradationMaskBiLinear)                            // 47
KS_GAME_SHADER(KSSTEAM_CGradationFlash, GradationFlash)                                          // 48
KS_GAME_SHADER(KSSTEAM_CGradationFlashBiLinear, GradationFlashBiLinear)                          // 49
KS_GAME_SHADER(KSSTEAM_CLightBloomDraw_Tex2, LightBloomDraw_Tex2)                                // 50
KS_GAME_SHADER(KSSTEAM_CWorldModelLinearVertexColor, WorldModelLinearVertexColor)                // 51
KS_GAME_SHADER(KSSTEAM_CWorldBillBoardModelLinearVertexColor, WorldBillBoardModelLinearVertexColor)  // 52
KS_GAME_SHADER(KSSTEAM_CScreenWrapTex, ScreenWrapTex)                                            // 53
KS_GAME_SHADER(KSSTEAM_CFullScreenCompTex, FullScreenCompTex)                                    // 54

#undef KS_GAME_SHADER

constexpr uint32_t kKS_FirstGameShaderKind = 11;
// Sizes kGameKinds and sets the upper bound in Find, where 11 + 44 = 55 is the first number
// refused. Raise it together with a new table entry: more entries than the count do not compile,
// but fewer leave zeroed entries at the end, which Find would still return and
// KS_NewGameShaderFactory would call through a null pointer.
constexpr uint32_t kKS_GameShaderKinds = 44;
// The shadow target's size, which the sprite-shadow factory carries instead of the screen's.
constexpr float kKS_ShadowTargetWidth = 4096.0f;
// Used with the width in KS_NewGameShaderFactory, where the pair replaces whatever screen size the
// caller passed, so the sprite-shadow factory gets 4096 by 3072 at every screen resolution.
constexpr float kKS_ShadowTargetHeight = 3072.0f;

// The binding table of game kind 11..54 (null otherwise).
const VX_ShaderKind* KS_GameShaderKind(uint32_t kind);
// A new factory for game kind 11..54 carrying the screen size (the sprite-shadow kind
// carries the shadow target's); null for other kinds. The caller owns it.
VX_CShaderFactory* KS_NewGameShaderFactory(uint32_t kind, float screenWidth, float screenHeight);

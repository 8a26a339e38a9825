// Short names for the common effect parameters, for the files that list effect sources.
// Bring in the ones a table needs with using-declarations (`using fx_param::kWorld;`);
// each is the engine's own parameter description, not a copy.
#pragma once
#include "engine/render/effect_library.h"

namespace fx_param {

inline constexpr const host::gfx::EffectParamDesc& kWorld = kVX_ParamWorld;
inline constexpr const host::gfx::EffectParamDesc& kWvp = kVX_ParamWorldViewProjection;
inline constexpr const host::gfx::EffectParamDesc& kProjection = kVX_ParamProjection;
inline constexpr const host::gfx::EffectParamDesc& kBones = kVX_ParamBones;
inline constexpr const host::gfx::EffectParamDesc& kScreenW = kVX_ParamScreenWidth;
inline constexpr const host::gfx::EffectParamDesc& kScreenH = kVX_ParamScreenHeight;
inline constexpr const host::gfx::EffectParamDesc& kExScale = kVX_ParamExScale;
inline constexpr const host::gfx::EffectParamDesc& kDiffuse = kVX_ParamDiffuse;
inline constexpr const host::gfx::EffectParamDesc& kPalette = kVX_ParamPalette;
inline constexpr const host::gfx::EffectParamDesc& kShadow = kVX_ParamShadow;
inline constexpr const host::gfx::EffectParamDesc& kUVScroll = kVX_ParamDiffuseUVScroll;
inline constexpr const host::gfx::EffectParamDesc& kFog = kVX_ParamFog;
inline constexpr const host::gfx::EffectParamDesc& kAddColor = kVX_ParamAddColor;
inline constexpr const host::gfx::EffectParamDesc& kUVAdjust = kVX_ParamUVAdjust;
// The screen-texture kinds' parameters, in their binding order.
inline constexpr host::gfx::EffectParamDesc kScreenTexParams[] = {kWorld,   kScreenW,  kScreenH, kDiffuse,
                                                                  kPalette, kAddColor, kUVAdjust};

}  // namespace fx_param

// The engine kinds' effects (GLSL after the device's common header) and binding tables.
// Techniques are numbered by TECH: bit 2 (4) selects the palette lookup (an 8-bit index
// texture read through PALETTETEXTURE) or, for models, the alpha-tested material; the low
// two bits pick a variant: 1 grey, 2 inverted colour, 3 premultiplied output. Particle
// kinds add bit 3 (8): colour from the vertex only, the texture giving alpha; for them
// bit 2 is the turning switch of the batch (the turn is in the vertices), and only the
// palette kind reads a palette.
#include "engine/render/effect_library.h"
#include "engine/render/effect_param_names.h"
#include "engine/render/engine_shaders.h"
#include "engine/render/vertex_layouts.h"

using namespace host::gfx;

namespace {

using fx_param::kWorld;
using fx_param::kWvp;
// Parameter descriptions without a short name in fx_param are copied here under one, so the
// parameter lists below read alike. Semantic, uniform and starting value remain those of the
// library.
const EffectParamDesc kWorldView = kVX_ParamWorldView;
using fx_param::kProjection;
using fx_param::kBones;
// Starts at 1, so a board keeps its proportions until an aspect ratio is bound.
const EffectParamDesc kAspect = kVX_ParamAspect;
using fx_param::kScreenW;
using fx_param::kScreenH;
// Read in two ways below: the board shader takes z as a turn in radians, while the shadow-map
// shader takes x and y as a texture offset.
const EffectParamDesc kExAngle = kVX_ParamExAngle;
using fx_param::kExScale;
using fx_param::kDiffuse;
// Same semantic and uniform as kDiffuse, so it binds the same way, but with a clamping filter. The
// blur reads one texel beyond the picture at its borders; with the wrapping sampler of kDiffuse
// those taps would bring in the opposite edge.
const EffectParamDesc kDiffuseLinear = VX_TextureParam("DIFFUSETEXTURE", "s_diffuse", Sampler::LinearClamp);
using fx_param::kPalette;
using fx_param::kShadow;
// Clamped because the scaled and offset shadow-map coordinate can leave 0 to 1; outside it the
// border texels are repeated instead of the whole map. SHADOWTEXTURE is a separate slot and wraps.
const EffectParamDesc kShadowMap = VX_TextureParam("SHADOWMAPTEXTURE", "s_shadowMap", Sampler::LinearClamp);
using fx_param::kUVScroll;
using fx_param::kFog;
const EffectParamDesc kExColor0 = kVX_ParamExColor0;
using fx_param::kAddColor;
using fx_param::kUVAdjust;
// One table of 16 serves every effect here; each EffectSource takes the first 1, 4, 8 or 16 rows.
// That count bounds TECH: with 8 rows it runs from 0 to 7, so a shader testing bit 8 needs all 16.
const EffectTechniqueDesc* const kTechniques = kVX_Techniques;

// 0: untextured world geometry.
const char* const kWorldNoTexVs = KS_SIMPLE_IN R"(
uniform mat4 u_wvp;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = ks_clip(u_wvp * vec4(a_position, 1.0));
}
)";
// Shared by the world and the screen untextured kinds. The 1.0 sits where the model shaders pass
// their fog factor, and 1 means no fog.
const char* const kColorFs = R"(
in vec4 v_color;
void main() { ks_color = ks_finish(v_color, 1.0); }
)";

// 1: a textured board in the world, turned by EXANGLE.z and sized by EXSCALE around its origin.
const char* const kBoardVs = KS_SPRITE_IN R"(
uniform mat4 u_wvp;
uniform float u_aspect;
uniform vec4 u_exAngle;
uniform vec4 u_exScale;
out vec4 v_color;
out vec2 v_uv;
void main() {
  vec2 p = a_position.xy * u_exScale.xy;
  float c = cos(u_exAngle.z), s = sin(u_exAngle.z);
  p = vec2(p.x * c - p.y * s, p.x * s + p.y * c);
  p.x *= u_aspect;
  v_color = a_color;
  v_uv = a_tex0;
  gl_Position = ks_clip(u_wvp * vec4(p, a_position.z, 1.0));
}
)";
// The board's vertex stage passes the raw coordinate, so UVADJUST is applied here by ks_texel.
// Paired with a vertex stage that already uses ks_uv it would apply twice: with (0.5, 0, 1, 1), u
// 0.5 becomes 0.75 and then 0.875. The variant acts on texture times vertex colour, so TECH 5
// looks up the palette, tints, then turns grey.
const char* const kSpriteFs = KS_TEXTURE_FS R"(
in vec4 v_color;
in vec2 v_uv;
void main() { ks_color = ks_finish(ks_variant(ks_texel(v_uv, (TECH & 4) != 0) * v_color), 1.0); }
)";

// 2 and 3: skinned, textured models with fog, colour and additive colour; the diffuse
// coordinate comes through DIFFUSEUVSCROLL from the vertex stage (a software rasterizer
// samples an interpolated coordinate on its fast path).
#define KS_MODEL_VS                                                                           \
  "layout(location = 0) in vec3 a_position;\nlayout(location = 1) in vec4 a_color;\n"        \
  "layout(location = 2) in vec2 a_tex0;\nlayout(location = 3) in vec2 a_tex1;\n"             \
  "layout(location = 8) in vec3 a_blendIndices;\nlayout(location = 9) in vec3 a_blendWeight;\n" \
  "uniform mat4 u_world;\nuniform mat4 u_wvp;\nuniform mat4 u_bones[60];\nuniform vec4 u_diffuseUV;\n" KS_FOG_VS \
  "out vec4 v_color;\nout vec2 v_uv;\nout vec2 v_uv1;\nout float v_fog;\n"                    \
  "vec4 ks_skin(vec3 p) {\n"                                                                  \
  "  float total = a_blendWeight.x + a_blendWeight.y + a_blendWeight.z;\n"                    \
  "  if (total <= 0.0) return vec4(p, 1.0);\n"                                                \
  "  vec4 q = vec4(p, 1.0);\n"                                                                \
  "  return a_blendWeight.x * (u_bones[int(a_blendIndices.x)] * q) +\n"                       \
  "         a_blendWeight.y * (u_bones[int(a_blendIndices.y)] * q) +\n"                       \
  "         a_blendWeight.z * (u_bones[int(a_blendIndices.z)] * q);\n}\n"                      \
  "void main() {\n"                                                                           \
  "  vec4 clip = u_wvp * ks_skin(a_position);\n"                                              \
  "  v_color = a_color;\n  v_uv = a_tex0 * u_diffuseUV.zw + u_diffuseUV.xy;\n  v_uv1 = a_tex1;\n" \
  "  v_fog = ks_fogFactor(clip.w);\n"                                                         \
  "  gl_Position = ks_clip(clip);\n}\n"

// Both model effects use this stage. A vertex whose weights sum to 0 or less skips the bones and
// keeps its position. Other weights are used as given, without normalising, so they should add up
// to 1: the sum also scales the clip w that the fog factor is computed from. Bone indices must
// stay below 60, the size of u_bones and of the BONEMATRIXARRAY parameter.
const char* const kModelVs = KS_MODEL_VS;
// Declarations common to the two model fragment shaders. The in variables must keep the names and
// types of the out variables in KS_MODEL_VS, or the program does not link.
#define KS_MODEL_FS                                                                      \
  "uniform sampler2D s_diffuse;\nuniform sampler2D s_shadow;\nuniform vec4 u_diffuseUV;\n" \
  "uniform vec4 u_exColor0;\nuniform vec4 u_addColor;\n"                                  \
  "in vec4 v_color;\nin vec2 v_uv;\nin vec2 v_uv1;\nin float v_fog;\n"
// Variant 1 means something else for models: it multiplies in the shadow texture, read at the
// second coordinate, instead of turning grey. Only rgb is darkened, so alpha still comes from the
// diffuse texture and colours. The add colour follows the shadow, which therefore cannot dim it,
// but precedes the fog.
const char* const kModelFs = KS_MODEL_FS R"(
void main() {
  vec4 c = texture(s_diffuse, v_uv) * v_color * u_exColor0;
  if ((TECH & 3) == 1) c.rgb *= texture(s_shadow, v_uv1).rgb;
  c.rgb += u_addColor.rgb;
  ks_color = ks_finish(c, v_fog);
}
)";
const char* const kShadowMapFs = KS_MODEL_FS R"(
uniform sampler2D s_shadowMap;
uniform vec4 u_exScale;
uniform vec4 u_exAngle;
void main() {
  vec4 c = texture(s_diffuse, v_uv) * v_color * u_exColor0;
  if ((TECH & 3) == 1) c.rgb *= texture(s_shadow, v_uv1).rgb;
  if ((TECH & 3) == 2) c.rgb *= texture(s_shadowMap, v_uv1 * u_exScale.xy + u_exAngle.xy).rgb;
  c.rgb += u_addColor.rgb;
  ks_color = ks_finish(c, v_fog);
}
)";

// 4, 5, 10: screen-space geometry in pixels of a SCREENWIDTH x SCREENHEIGHT screen.
const char* const kScreenNoTexVs = KS_SIMPLE_IN KS_SCREEN_VS R"(
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = ks_clip(ks_screen(a_position));
}
)";
// Applies UVADJUST per vertex, so its fragment shaders must call ks_sample and not ks_texel. V's
// magnitude is also taken before interpolation, so V must keep one sign within a primitive:
// corners at -0.5 and 0.5 would both become 0.5 and the rows between them would vanish.
const char* const kScreenTexVs = KS_SPRITE_IN KS_SCREEN_VS KS_UV_VS R"(
out vec4 v_color;
out vec2 v_uv;  // already through UVADJUST
void main() {
  v_color = a_color;
  v_uv = ks_uv(a_tex0);
  gl_Position = ks_clip(ks_screen(a_position));
}
)";
// KS_NEUTRAL: the add colour is zero.
const char* const kScreenTexFs = KS_TEXTURE_FS R"(
uniform vec4 u_addColor;
in vec4 v_color;
in vec2 v_uv;
void main() {
  vec4 c = ks_variant(ks_sample(v_uv, (TECH & 4) != 0) * v_color);
#ifndef KS_NEUTRAL
  c.rgb += u_addColor.rgb;
#endif
  ks_color = ks_finish(c, 1.0);
}
)";
// Doubles the colour before the additive colour: the "volume up" look.
const char* const kVolumeUpFs = KS_TEXTURE_FS R"(
uniform vec4 u_addColor;
in vec4 v_color;
in vec2 v_uv;
void main() {
  vec4 c = ks_variant(ks_sample(v_uv, (TECH & 4) != 0) * v_color);
  c.rgb = min(c.rgb * 2.0, vec3(1.0)) + u_addColor.rgb;
  ks_color = ks_finish(c, 1.0);
}
)";

// 6: a five-tap blur of a full-screen texture, positions in pixels.
const char* const kBlurVs = KS_SPRITE_IN R"(
uniform float u_screenWidth;
uniform float u_screenHeight;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_tex0;
  v_color = a_color;
  gl_Position = ks_clip(vec4(a_position.x / u_screenWidth * 2.0 - 1.0, 1.0 - a_position.y / u_screenHeight * 2.0,
                             a_position.z, 1.0));
}
)";
// The weights sum to 1 (0.4 + 4 * 0.15), so a flat area keeps its brightness; change one and the
// others must follow. The tap distance is one texel of the source texture, not one screen pixel: a
// 512 by 256 texture steps 1/512 across and 1/256 down.
const char* const kBlurFs = R"(
uniform sampler2D s_diffuse;
in vec2 v_uv;
in vec4 v_color;
void main() {
  vec2 d = 1.0 / vec2(textureSize(s_diffuse, 0));
  vec4 c = texture(s_diffuse, v_uv) * 0.4;
  c += texture(s_diffuse, v_uv + vec2(d.x, 0.0)) * 0.15 + texture(s_diffuse, v_uv - vec2(d.x, 0.0)) * 0.15;
  c += texture(s_diffuse, v_uv + vec2(0.0, d.y)) * 0.15 + texture(s_diffuse, v_uv - vec2(0.0, d.y)) * 0.15;
  ks_color = ks_finish(c * v_color, 1.0);
}
)";

// 7, 8: camera-facing particles: position.xyz in the world, position.w the size, texture
// coordinate 1 the corner (-1..1) and blend weight x the turn in radians.
const char* const kParticleVs = R"(
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_tex0;
layout(location = 3) in vec2 a_tex1;
layout(location = 9) in vec2 a_blendWeight;
uniform mat4 u_worldView;
uniform mat4 u_projection;
out vec4 v_color;
out vec2 v_uv;
void main() {
  vec4 view = u_worldView * vec4(a_position.xyz, 1.0);
  float c = cos(a_blendWeight.x), s = sin(a_blendWeight.x);
  vec2 corner = a_tex1 * a_position.w;
  view.xy += vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
  v_color = a_color;
  v_uv = a_tex0;
  gl_Position = ks_clip(u_projection * view);
}
)";
// Does not compile alone: PALETTE must be defined by a line put in front. With TECH bit 8 the
// texture contributes only its alpha, so a vertex alpha of 0.5 over a texel alpha of 0.5 gives
// 0.25. The variant runs last, so variant 3 premultiplies by that combined alpha.
const char* const kParticleFs = KS_TEXTURE_FS R"(
in vec4 v_color;
in vec2 v_uv;
void main() {
  vec4 t = ks_texel(v_uv, PALETTE != 0);
  vec4 c = (TECH & 8) != 0 ? vec4(v_color.rgb, v_color.a * t.a) : t * v_color;
  ks_color = ks_finish(ks_variant(c), 1.0);
}
)";
// The newline ends the directive; without it the first line of the shader would become part of the
// macro.
const char* const kParticlePlainFs = "#define PALETTE 0\n";
const char* const kParticlePalFs = "#define PALETTE 1\n";

// 9: textured world lines and ribbons; variant 1 draws the vertex colour only.
const char* const kPolyLineVs = KS_SPRITE_IN R"(
uniform mat4 u_wvp;
out vec4 v_color;
out vec2 v_uv;
void main() {
  v_color = a_color;
  v_uv = a_tex0;
  gl_Position = ks_clip(u_wvp * vec4(a_position, 1.0));
}
)";
// ks_variant is not called, so variants 2 and 3 draw the same as 0. The false keeps the read away
// from the palette, which this kind's parameter list does not include.
const char* const kPolyLineFs = KS_TEXTURE_FS R"(
uniform vec4 u_addColor;
in vec4 v_color;
in vec2 v_uv;
void main() {
  vec4 c = (TECH & 3) == 1 ? v_color : ks_texel(v_uv, false) * v_color;
  c.rgb += u_addColor.rgb;
  ks_color = ks_finish(c, 1.0);
}
)";

// kParticleFx and kParticlePalFx keep c_str() pointers into these two strings, so the strings must
// be defined above them and never change. They are built during start-up, so initializers in other
// source files must not count on them.
const std::string kParticleFsText = std::string(kParticlePlainFs) + kParticleFs;
const std::string kParticlePalFsText = std::string(kParticlePalFs) + kParticleFs;

const EffectParamDesc kWorldNoTexParams[] = {kWvp};
// The board shader scales, turns, then applies the aspect to x. In that order the correction stays
// horizontal on screen: (1, 0) with scale 2 and a quarter turn becomes (0, 2), and an aspect of
// 0.75 leaves it there. Applied before the turn, it would shorten the board to 1.5.
const EffectParamDesc kBoardParams[] = {kWvp, kAspect, kExAngle, kExScale, kDiffuse, kPalette, kUVAdjust};
const EffectParamDesc kModelParams[] = {kWorld, kWvp, kBones, kDiffuse, kShadow, kUVScroll, kFog, kExColor0, kAddColor};
const EffectParamDesc kShadowMapParams[] = {kWorld,    kWvp,     kBones,   kDiffuse, kShadow,   kShadowMap,
                                            kUVScroll, kExScale, kExAngle, kFog,     kExColor0, kAddColor};
// Width and height are divisors in ks_screen, so both must be nonzero at a draw. Y runs downwards:
// on a 640 by 480 screen, pixel (160, 0) lands at clip (-0.5, 1).
const EffectParamDesc kScreenNoTexParams[] = {kWorld, kScreenW, kScreenH};
using fx_param::kScreenTexParams;
// No WORLD here: the blur takes its vertex positions directly as pixels.
const EffectParamDesc kBlurParams[] = {kScreenW, kScreenH, kDiffuseLinear};
const EffectParamDesc kParticleParams[] = {kWorldView, kProjection, kDiffuse, kUVAdjust};
const EffectParamDesc kParticlePalParams[] = {kWorldView, kProjection, kDiffuse, kPalette, kUVAdjust};
const EffectParamDesc kPolyLineParams[] = {kWvp, kDiffuse, kAddColor, kUVAdjust};

// Works on real arrays only. kTechniques is a pointer, which is why the technique counts below are
// written out by hand.
#define KS_COUNT(a) uint32_t(sizeof(a) / sizeof((a)[0]))

const EffectSource kWorldNoTexFx = {"WorldNoTex", kWorldNoTexVs, kColorFs, kTechniques, 1, kWorldNoTexParams,
                                    KS_COUNT(kWorldNoTexParams)};
const EffectSource kBoardFx = {"WorldTexBorad", kBoardVs, kSpriteFs, kTechniques, 8, kBoardParams, KS_COUNT(kBoardParams)};
const EffectSource kModelFx = {"WorldTexBasicModel", kModelVs, kModelFs, kTechniques, 8, kModelParams,
                               KS_COUNT(kModelParams)};
const EffectSource kShadowMapFx = {"WorldTexBasicModel_ShadowMap", kModelVs, kShadowMapFs, kTechniques, 8,
                                   kShadowMapParams, KS_COUNT(kShadowMapParams)};
const EffectSource kScreenNoTexFx = {"ScreenNoTex", kScreenNoTexVs, kColorFs, kTechniques, 1, kScreenNoTexParams,
                                     KS_COUNT(kScreenNoTexParams)};
const EffectSource kScreenTexFx = {"ScreenTex", kScreenTexVs, kScreenTexFs, kTechniques, 8, kScreenTexParams,
                                   KS_COUNT(kScreenTexParams)};
const EffectSource kBlurFx = {"PostEffectBlur", kBlurVs, kBlurFs, kTechniques, 1, kBlurParams, KS_COUNT(kBlurParams)};
// 16 rows because the fragment shader tests bit 8. Bit 4 is not read by the particle shaders, so
// TECH 4 to 7 colour like 0 to 3.
const EffectSource kParticleFx = {"Particle", kParticleVs, kParticleFsText.c_str(), kTechniques, 16, kParticleParams,
                                  KS_COUNT(kParticleParams)};
const EffectSource kParticlePalFx = {"ParticlePal", kParticleVs, kParticlePalFsText.c_str(), kTechniques, 16,
                                     kParticlePalParams, KS_COUNT(kParticlePalParams)};
// Four rows cover the low two bits; there is no palette bit to select.
const EffectSource kPolyLineFx = {"WorldPolyLine", kPolyLineVs, kPolyLineFs, kTechniques, 4, kPolyLineParams,
                                  KS_COUNT(kPolyLineParams)};
// Colour is doubled and capped at 1 after the variant, and the add colour comes on top of the cap:
// 0.3 becomes 0.6, 0.7 becomes 1.0. Alpha is not doubled.
const EffectSource kVolumeUpFx = {"ScreenTexVolumUp", kScreenTexVs, kVolumeUpFs, kTechniques, 8, kScreenTexParams,
                                  KS_COUNT(kScreenTexParams)};

// Each binding table follows its effect's parameter list in the same order, leaving out UVADJUST,
// which thus keeps its whole-texture start unless set by other means. A semantic added to one
// usually belongs in the other as well.
const uint32_t kWorldNoTexBinds[] = {kSemWorldViewProjection};
const uint32_t kBoardBinds[] = {kSemWorldViewProjection, kSemAspectRatio, kSemExAngle,
                                kSemExScale,             kSemDiffuseTexture, kSemPaletteTexture};
const uint32_t kModelBinds[] = {kSemWorld,      kSemWorldViewProjection, kSemBoneMatrixArray,
                                kSemDiffuseTexture, kSemShadowTexture,   kSemDiffuseUVScroll,
                                kSemFog,        kSemExColor0,            kSemAddColor};
const uint32_t kShadowMapBinds[] = {kSemWorld,          kSemWorldViewProjection, kSemBoneMatrixArray, kSemDiffuseTexture,
                                    kSemShadowTexture,  kSemShadowMapTexture,    kSemDiffuseUVScroll, kSemExScale,
                                    kSemExAngle,        kSemFog,                 kSemExColor0,        kSemAddColor};
const uint32_t kScreenNoTexBinds[] = {kSemWorld, kSemScreenWidth, kSemScreenHeight};
// Used by both ScreenTex and ScreenTexVolumUp, so a change here reaches both kinds.
const uint32_t kScreenTexBinds[] = {kSemWorld,          kSemScreenWidth,    kSemScreenHeight,
                                    kSemDiffuseTexture, kSemPaletteTexture, kSemAddColor};
const uint32_t kBlurBinds[] = {kSemScreenWidth, kSemScreenHeight, kSemDiffuseTexture};
const uint32_t kParticleBinds[] = {kSemWorldView, kSemProjection, kSemDiffuseTexture};
const uint32_t kParticlePalBinds[] = {kSemWorldView, kSemProjection, kSemDiffuseTexture, kSemPaletteTexture};
const uint32_t kPolyLineBinds[] = {kSemWorldViewProjection, kSemDiffuseTexture, kSemAddColor};

}  // namespace

// The kinds stand outside the unnamed namespace to be used elsewhere; being const, they have
// external linkage only through an earlier extern declaration. The last value is 1 for the kinds
// whose vertex stage takes screen pixels and 0 for the others.
const VX_ShaderKind kVX_Kind_WorldNoTex = {"WorldNoTex", &kWorldNoTexFx, kVX_SimpleLayout, kWorldNoTexBinds,
                                           KS_COUNT(kWorldNoTexBinds), 0};
const VX_ShaderKind kVX_Kind_WorldTexBorad = {"WorldTexBorad", &kBoardFx, kVX_SpriteLayout, kBoardBinds,
                                              KS_COUNT(kBoardBinds), 0};
// The layout has to feed attribute locations 0 to 3, 8 and 9, the ones KS_MODEL_VS declares.
const VX_ShaderKind kVX_Kind_WorldTexBasicModel = {"WorldTexBasicModel", &kModelFx, kVX_ModelLayout, kModelBinds,
                                                   KS_COUNT(kModelBinds), 0};
const VX_ShaderKind kVX_Kind_WorldTexBasicModel_ShadowMap = {"WorldTexBasicModel_ShadowMap", &kShadowMapFx,
                                                             kVX_ModelLayout, kShadowMapBinds,
                                                             KS_COUNT(kShadowMapBinds), 0};
const VX_ShaderKind kVX_Kind_ScreenNoTex = {"ScreenNoTex", &kScreenNoTexFx, kVX_SimpleLayout, kScreenNoTexBinds,
                                            KS_COUNT(kScreenNoTexBinds), 1};
const VX_ShaderKind kVX_Kind_ScreenTex = {"ScreenTex", &kScreenTexFx, kVX_SpriteLayout, kScreenTexBinds,
                                          KS_COUNT(kScreenTexBinds), 1};
const VX_ShaderKind kVX_Kind_PostEffectBlur = {"PostEffectBlur", &kBlurFx, kVX_SpriteLayout, kBlurBinds,
                                               KS_COUNT(kBlurBinds), 1};
// The position needs its fourth component, the size; GL would fill a missing one with 1. The size
// scales a corner from -1 to 1, so it is half the particle's width: size 2 spans 4 view units. The
// turn happens in view space, which keeps the quad facing the camera.
const VX_ShaderKind kVX_Kind_Particle = {"Particle", &kParticleFx, kVX_ParticleLayout, kParticleBinds,
                                         KS_COUNT(kParticleBinds), 0};
const VX_ShaderKind kVX_Kind_ParticlePal = {"ParticlePal", &kParticlePalFx, kVX_ParticleLayout, kParticlePalBinds,
                                            KS_COUNT(kParticlePalBinds), 0};
const VX_ShaderKind kVX_Kind_WorldPolyLine = {"WorldPolyLine", &kPolyLineFx, kVX_SpriteLayout, kPolyLineBinds,
                                              KS_COUNT(kPolyLineBinds), 0};
const VX_ShaderKind kVX_Kind_ScreenTexVolumUp = {"ScreenTexVolumUp", &kVolumeUpFx, kVX_SpriteLayout, kScreenTexBinds,
                                                 KS_COUNT(kScreenTexBinds), 1};

#undef KS_COUNT
#undef KS_MODEL_FS
#undef KS_MODEL_VS

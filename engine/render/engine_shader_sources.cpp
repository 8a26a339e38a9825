// The engine kinds' effects (GLSL after the device's common header) and binding tables.
// Techniques are numbered by TECH: bit 2 (4) selects the palette lookup (an 8-bit index
// texture read through PALETTETEXTURE) or, for models, the alpha-tested material; the low
// two bits pick a variant: 1 grey, 2 inverted colour, 3 premultiplied output. Particle
// kinds add bit 3 (8): colour from the vertex only, the texture giving alpha.
#include "engine/render/engine_shaders.h"
#include "engine/render/vertex_layouts.h"

using namespace host::gfx;

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kOnes[4] = {1, 1, 1, 1};
const float kUnitRect[4] = {0, 0, 1, 1};
const float kScroll[4] = {0, 0, 1, 1};

const EffectTechniqueDesc kTechniques[16] = {
    {"main", "#define TECH 0\n"},    {"main01", "#define TECH 1\n"},  {"main02", "#define TECH 2\n"},
    {"main03", "#define TECH 3\n"},  {"main04", "#define TECH 4\n"},  {"main05", "#define TECH 5\n"},
    {"main06", "#define TECH 6\n"},  {"main07", "#define TECH 7\n"},  {"main08", "#define TECH 8\n"},
    {"main09", "#define TECH 9\n"},  {"main10", "#define TECH 10\n"}, {"main11", "#define TECH 11\n"},
    {"main12", "#define TECH 12\n"}, {"main13", "#define TECH 13\n"}, {"main14", "#define TECH 14\n"},
    {"main15", "#define TECH 15\n"}};

constexpr EffectParamDesc Matrix(const char* s, const char* u, uint8_t shared = 0) {
  return {s, u, ParamType::Matrix, 1, Sampler::PointWrap, shared, kIdentity};
}
constexpr EffectParamDesc Vec4(const char* s, const char* u, const float* init = nullptr) {
  return {s, u, ParamType::Float4, 1, Sampler::PointWrap, 0, init};
}
constexpr EffectParamDesc Float(const char* s, const char* u, const float* init = nullptr) {
  return {s, u, ParamType::Float, 1, Sampler::PointWrap, 0, init};
}
constexpr EffectParamDesc Tex(const char* s, const char* u, Sampler sampler) {
  return {s, u, ParamType::Texture, 1, sampler, 0, nullptr};
}

const EffectParamDesc kWorld = Matrix("WORLD", "u_world");
const EffectParamDesc kWvp = Matrix("WORLDVIEWPROJECTION", "u_wvp");
const EffectParamDesc kWorldView = Matrix("WORLDVIEW", "u_worldView");
const EffectParamDesc kProjection = Matrix("PROJECTION", "u_projection", 1);
const EffectParamDesc kBones = {"BONEMATRIXARRAY", "u_bones", ParamType::MatrixArray, 60, Sampler::PointWrap, 0,
                                kIdentity};
const EffectParamDesc kAspect = Float("ASPECTRATIO", "u_aspect", kOnes);
const EffectParamDesc kScreenW = Float("SCREENWIDTH", "u_screenWidth");
const EffectParamDesc kScreenH = Float("SCREENHEIGHT", "u_screenHeight");
const EffectParamDesc kExAngle = Vec4("EXANGLE", "u_exAngle");
const EffectParamDesc kExScale = Vec4("EXSCALE", "u_exScale", kOnes);
const EffectParamDesc kDiffuse = Tex("DIFFUSETEXTURE", "s_diffuse", Sampler::PointWrap);
const EffectParamDesc kDiffuseLinear = Tex("DIFFUSETEXTURE", "s_diffuse", Sampler::LinearClamp);
const EffectParamDesc kPalette = Tex("PALETTETEXTURE", "s_palette", Sampler::PointClamp);
const EffectParamDesc kShadow = Tex("SHADOWTEXTURE", "s_shadow", Sampler::LinearWrap);
const EffectParamDesc kShadowMap = Tex("SHADOWMAPTEXTURE", "s_shadowMap", Sampler::LinearClamp);
const EffectParamDesc kUVScroll = Vec4("DIFFUSEUVSCROLL", "u_diffuseUV", kScroll);
const EffectParamDesc kFog = {"FOG", "u_fog", ParamType::Float2, 1, Sampler::PointWrap, 0, nullptr};
const EffectParamDesc kExColor0 = Vec4("EXCOLOR0", "u_exColor0", kOnes);
const EffectParamDesc kAddColor = Vec4("ADDCOLOR", "u_addColor");
const EffectParamDesc kUVAdjust = Vec4("UVADJUST", "u_uvAdjust", kUnitRect);

#define KS_SCREEN_VS                                                                       \
  "uniform mat4 u_world;\nuniform float u_screenWidth;\nuniform float u_screenHeight;\n" \
  "vec4 ks_screen(vec3 p) {\n"                                                             \
  "  vec4 w = u_world * vec4(p, 1.0);\n"                                                   \
  "  return vec4(w.x / u_screenWidth * 2.0 - 1.0, 1.0 - w.y / u_screenHeight * 2.0, w.z, 1.0);\n}\n"

#define KS_FOG_VS                                                             \
  "uniform vec2 u_fog;\n"                                                     \
  "float ks_fogFactor(float depth) {\n"                                       \
  "  return u_fog.y == u_fog.x ? 1.0 : (u_fog.y - depth) / (u_fog.y - u_fog.x);\n}\n"

#define KS_TEXTURE_FS                                                                           \
  "uniform sampler2D s_diffuse;\nuniform sampler2D s_palette;\nuniform vec4 u_uvAdjust;\n"     \
  "vec4 ks_lookup(float index) {\n"                                                             \
  "  return texelFetch(s_palette, ivec2(clamp(int(index * 255.0 + 0.5), 0, 255), 0), 0);\n}\n" \
  "vec4 ks_texel(vec2 uv, bool palette) {\n"                                                    \
  "  vec4 t = texture(s_diffuse, u_uvAdjust.xy + uv * (u_uvAdjust.zw - u_uvAdjust.xy));\n"      \
  "  return palette ? ks_lookup(t.a) : t;\n}\n"                                                 \
  "vec4 ks_variant(vec4 c) {\n"                                                                 \
  "  int v = TECH & 3;\n"                                                                       \
  "  if (v == 1) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));\n"                        \
  "  if (v == 2) c.rgb = vec3(1.0) - c.rgb;\n"                                                  \
  "  if (v == 3) c.rgb *= c.a;\n"                                                               \
  "  return c;\n}\n"

#define KS_SIMPLE_IN "layout(location = 0) in vec3 a_position;\nlayout(location = 1) in vec4 a_color;\n"
#define KS_SPRITE_IN                                                                                  \
  "layout(location = 0) in vec3 a_position;\nlayout(location = 1) in vec4 a_color;\n"                \
  "layout(location = 2) in vec2 a_tex0;\n"

// 0: untextured world geometry.
const char* const kWorldNoTexVs = KS_SIMPLE_IN R"(
uniform mat4 u_wvp;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = ks_clip(u_wvp * vec4(a_position, 1.0));
}
)";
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
const char* const kSpriteFs = KS_TEXTURE_FS R"(
in vec4 v_color;
in vec2 v_uv;
void main() { ks_color = ks_finish(ks_variant(ks_texel(v_uv, (TECH & 4) != 0) * v_color), 1.0); }
)";

// 2 and 3: skinned, textured models with fog, colour and additive colour.
#define KS_MODEL_VS                                                                           \
  "layout(location = 0) in vec3 a_position;\nlayout(location = 1) in vec4 a_color;\n"        \
  "layout(location = 2) in vec2 a_tex0;\nlayout(location = 3) in vec2 a_tex1;\n"             \
  "layout(location = 8) in vec3 a_blendIndices;\nlayout(location = 9) in vec3 a_blendWeight;\n" \
  "uniform mat4 u_world;\nuniform mat4 u_wvp;\nuniform mat4 u_bones[60];\n" KS_FOG_VS         \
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
  "  v_color = a_color;\n  v_uv = a_tex0;\n  v_uv1 = a_tex1;\n"                                \
  "  v_fog = ks_fogFactor(clip.w);\n"                                                         \
  "  gl_Position = ks_clip(clip);\n}\n"

const char* const kModelVs = KS_MODEL_VS;
#define KS_MODEL_FS                                                                      \
  "uniform sampler2D s_diffuse;\nuniform sampler2D s_shadow;\nuniform vec4 u_diffuseUV;\n" \
  "uniform vec4 u_exColor0;\nuniform vec4 u_addColor;\n"                                  \
  "in vec4 v_color;\nin vec2 v_uv;\nin vec2 v_uv1;\nin float v_fog;\n"
const char* const kModelFs = KS_MODEL_FS R"(
void main() {
  vec4 c = texture(s_diffuse, v_uv * u_diffuseUV.zw + u_diffuseUV.xy) * v_color * u_exColor0;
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
  vec4 c = texture(s_diffuse, v_uv * u_diffuseUV.zw + u_diffuseUV.xy) * v_color * u_exColor0;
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
const char* const kScreenTexVs = KS_SPRITE_IN KS_SCREEN_VS R"(
out vec4 v_color;
out vec2 v_uv;
void main() {
  v_color = a_color;
  v_uv = a_tex0;
  gl_Position = ks_clip(ks_screen(a_position));
}
)";
const char* const kScreenTexFs = KS_TEXTURE_FS R"(
uniform vec4 u_addColor;
in vec4 v_color;
in vec2 v_uv;
void main() {
  vec4 c = ks_variant(ks_texel(v_uv, (TECH & 4) != 0) * v_color);
  c.rgb += u_addColor.rgb;
  ks_color = ks_finish(c, 1.0);
}
)";
// Doubles the colour before the additive colour: the "volume up" look.
const char* const kVolumeUpFs = KS_TEXTURE_FS R"(
uniform vec4 u_addColor;
in vec4 v_color;
in vec2 v_uv;
void main() {
  vec4 c = ks_variant(ks_texel(v_uv, (TECH & 4) != 0) * v_color);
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
const char* const kParticleFs = KS_TEXTURE_FS R"(
in vec4 v_color;
in vec2 v_uv;
void main() {
  vec4 t = ks_texel(v_uv, PALETTE != 0 || (TECH & 4) != 0);
  vec4 c = (TECH & 8) != 0 ? vec4(v_color.rgb, v_color.a * t.a) : t * v_color;
  ks_color = ks_finish(ks_variant(c), 1.0);
}
)";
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

const std::string kParticleFsText = std::string(kParticlePlainFs) + kParticleFs;
const std::string kParticlePalFsText = std::string(kParticlePalFs) + kParticleFs;

const EffectParamDesc kWorldNoTexParams[] = {kWvp};
const EffectParamDesc kBoardParams[] = {kWvp, kAspect, kExAngle, kExScale, kDiffuse, kPalette, kUVAdjust};
const EffectParamDesc kModelParams[] = {kWorld, kWvp, kBones, kDiffuse, kShadow, kUVScroll, kFog, kExColor0, kAddColor};
const EffectParamDesc kShadowMapParams[] = {kWorld,    kWvp,     kBones,   kDiffuse, kShadow,   kShadowMap,
                                            kUVScroll, kExScale, kExAngle, kFog,     kExColor0, kAddColor};
const EffectParamDesc kScreenNoTexParams[] = {kWorld, kScreenW, kScreenH};
const EffectParamDesc kScreenTexParams[] = {kWorld, kScreenW, kScreenH, kDiffuse, kPalette, kAddColor, kUVAdjust};
const EffectParamDesc kBlurParams[] = {kScreenW, kScreenH, kDiffuseLinear};
const EffectParamDesc kParticleParams[] = {kWorldView, kProjection, kDiffuse, kUVAdjust};
const EffectParamDesc kParticlePalParams[] = {kWorldView, kProjection, kDiffuse, kPalette, kUVAdjust};
const EffectParamDesc kPolyLineParams[] = {kWvp, kDiffuse, kAddColor, kUVAdjust};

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
const EffectSource kParticleFx = {"Particle", kParticleVs, kParticleFsText.c_str(), kTechniques, 16, kParticleParams,
                                  KS_COUNT(kParticleParams)};
const EffectSource kParticlePalFx = {"ParticlePal", kParticleVs, kParticlePalFsText.c_str(), kTechniques, 16,
                                     kParticlePalParams, KS_COUNT(kParticlePalParams)};
const EffectSource kPolyLineFx = {"WorldPolyLine", kPolyLineVs, kPolyLineFs, kTechniques, 4, kPolyLineParams,
                                  KS_COUNT(kPolyLineParams)};
const EffectSource kVolumeUpFx = {"ScreenTexVolumUp", kScreenTexVs, kVolumeUpFs, kTechniques, 8, kScreenTexParams,
                                  KS_COUNT(kScreenTexParams)};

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
const uint32_t kScreenTexBinds[] = {kSemWorld,          kSemScreenWidth,    kSemScreenHeight,
                                    kSemDiffuseTexture, kSemPaletteTexture, kSemAddColor};
const uint32_t kBlurBinds[] = {kSemScreenWidth, kSemScreenHeight, kSemDiffuseTexture};
const uint32_t kParticleBinds[] = {kSemWorldView, kSemProjection, kSemDiffuseTexture};
const uint32_t kParticlePalBinds[] = {kSemWorldView, kSemProjection, kSemDiffuseTexture, kSemPaletteTexture};
const uint32_t kPolyLineBinds[] = {kSemWorldViewProjection, kSemDiffuseTexture, kSemAddColor};

}  // namespace

const VX_ShaderKind kVX_Kind_WorldNoTex = {"WorldNoTex", &kWorldNoTexFx, kVX_SimpleLayout, kWorldNoTexBinds,
                                           KS_COUNT(kWorldNoTexBinds), 0};
const VX_ShaderKind kVX_Kind_WorldTexBorad = {"WorldTexBorad", &kBoardFx, kVX_SpriteLayout, kBoardBinds,
                                              KS_COUNT(kBoardBinds), 0};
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
const VX_ShaderKind kVX_Kind_Particle = {"Particle", &kParticleFx, kVX_ParticleLayout, kParticleBinds,
                                         KS_COUNT(kParticleBinds), 0};
const VX_ShaderKind kVX_Kind_ParticlePal = {"ParticlePal", &kParticlePalFx, kVX_ParticleLayout, kParticlePalBinds,
                                            KS_COUNT(kParticlePalBinds), 0};
const VX_ShaderKind kVX_Kind_WorldPolyLine = {"WorldPolyLine", &kPolyLineFx, kVX_SpriteLayout, kPolyLineBinds,
                                              KS_COUNT(kPolyLineBinds), 0};
const VX_ShaderKind kVX_Kind_ScreenTexVolumUp = {"ScreenTexVolumUp", &kVolumeUpFx, kVX_SpriteLayout, kScreenTexBinds,
                                                 KS_COUNT(kScreenTexBinds), 1};

// The shared pieces of the shader kinds' effects: technique names with their TECH
// define, starting values, parameter descriptions by semantic and the GLSL snippets
// (screen mapping, fog factor, texture and palette reads, technique variants, vertex
// inputs of the layouts). A new kind's effect source builds on these.
#pragma once
#include <cstdint>

#include "host/gfx/effect.h"

inline constexpr float kVX_IdentityInit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
inline constexpr float kVX_OnesInit[4] = {1, 1, 1, 1};
// UVADJUST and the UV scrolls start as the whole texture: offset (0, 0), scale (1, 1).
inline constexpr float kVX_UnitRectInit[4] = {0, 0, 1, 1};

// "main" to "main15", technique n giving TECH the value n. TECH is a uniform rather than a
// define, so a kind's techniques share one program (a program costs the software
// rasterizer about a megabyte); a plain program (host/gfx/effect.h) has it fixed instead,
// which the software rasterizer draws without the other techniques' branches.
#define KS_TECHNIQUE_SWITCH                                                                      \
  "#ifdef KS_SWITCH_VALUE\n#define TECH int(KS_SWITCH_VALUE)\n#else\nuniform float ks_technique;\n" \
  "#define TECH int(ks_technique)\n#endif\n"
#define KS_TECHNIQUE(name, n) {name, KS_TECHNIQUE_SWITCH, "ks_technique", float(n)}
inline constexpr host::gfx::EffectTechniqueDesc kVX_Techniques[16] = {
    KS_TECHNIQUE("main", 0),    KS_TECHNIQUE("main01", 1),  KS_TECHNIQUE("main02", 2),  KS_TECHNIQUE("main03", 3),
    KS_TECHNIQUE("main04", 4),  KS_TECHNIQUE("main05", 5),  KS_TECHNIQUE("main06", 6),  KS_TECHNIQUE("main07", 7),
    KS_TECHNIQUE("main08", 8),  KS_TECHNIQUE("main09", 9),  KS_TECHNIQUE("main10", 10), KS_TECHNIQUE("main11", 11),
    KS_TECHNIQUE("main12", 12), KS_TECHNIQUE("main13", 13), KS_TECHNIQUE("main14", 14), KS_TECHNIQUE("main15", 15)};
#undef KS_TECHNIQUE

// Kinds whose effects differ only in a few choices share one program too: each kind's
// techniques carry its variant above TECH's four bits of the switch value (KS_VARIANT), so
// the full program picks it by uniform and a plain program has it fixed like TECH.
#define KS_VARIANT_SWITCH                                                                             \
  "#ifdef KS_SWITCH_VALUE\n#define KS_SWITCH int(KS_SWITCH_VALUE)\n#else\nuniform float ks_technique;\n" \
  "#define KS_SWITCH int(ks_technique)\n#endif\n#define TECH (KS_SWITCH & 15)\n#define KS_VARIANT (KS_SWITCH >> 4)\n"
struct VX_VariantTechniques {
  host::gfx::EffectTechniqueDesc techniques[16];
};
// "main" to "main15" of the variant (under 2^16, so the switch value stays an exact float).
constexpr VX_VariantTechniques VX_TechniquesOfVariant(uint32_t variant) {
  VX_VariantTechniques v{};
  for (uint32_t n = 0; n < 16; ++n)
    v.techniques[n] = {kVX_Techniques[n].name, KS_VARIANT_SWITCH, "ks_technique", float(n + 16 * variant)};
  return v;
}

constexpr host::gfx::EffectParamDesc VX_MatrixParam(const char* semantic, const char* uniform, uint8_t shared = 0) {
  return {semantic, uniform, host::gfx::ParamType::Matrix, 1, host::gfx::Sampler::PointWrap, shared, kVX_IdentityInit};
}
constexpr host::gfx::EffectParamDesc VX_Vec4Param(const char* semantic, const char* uniform, const float* init = nullptr) {
  return {semantic, uniform, host::gfx::ParamType::Float4, 1, host::gfx::Sampler::PointWrap, 0, init};
}
constexpr host::gfx::EffectParamDesc VX_FloatParam(const char* semantic, const char* uniform, const float* init = nullptr) {
  return {semantic, uniform, host::gfx::ParamType::Float, 1, host::gfx::Sampler::PointWrap, 0, init};
}
constexpr host::gfx::EffectParamDesc VX_TextureParam(const char* semantic, const char* uniform, host::gfx::Sampler sampler) {
  return {semantic, uniform, host::gfx::ParamType::Texture, 1, sampler, 0, nullptr};
}

inline constexpr host::gfx::EffectParamDesc kVX_ParamWorld = VX_MatrixParam("WORLD", "u_world");
inline constexpr host::gfx::EffectParamDesc kVX_ParamView = VX_MatrixParam("VIEW", "u_view");
inline constexpr host::gfx::EffectParamDesc kVX_ParamWorldViewProjection = VX_MatrixParam("WORLDVIEWPROJECTION", "u_wvp");
inline constexpr host::gfx::EffectParamDesc kVX_ParamWorldView = VX_MatrixParam("WORLDVIEW", "u_worldView");
inline constexpr host::gfx::EffectParamDesc kVX_ParamProjection = VX_MatrixParam("PROJECTION", "u_projection", 1);
inline constexpr host::gfx::EffectParamDesc kVX_ParamBones = {
    "BONEMATRIXARRAY", "u_bones", host::gfx::ParamType::MatrixArray, 60, host::gfx::Sampler::PointWrap, 0,
    kVX_IdentityInit};
inline constexpr host::gfx::EffectParamDesc kVX_ParamAspect = VX_FloatParam("ASPECTRATIO", "u_aspect", kVX_OnesInit);
inline constexpr host::gfx::EffectParamDesc kVX_ParamScreenWidth = VX_FloatParam("SCREENWIDTH", "u_screenWidth");
inline constexpr host::gfx::EffectParamDesc kVX_ParamScreenHeight = VX_FloatParam("SCREENHEIGHT", "u_screenHeight");
inline constexpr host::gfx::EffectParamDesc kVX_ParamExPosition = VX_Vec4Param("EXPOSITION", "u_exPosition");
inline constexpr host::gfx::EffectParamDesc kVX_ParamExAngle = VX_Vec4Param("EXANGLE", "u_exAngle");
inline constexpr host::gfx::EffectParamDesc kVX_ParamExScale = VX_Vec4Param("EXSCALE", "u_exScale", kVX_OnesInit);
inline constexpr host::gfx::EffectParamDesc kVX_ParamDiffuse =
    VX_TextureParam("DIFFUSETEXTURE", "s_diffuse", host::gfx::Sampler::PointWrap);
inline constexpr host::gfx::EffectParamDesc kVX_ParamPalette =
    VX_TextureParam("PALETTETEXTURE", "s_palette", host::gfx::Sampler::PointClamp);
inline constexpr host::gfx::EffectParamDesc kVX_ParamShadow =
    VX_TextureParam("SHADOWTEXTURE", "s_shadow", host::gfx::Sampler::LinearWrap);
inline constexpr host::gfx::EffectParamDesc kVX_ParamDiffuseUVScroll =
    VX_Vec4Param("DIFFUSEUVSCROLL", "u_diffuseUV", kVX_UnitRectInit);
inline constexpr host::gfx::EffectParamDesc kVX_ParamFog = {
    "FOG", "u_fog", host::gfx::ParamType::Float2, 1, host::gfx::Sampler::PointWrap, 0, nullptr};
inline constexpr host::gfx::EffectParamDesc kVX_ParamExColor0 = VX_Vec4Param("EXCOLOR0", "u_exColor0", kVX_OnesInit);
inline constexpr host::gfx::EffectParamDesc kVX_ParamAddColor = VX_Vec4Param("ADDCOLOR", "u_addColor");
inline constexpr host::gfx::EffectParamDesc kVX_ParamUVAdjust = VX_Vec4Param("UVADJUST", "u_uvAdjust", kVX_UnitRectInit);

// Screen mapping: WORLD, then pixels of a SCREENWIDTH x SCREENHEIGHT screen to clip space.
#define KS_SCREEN_VS                                                                       \
  "uniform mat4 u_world;\nuniform float u_screenWidth;\nuniform float u_screenHeight;\n" \
  "vec4 ks_screen(vec3 p) {\n"                                                             \
  "  vec4 w = u_world * vec4(p, 1.0);\n"                                                   \
  "  return vec4(w.x / u_screenWidth * 2.0 - 1.0, 1.0 - w.y / u_screenHeight * 2.0, w.z, 1.0);\n}\n"

// FOG is (start, end) in clip w; the factor is 1 without fog and 0 at full fog.
#define KS_FOG_VS                                                             \
  "uniform vec2 u_fog;\n"                                                     \
  "float ks_fogFactor(float depth) {\n"                                       \
  "  return u_fog.y == u_fog.x ? 1.0 : (u_fog.y - depth) / (u_fog.y - u_fog.x);\n}\n"

// The diffuse coordinate of a vertex through UVADJUST (V by its magnitude, as ks_texel takes
// it), for kinds whose fragments then sample the interpolated coordinate as it is
// (ks_sample): a software rasterizer samples such a coordinate on its fast path.
#define KS_UV_VS                                                                            \
  "uniform vec4 u_uvAdjust;\n"                                                              \
  "vec2 ks_uv(vec2 uv) { return u_uvAdjust.xy + vec2(uv.x, abs(uv.y)) * (u_uvAdjust.zw - u_uvAdjust.xy); }\n"

// Diffuse reads through UVADJUST, optionally as an 8-bit index into the palette, and the
// technique variants of the low two TECH bits (1 grey, 2 inverted, 3 premultiplied).
// Quad lists, glyphs and some sprites arrive with V negated and others with V as given;
// both name the same texel row, so the lookup takes V's magnitude.
#define KS_TEXTURE_FS                                                                           \
  "uniform sampler2D s_diffuse;\nuniform sampler2D s_palette;\nuniform vec4 u_uvAdjust;\n"     \
  "vec4 ks_lookup(float index) {\n"                                                             \
  "  return texelFetch(s_palette, ivec2(clamp(int(index * 255.0 + 0.5), 0, 255), 0), 0);\n}\n" \
  "vec4 ks_sample(vec2 st, bool palette) {\n"                                                   \
  "  vec4 t = texture(s_diffuse, st);\n"                                                          \
  "  if (palette) return ks_lookup(t.a);\n"                                                      \
  "  return t;\n}\n"                                                                            \
  "vec4 ks_texel(vec2 uv, bool palette) {\n"                                                    \
  "  return ks_sample(u_uvAdjust.xy + vec2(uv.x, abs(uv.y)) * (u_uvAdjust.zw - u_uvAdjust.xy), palette);\n}\n" \
  "vec4 ks_variant(vec4 c) {\n"                                                                 \
  "  int v = TECH & 3;\n"                                                                       \
  "  if (v == 1) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));\n"                        \
  "  if (v == 2) c.rgb = vec3(1.0) - c.rgb;\n"                                                  \
  "  if (v == 3) c.rgb *= c.a;\n"                                                               \
  "  return c;\n}\n"

#define KS_SIMPLE_IN "layout(location = 0) in vec3 a_position;\nlayout(location = 1) in vec4 a_color;\n"
#define KS_SPRITE_IN                                                                    \
  "layout(location = 0) in vec3 a_position;\nlayout(location = 1) in vec4 a_color;\n" \
  "layout(location = 2) in vec2 a_tex0;\n"

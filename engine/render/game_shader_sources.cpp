// The game kinds' effects (GLSL after the device's common header) and binding tables.
// Sprite kinds take positions in pixels of a SCREENWIDTH x SCREENHEIGHT screen through
// WORLD unless noted; their techniques follow the engine's rule: bit 2 (4) reads the
// diffuse texture as 8-bit indices through PALETTETEXTURE, the low two bits pick a variant
// (1 grey, 2 inverted colour, 3 premultiplied). Extra textures of the compositing kinds
// are read with texture-coordinate sets 1 to 3.
#include "engine/render/effect_library.h"
#include "engine/render/effect_param_names.h"
#include "engine/render/game_shaders.h"
#include "engine/render/vertex_layouts.h"

using namespace host::gfx;

namespace {

// The distortion kind has the plain and the palette technique only.
const EffectTechniqueDesc kDistortionTechniques[2] = {kVX_Techniques[0], kVX_Techniques[4]};

// This and the clamped description below name the same parameter and the same GLSL sampler, so a
// program need not know which one its effect lists. They are alternatives: one effect takes one
// diffuse description.
const EffectParamDesc kDiffuseLinearWrap = VX_TextureParam("DIFFUSETEXTURE", "s_diffuse", Sampler::LinearWrap);
// Clamping matters to the bloom passes, whose taps reach up to 7 texels past the coordinate: near
// an edge they read the edge texel again, where wrapping would bring in light from the opposite
// side of the picture.
const EffectParamDesc kDiffuseLinearClamp = VX_TextureParam("DIFFUSETEXTURE", "s_diffuse", Sampler::LinearClamp);
// Kinds that take a second picture where the palette goes.
const EffectParamDesc kPaletteImage = VX_TextureParam("PALETTETEXTURE", "s_palette", Sampler::LinearWrap);
// Clamped because the distortion adds an offset to the screen position: at v_screen.x = 0.98 with
// an offset of 0.05 the look-up lands at 1.03 and takes the edge column, where wrapping would show
// the far side of the screen.
const EffectParamDesc kRefraction = VX_TextureParam("REFRACTIONTEXTURE", "s_refraction", Sampler::LinearClamp);
// Point-sampled form for the composite kinds; the linear form below feeds the motion blur and
// gradation kinds. Both set s_ex0, so one parameter list holds one of them.
const EffectParamDesc kEx0 = VX_TextureParam("EXTEXTURE0", "s_ex0", Sampler::PointWrap);
const EffectParamDesc kEx0Linear = VX_TextureParam("EXTEXTURE0", "s_ex0", Sampler::LinearWrap);
const EffectParamDesc kEx1 = VX_TextureParam("EXTEXTURE1", "s_ex1", Sampler::PointWrap);
const EffectParamDesc kEx2 = VX_TextureParam("EXTEXTURE2", "s_ex2", Sampler::PointWrap);
// ks_mask scales v_uv by zw and then adds xy, so (0, 0, 1, 1) lays the mask over the picture one
// to one, and (0.5, 0, 0.5, 1) reads the mask's right half.
const EffectParamDesc kExUV1 = VX_Vec4Param("EXTEXTUREUV1", "u_exUV1", kVX_UnitRectInit);
// A composite layer's texel is multiplied by this colour, so ones show the layer as its texture
// holds it. The alpha sets the strength: at 0.5 an opaque alpha layer covers the sprite by half.
const EffectParamDesc kExCol0 = VX_Vec4Param("EXTEXTURECOL0", "u_exCol0", kVX_OnesInit);
const EffectParamDesc kExCol1 = VX_Vec4Param("EXTEXTURECOL1", "u_exCol1", kVX_OnesInit);
const EffectParamDesc kExCol2 = VX_Vec4Param("EXTEXTURECOL2", "u_exCol2", kVX_OnesInit);
// Elements 0 to 2 weigh the red, green and blue of the linear vertex colour and 3 multiplies as a
// tint, so they start from ones. Element 4 is added and 5 is mixed in by its alpha: ones there
// would turn the picture white in techniques 2 and 3.
const EffectParamDesc kExColor[6] = {kVX_ParamExColor0,
                                     VX_Vec4Param("EXCOLOR1", "u_exColor1", kVX_OnesInit),
                                     VX_Vec4Param("EXCOLOR2", "u_exColor2", kVX_OnesInit),
                                     VX_Vec4Param("EXCOLOR3", "u_exColor3", kVX_OnesInit),
                                     VX_Vec4Param("EXCOLOR4", "u_exColor4"),
                                     VX_Vec4Param("EXCOLOR5", "u_exColor5")};
using fx_param::kWorld;
const EffectParamDesc& kView = kVX_ParamView;
using fx_param::kProjection;
using fx_param::kWvp;
using fx_param::kBones;
using fx_param::kScreenW;
using fx_param::kScreenH;
// The meaning of this vector depends on the program: a pixel offset for the sprite shadow, centre
// and progress for the spiral, two clip lines, a distortion strength, a view-space shift for the
// billboards, a sweep position, or the target's size for the bloom passes. A value set for one
// kind makes no sense to another.
const EffectParamDesc& kExPosition = kVX_ParamExPosition;
using fx_param::kExScale;
using fx_param::kDiffuse;
using fx_param::kPalette;
using fx_param::kShadow;
using fx_param::kAddColor;
using fx_param::kUVScroll;
using fx_param::kFog;
using fx_param::kUVAdjust;

// ---- vertex programs ----

#define KS_SPRITE4_IN                                                                       \
  "layout(location = 0) in vec3 a_position;\nlayout(location = 1) in vec4 a_color;\n"     \
  "layout(location = 2) in vec2 a_tex0;\nlayout(location = 3) in vec2 a_tex1;\n"          \
  "layout(location = 4) in vec2 a_tex2;\nlayout(location = 5) in vec2 a_tex3;\n"          \
  "out vec4 v_color;\nout vec2 v_uv;\nout vec2 v_uv1;\nout vec2 v_uv2;\nout vec2 v_uv3;\n" \
  "out vec2 v_screen;\n"                                                                   \
  "void ks_pass(vec4 clip) {\n"                                                            \
  "  v_color = a_color;\n  v_uv = a_tex0;\n  v_uv1 = a_tex1;\n  v_uv2 = a_tex2;\n"         \
  "  v_uv3 = a_tex3;\n  v_screen = vec2(clip.x * 0.5 + 0.5, 0.5 - clip.y * 0.5);\n"      \
  "  gl_Position = ks_clip(clip);\n}\n"

// Pixels of the screen through WORLD.
const char* const kScreenVs = KS_SPRITE4_IN KS_SCREEN_VS R"(
void main() { ks_pass(ks_screen(a_position)); }
)";

// The same with the diffuse coordinate already through UVADJUST (ks_sample).
const char* const kScreenUvVs = KS_SPRITE4_IN KS_SCREEN_VS KS_UV_VS R"(
void main() {
  ks_pass(ks_screen(a_position));
  v_uv = ks_uv(a_tex0);
}
)";

// 11: a sprite's silhouette moved by EXPOSITION.xy pixels on the shadow target.
const char* const kShadowVs = KS_SPRITE4_IN KS_SCREEN_VS R"(
uniform vec4 u_exPosition;
void main() { ks_pass(ks_screen(a_position + vec3(u_exPosition.xy, 0.0))); }
)";

// 12: a textured polygon in the world.
const char* const kWorldSpriteVs = KS_SPRITE4_IN R"(
uniform mat4 u_wvp;
void main() { ks_pass(u_wvp * vec4(a_position, 1.0)); }
)";

// 14: broken pieces of the screen, moved in pixels by WORLD and given depth through PROJECTION.
const char* const kBreakVs = KS_SPRITE4_IN KS_SCREEN_VS R"(
uniform mat4 u_projection;
void main() {
  vec4 p = ks_screen(a_position);
  ks_pass(u_projection * vec4(p.xy, p.z, 1.0));
}
)";

// 42, 43, 44: positions in pixels of a target EXPOSITION.x by EXPOSITION.y pixels.
const char* const kTargetPixelsVs = KS_SPRITE4_IN R"(
uniform vec4 u_exPosition;
void main() {
  vec2 p = a_position.xy / u_exPosition.xy;
  ks_pass(vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, a_position.z, 1.0));
}
)";

// The attribute locations jump from 3 to 8, so they have to agree with the vertex layout.
// KS_FOG_VS comes before ks_model because that function calls ks_fogFactor. The caller of ks_model
// picks the depth that drives the fog: clip.w for the decal and the world model, view.z for the
// billboards.
#define KS_MODEL_IN                                                                                \
  "layout(location = 0) in vec3 a_position;\nlayout(location = 1) in vec4 a_color;\n"             \
  "layout(location = 2) in vec2 a_tex0;\nlayout(location = 3) in vec2 a_tex1;\n"                  \
  "layout(location = 8) in vec3 a_blendIndices;\nlayout(location = 9) in vec3 a_blendWeight;\n"   \
  KS_FOG_VS "out vec4 v_color;\nout vec2 v_uv;\nout vec2 v_uv1;\nout float v_fog;\n"               \
  "void ks_model(vec4 clip, float depth) {\n"                                                      \
  "  v_color = a_color;\n  v_uv = a_tex0;\n  v_uv1 = a_tex1;\n  v_fog = ks_fogFactor(depth);\n" \
  "  gl_Position = ks_clip(clip);\n}\n"

// Blends up to three bone matrices by weight: with 0.75, 0.25 and 0 the point is three quarters of
// the first bone's result plus one quarter of the second's. The weights are not normalised, so a
// sum other than 1 scales the result. A vertex whose weights sum to zero keeps its own position,
// which lets unskinned shapes use the same program. Indices must stay below 60, and KS_MODEL_IN
// has to come first for the blend attributes.
#define KS_SKIN                                                                  \
  "uniform mat4 u_bones[60];\n"                                                  \
  "vec4 ks_skin(vec3 p) {\n"                                                     \
  "  float total = a_blendWeight.x + a_blendWeight.y + a_blendWeight.z;\n"       \
  "  vec4 q = vec4(p, 1.0);\n"                                                   \
  "  if (total <= 0.0) return q;\n"                                              \
  "  return a_blendWeight.x * (u_bones[int(a_blendIndices.x)] * q) +\n"          \
  "         a_blendWeight.y * (u_bones[int(a_blendIndices.y)] * q) +\n"          \
  "         a_blendWeight.z * (u_bones[int(a_blendIndices.z)] * q);\n}\n"

// 18: a decal lying on the floor.
const char* const kDecalVs = KS_MODEL_IN R"(
uniform mat4 u_wvp;
void main() {
  vec4 clip = u_wvp * vec4(a_position, 1.0);
  ks_model(clip, clip.w);
}
)";

// 51: a skinned world model.
const char* const kWorldModelVs = KS_MODEL_IN KS_SKIN R"(
uniform mat4 u_world;
uniform mat4 u_wvp;
void main() {
  vec4 clip = u_wvp * ks_skin(a_position);
  ks_model(clip, clip.w);
}
)";

// 19, 52: a model that always faces the camera: its skinned shape is laid out in view
// space around the view position of its origin, moved by EXPOSITION.
const char* const kBillboardVs = KS_MODEL_IN KS_SKIN R"(
uniform mat4 u_world;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec4 u_exPosition;
uniform float u_screenWidth;
uniform float u_screenHeight;
void main() {
  vec4 centre = u_view * (u_world * vec4(0.0, 0.0, 0.0, 1.0));
  vec4 shape = ks_skin(a_position);
  vec4 view = vec4(centre.xyz + shape.xyz + u_exPosition.xyz, 1.0);
  ks_model(u_projection * view, view.z);
}
)";

// ---- fragment programs ----

#define KS_SPRITE_FS                                                                   \
  KS_TEXTURE_FS                                                                        \
  "in vec4 v_color;\nin vec2 v_uv;\nin vec2 v_uv1;\nin vec2 v_uv2;\nin vec2 v_uv3;\n" \
  "in vec2 v_screen;\n"                                                                \
  "vec4 ks_base() { return ks_texel(v_uv, (TECH & 4) != 0) * v_color; }\n"             \
  "float ks_luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n"

// A nine-tap Gaussian of a texture along one axis, in texels of the texture.
#define KS_GAUSS                                                                           \
  "vec4 ks_gauss(sampler2D s, vec2 uv, vec2 axis) {\n"                                     \
  "  vec2 d = axis / vec2(textureSize(s, 0));\n"                                           \
  "  const float w[5] = float[5](0.2270, 0.1945, 0.1216, 0.0541, 0.0162);\n"               \
  "  vec4 c = texture(s, uv) * w[0];\n"                                                    \
  "  for (int i = 1; i < 5; ++i) c += (texture(s, uv + d * float(i)) + texture(s, uv - d * float(i))) * w[i];\n" \
  "  return c;\n}\n"

// Drops the colour and keeps the alpha, texture times vertex, so the shadow has the sprite's
// outline and fades with it. The second argument of ks_finish is 1.0 in the sprite programs, where
// the model programs pass their fog factor.
const char* const kShadowFs = KS_SPRITE_FS R"(
void main() { ks_color = ks_finish(vec4(0.0, 0.0, 0.0, ks_base().a), 1.0); }
)";

const char* const kPlainFs = KS_SPRITE_FS R"(
void main() { ks_color = ks_finish(ks_variant(ks_base()), 1.0); }
)";

// 13: the picture shows where a spiral around EXPOSITION.xy (pixels) with EXSCALE.x
// turns has reached the progress EXPOSITION.z (0..1).
const char* const kSpiralFs = KS_SPRITE_FS R"(
uniform float u_screenWidth;
uniform float u_screenHeight;
uniform vec4 u_exPosition;
uniform vec4 u_exScale;
void main() {
  vec2 size = vec2(u_screenWidth, u_screenHeight);
  vec2 d = v_screen * size - u_exPosition.xy;
  float turns = max(u_exScale.x, 1.0);
  float along = (atan(d.y, d.x) / 6.2831853 + 0.5 + length(d) / length(size) * turns) / (1.0 + turns);
  vec4 c = ks_base();
  c.a *= 1.0 - smoothstep(u_exPosition.z - 0.02, u_exPosition.z, along);
  ks_color = ks_finish(c, 1.0);
}
)";

// 15: the old picture (in the palette slot) fades into the new one by the vertex alpha.
const char* const kCrossFadeFs = KS_SPRITE_FS R"(
void main() {
  vec4 c = mix(texture(s_palette, v_uv), texture(s_diffuse, v_uv), v_color.a);
  ks_color = ks_finish(vec4(c.rgb * v_color.rgb, 1.0), 1.0);
}
)";

// 16: the screen copy seen through the sprite: its red and green push the look-up by
// EXPOSITION.x of the screen; its alpha is the strength.
const char* const kDistortionFs = KS_SPRITE_FS R"(
uniform sampler2D s_refraction;
uniform vec4 u_exPosition;
void main() {
  vec4 m = ks_base();
  vec2 offset = (m.rg * 2.0 - 1.0) * u_exPosition.x;
  vec4 c = texture(s_refraction, v_screen + offset);
  ks_color = ks_finish(vec4(c.rgb, m.a), 1.0);
}
)";

// 17: the sprite shown only between the lines EXPOSITION.x and EXPOSITION.y (pixels).
const char* const kYClipFs = KS_SPRITE_FS R"(
uniform float u_screenHeight;
uniform vec4 u_exPosition;
void main() {
  float y = v_screen.y * u_screenHeight;
  if (u_exPosition.y > u_exPosition.x && (y < u_exPosition.x || y > u_exPosition.y)) discard;
  ks_color = ks_finish(ks_variant(ks_base()), 1.0);
}
)";

// 20: the current picture laid over the previous frame by the vertex alpha.
const char* const kMotionBlurFs = KS_SPRITE_FS R"(
uniform sampler2D s_ex0;
void main() {
  vec4 c = mix(texture(s_ex0, v_uv), texture(s_diffuse, v_uv), v_color.a);
  ks_color = ks_finish(vec4(c.rgb, 1.0), 1.0);
}
)";

// The axis of a Gaussian pass: x in variant 0, y in variant 1 (its X and Y kinds share
// their program).
#define KS_AXIS "#define AXIS (KS_VARIANT == 0 ? vec2(1.0, 0.0) : vec2(0.0, 1.0))\n"

// 21, 22: one Gaussian pass of the picture along AXIS.
const char* const kMotionGaussFs = KS_SPRITE_FS KS_GAUSS KS_AXIS R"(
uniform sampler2D s_ex0;
void main() { ks_color = ks_finish(ks_gauss(s_diffuse, v_uv, AXIS) * v_color, 1.0); }
)";

// 23: motion blur only where the mask (EXTEXTURE1 through EXTEXTUREUV1) is opaque.
#define KS_MASK                                                                  \
  "uniform sampler2D s_ex0;\nuniform sampler2D s_ex1;\nuniform vec4 u_exUV1;\n" \
  "float ks_mask() { return texture(s_ex1, u_exUV1.xy + v_uv * u_exUV1.zw).a; }\n"
// The mask decides how far the vertex alpha counts. Where it is 0, keep is 1 and the current
// picture shows alone; where it is 1, keep is the vertex alpha, as in the unmasked kind. With mask
// 0.5 and vertex alpha 0.4, keep is 0.7: 70 percent current picture, 30 percent previous frame.
const char* const kMotionMaskFs = KS_SPRITE_FS KS_MASK R"(
void main() {
  float keep = mix(1.0, v_color.a, ks_mask());
  vec4 c = mix(texture(s_ex0, v_uv), texture(s_diffuse, v_uv), keep);
  ks_color = ks_finish(vec4(c.rgb, 1.0), 1.0);
}
)";

// 24, 25: a Gaussian pass as strong as the mask.
const char* const kMotionMaskGaussFs = KS_SPRITE_FS KS_GAUSS KS_MASK KS_AXIS R"(
void main() {
  vec4 c = mix(texture(s_diffuse, v_uv), ks_gauss(s_diffuse, v_uv, AXIS), ks_mask());
  ks_color = ks_finish(c * v_color, 1.0);
}
)";

// 26..41: the sprite composited with up to three extra textures (set i + 1) coloured by
// EXTEXTURECOLi, each by alpha (0), add (1) or multiply (2); the masks use the first
// texture's alpha (3) or its alpha and colour (4); the wipe blends the first texture in by
// EXPOSITION.x (5). The diffuse coordinate comes through UVADJUST from the vertex stage.
// The kinds share one program: the variant holds the layer count and the operations
// (CompositeVariant).
const char* const kCompositeFs = KS_SPRITE_FS R"(
uniform sampler2D s_ex0;
uniform sampler2D s_ex1;
uniform sampler2D s_ex2;
uniform vec4 u_exCol0;
uniform vec4 u_exCol1;
uniform vec4 u_exCol2;
uniform vec4 u_addColor;
uniform vec4 u_exPosition;
#define LAYERS (KS_VARIANT & 3)
#define OP0 ((KS_VARIANT >> 2) & 7)
#define OP1 ((KS_VARIANT >> 5) & 7)
#define OP2 ((KS_VARIANT >> 8) & 7)
// A layer's texel through its colour (KS_NEUTRAL: the colours are white in rgb).
vec4 ks_layer(sampler2D s, vec2 uv, vec4 colour) {
  vec4 t = texture(s, uv);
#ifdef KS_NEUTRAL
  return vec4(t.rgb, t.a * colour.a);
#else
  return t * colour;
#endif
}
vec4 ks_apply(int op, vec4 c, vec4 l) {
  if (op == 0) c.rgb = mix(c.rgb, l.rgb, l.a);
  if (op == 1) c.rgb += l.rgb * l.a;
  if (op == 2) c.rgb *= mix(vec3(1.0), l.rgb, l.a);
  if (op == 3) c.a *= l.a;
  if (op == 4) c *= l;
  if (op == 5) c.rgb = mix(c.rgb, l.rgb, l.a * u_exPosition.x);
  return c;
}
void main() {
  vec4 c = ks_sample(v_uv, (TECH & 4) != 0) * v_color;
  c = ks_apply(OP0, c, ks_layer(s_ex0, v_uv1, u_exCol0));
  if (LAYERS > 1) c = ks_apply(OP1, c, ks_layer(s_ex1, v_uv2, u_exCol1));
  if (LAYERS > 2) c = ks_apply(OP2, c, ks_layer(s_ex2, v_uv3, u_exCol2));
  c = ks_variant(c);
#ifndef KS_NEUTRAL
  c.rgb += u_addColor.rgb;  // zero in a neutral program
#endif
  ks_color = ks_finish(c, 1.0);
}
)";

// 42: the bright part of the picture: luminance above EXPOSITION.z, rising to full at 1.
// It is drawn over black (the renderer clears its target), so a black pixel is dropped:
// the renderer counts the pixels that come through.
const char* const kPickupFs = KS_SPRITE_FS R"(
uniform vec4 u_exPosition;
void main() {
  vec4 c = texture(s_diffuse, vec2(v_uv.x, abs(v_uv.y)));
  float k = max(ks_luma(c.rgb) - u_exPosition.z, 0.0) / max(1.0 - u_exPosition.z, 0.0001);
  if (k <= 0.0) discard;
  ks_color = ks_finish(vec4(c.rgb * k, 1.0), 1.0);
}
)";

// 43, 44: one Gaussian pass of the bloom along AXIS: WORLD's first four values weigh the
// taps 1, 3, 5 and 7 texels of the source away on either side.
const char* const kBloomGaussFs = KS_SPRITE_FS KS_AXIS R"(
uniform mat4 u_world;
void main() {
  vec2 uv = vec2(v_uv.x, abs(v_uv.y));
  vec2 d = AXIS / vec2(textureSize(s_diffuse, 0));
  vec4 c = vec4(0.0);
  for (int i = 0; i < 4; ++i) {
    vec2 o = d * float(2 * i + 1);
    c += (texture(s_diffuse, uv + o) + texture(s_diffuse, uv - o)) * u_world[0][i];
  }
  ks_color = ks_finish(vec4(c.rgb, 1.0), 1.0);
}
)";

// ADDCOLOR goes in after ks_variant, so the variant does not change it. The smooth sampling is not
// done here: it comes from kDiffuseLinearWrap in the kind's parameter list.
const char* const kScreenTexBiLinearFs = KS_SPRITE_FS R"(
uniform vec4 u_addColor;
void main() {
  vec4 c = ks_variant(ks_base());
  c.rgb += u_addColor.rgb;
  ks_color = ks_finish(c, 1.0);
}
)";

// 46..49: a gradation (EXTEXTURE0, set 1) swept by EXPOSITION.x with the softness
// EXSCALE.x; the mask kinds fade the sprite out where the sweep has passed, the flash
// kinds light it with ADDCOLOR there. Variant 1 runs the gradation backwards, 2 reads it
// from alpha, 3 squares the result. The mask kinds are variant 0, the flash kinds 1.
const char* const kGradationFs = KS_SPRITE_FS R"(
uniform sampler2D s_ex0;
uniform vec4 u_exPosition;
uniform vec4 u_exScale;
uniform vec4 u_addColor;
void main() {
  vec4 g = texture(s_ex0, v_uv1);
  float level = (TECH & 3) == 2 ? g.a : g.r;
  if ((TECH & 3) == 1) level = 1.0 - level;
  float k = clamp((u_exPosition.x - level) / max(u_exScale.x, 0.001), 0.0, 1.0);
  if ((TECH & 3) == 3) k *= k;
  vec4 c = ks_texel(v_uv, false) * v_color;
  if (KS_VARIANT == 1) {
    c.rgb += u_addColor.rgb * k;
  } else {
    c.a *= 1.0 - k;
    c.rgb += u_addColor.rgb;
  }
  ks_color = ks_finish(c, 1.0);
}
)";

// 50: two bloom pictures (diffuse and the palette slot) added together.
const char* const kBloomDrawFs = KS_SPRITE_FS R"(
void main() {
  vec4 c = texture(s_diffuse, v_uv) + texture(s_palette, v_uv);
  ks_color = ks_finish(vec4(c.rgb * v_color.rgb, v_color.a), 1.0);
}
)";

// 53: the texture repeated however far the coordinates run.
const char* const kWrapFs = KS_SPRITE_FS R"(
uniform vec4 u_addColor;
void main() {
  vec4 c = ks_variant(ks_texel(fract(v_uv), (TECH & 4) != 0) * v_color);
  c.rgb += u_addColor.rgb;
  ks_color = ks_finish(c, 1.0);
}
)";

// 54: the sprite laid over the screen copy (EXTEXTURE0) at its own place.
const char* const kFullScreenCompFs = KS_SPRITE_FS R"(
uniform sampler2D s_ex0;
uniform vec4 u_addColor;
void main() {
  vec4 c = ks_variant(ks_base());
  vec4 screen = texture(s_ex0, v_screen);
  ks_color = ks_finish(vec4(mix(screen.rgb, c.rgb + u_addColor.rgb, c.a), 1.0), 1.0);
}
)";

// Takes the place of KS_SPRITE_FS in the model programs. The coordinate is scaled by zw before xy
// is added: with u_diffuseUV = (0.25, 0, 0.5, 1), u = 1 reads at 0.75. The in names must match the
// outputs of KS_MODEL_IN.
#define KS_MODEL_FS "uniform sampler2D s_diffuse;\nuniform vec4 u_diffuseUV;\n" \
  "in vec4 v_color;\nin vec2 v_uv;\nin vec2 v_uv1;\nin float v_fog;\n"       \
  "vec4 ks_diffuse() { return texture(s_diffuse, v_uv * u_diffuseUV.zw + u_diffuseUV.xy); }\n"

// 18: variant 1 grey, 2 the decal's alpha only, 3 doubled.
const char* const kDecalFs = KS_MODEL_FS R"(
void main() {
  vec4 c = ks_diffuse() * v_color;
  if ((TECH & 3) == 1) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
  if ((TECH & 3) == 2) c.rgb = v_color.rgb;
  if ((TECH & 3) == 3) c.rgb = min(c.rgb * 2.0, vec3(1.0));
  ks_color = ks_finish(c, v_fog);
}
)";

// 19: the billboard; variant 1 shadowed by the second coordinate set, 4 and up alpha-tested.
const char* const kBillboardFs = KS_MODEL_FS R"(
uniform sampler2D s_shadow;
uniform vec4 u_exColor0;
uniform vec4 u_addColor;
void main() {
  vec4 c = ks_diffuse() * v_color * u_exColor0;
  if ((TECH & 3) == 1) c.rgb *= texture(s_shadow, v_uv1).rgb;
  if ((TECH & 3) == 2) c.rgb = vec3(1.0) - c.rgb;
  if ((TECH & 3) == 3) c.rgb *= c.a;
  if ((TECH & 4) != 0 && c.a < 0.5) discard;
  c.rgb += u_addColor.rgb;
  ks_color = ks_finish(c, v_fog);
}
)";

// 51, 52: the vertex colour taken to linear light weighs EXCOLOR0..2 per channel;
// variant 1 tints by EXCOLOR3, 2 adds EXCOLOR4, 3 leans towards EXCOLOR5 by its alpha.
const char* const kLinearColorFs = KS_MODEL_FS R"(
uniform vec4 u_exColor0;
uniform vec4 u_exColor1;
uniform vec4 u_exColor2;
uniform vec4 u_exColor3;
uniform vec4 u_exColor4;
uniform vec4 u_exColor5;
void main() {
  vec3 lin = pow(v_color.rgb, vec3(2.2));
  vec3 weight = lin.r * u_exColor0.rgb + lin.g * u_exColor1.rgb + lin.b * u_exColor2.rgb;
  vec4 c = ks_diffuse() * vec4(min(weight, vec3(1.0)), v_color.a * u_exColor0.a);
  if ((TECH & 3) == 1) c.rgb *= u_exColor3.rgb;
  if ((TECH & 3) == 2) c.rgb += u_exColor4.rgb;
  if ((TECH & 3) == 3) c.rgb = mix(c.rgb, u_exColor5.rgb, u_exColor5.a);
  ks_color = ks_finish(c, v_fog);
}
)";

// The two kinds of a pair that share a program (Gaussian X and Y, gradation mask and flash).
constexpr VX_VariantTechniques kVariant0 = VX_TechniquesOfVariant(0), kVariant1 = VX_TechniquesOfVariant(1);

// A composite kind's variant: layer count and the operation of each layer.
constexpr uint32_t CompositeVariant(uint32_t layers, uint32_t op0, uint32_t op1 = 0, uint32_t op2 = 0) {
  // The layer count takes bits 0 and 1, and the operations take three bits each from bits 2, 5 and
  // 8, the places LAYERS, OP0, OP1 and OP2 read in kCompositeFs. (3, kAdd, kMul, kMul) gives 3 + 4
  // + 64 + 512 = 583; reading back, 583 & 3 is 3, (583 >> 2) & 7 is 1 and the other two are 2.
  // Nothing is masked here, so a count above 3 or an operation above 7 would spill into the next
  // field.
  return layers | op0 << 2 | op1 << 5 | op2 << 8;
}
// The numbers are the cases ks_apply tests for, so both must change together; a value without a
// case there, such as 6, would leave the sprite as it is. kMaskAlpha and kMaskColor alter the
// sprite's alpha, the others just its rgb.
enum : uint32_t { kAlp = 0, kAdd = 1, kMul = 2, kMaskAlpha = 3, kMaskColor = 4, kWipe = 5 };
// Operations work in argument order on the running result, which matters for the mixed kinds:
// kCompAddAlp adds the first texture and then blends the second over the sum. Operations left out
// are 0, the value of kAlp, yet do nothing, because the program tests LAYERS first: kCompAlp packs
// to 1 and kCompAlpAlp to 2, so the count alone tells them apart.
constexpr VX_VariantTechniques kCompAlp = VX_TechniquesOfVariant(CompositeVariant(1, kAlp)),
                               kCompAlpAlp = VX_TechniquesOfVariant(CompositeVariant(2, kAlp, kAlp)),
                               kCompAlpAlpAlp = VX_TechniquesOfVariant(CompositeVariant(3, kAlp, kAlp, kAlp)),
                               kCompAdd = VX_TechniquesOfVariant(CompositeVariant(1, kAdd)),
                               kCompAddAdd = VX_TechniquesOfVariant(CompositeVariant(2, kAdd, kAdd)),
                               kCompAddAddAdd = VX_TechniquesOfVariant(CompositeVariant(3, kAdd, kAdd, kAdd)),
                               kCompMul = VX_TechniquesOfVariant(CompositeVariant(1, kMul)),
                               kCompMulMul = VX_TechniquesOfVariant(CompositeVariant(2, kMul, kMul)),
                               kCompMulMulMul = VX_TechniquesOfVariant(CompositeVariant(3, kMul, kMul, kMul)),
                               kCompAddAlp = VX_TechniquesOfVariant(CompositeVariant(2, kAdd, kAlp)),
                               kCompAddAlpAlp = VX_TechniquesOfVariant(CompositeVariant(3, kAdd, kAlp, kAlp)),
                               kCompAddMul = VX_TechniquesOfVariant(CompositeVariant(2, kAdd, kMul)),
                               kCompAddMulMul = VX_TechniquesOfVariant(CompositeVariant(3, kAdd, kMul, kMul)),
                               kCompMask = VX_TechniquesOfVariant(CompositeVariant(1, kMaskAlpha)),
                               kCompMaskMul = VX_TechniquesOfVariant(CompositeVariant(1, kMaskColor)),
                               kCompWipe = VX_TechniquesOfVariant(CompositeVariant(1, kWipe));

// Works on true arrays: given a pointer, sizeof would measure the pointer and the count would be
// wrong. The KS_FX macros therefore count the list before it decays to a pointer in the call to
// Fx.
#define KS_COUNT(a) uint32_t(sizeof(a) / sizeof((a)[0]))

// Parameter lists (the effect's own; binding order is the kind's semantic list below).
const EffectParamDesc kShadowParams[] = {kWorld, kScreenW, kScreenH, kDiffuse, kExPosition, kUVAdjust};
const EffectParamDesc kPolygonParams[] = {kWvp, kDiffuse, kPalette, kUVAdjust};
// The screen size serves both stages here: the vertex program maps pixels with it, and the
// fragment program turns v_screen back into pixels to measure the distance from EXPOSITION.xy.
const EffectParamDesc kSpiralParams[] = {kWorld, kDiffuse, kPalette, kScreenW, kScreenH, kExPosition, kExScale, kUVAdjust};
const EffectParamDesc kBreakParams[] = {kWorld, kProjection, kScreenW, kScreenH, kDiffuse, kPalette, kUVAdjust};
// The palette slot holds the old picture, so kPaletteImage replaces kPalette here; both cannot be
// in one effect, as they describe the same parameter.
const EffectParamDesc kCrossParams[] = {kWorld, kDiffuseLinearWrap, kPaletteImage, kScreenW, kScreenH, kUVAdjust};
const EffectParamDesc kDistortParams[] = {kWorld,   kScreenW,    kScreenH,    kDiffuse,
                                          kRefraction, kPalette, kExPosition, kUVAdjust};
// EXPOSITION.x is the upper and EXPOSITION.y the lower line. The program clips just when y exceeds
// x, so (0, 0) shows the whole sprite.
const EffectParamDesc kYClipParams[] = {kWorld, kScreenW, kScreenH, kExPosition, kDiffuse, kPalette, kUVAdjust};
const EffectParamDesc kDecalParams[] = {kWvp, kDiffuse, kFog, kUVScroll};
// World, view and projection come separately instead of as one product, because kBillboardVs has
// to stop in view space to add the shape there.
const EffectParamDesc kBillboardParams[] = {kWorld,    kView, kProjection, kBones,       kDiffuse,  kShadow,
                                            kUVScroll, kFog,  kExColor[0], kExPosition, kAddColor, kScreenW,
                                            kScreenH};
const EffectParamDesc kMbParams[] = {kWorld, kScreenW, kScreenH, kDiffuseLinearWrap, kEx0Linear, kPalette, kUVAdjust};
const EffectParamDesc kMbmParams[] = {kWorld, kScreenW, kScreenH, kDiffuseLinearWrap, kEx0Linear, kEx1, kExUV1, kPalette,
                                      kUVAdjust};
// One list for the sixteen composite kinds and the full-screen one. What a shader can set is
// narrowed by its bind list: a one-layer kind has EXTEXTURE1 here, but BindParams makes no record
// for it.
const EffectParamDesc kCompParams[] = {kWorld, kScreenW, kScreenH, kDiffuse, kPalette,  kEx0,         kEx1,
                                       kEx2,   kExCol0,  kExCol1,  kExCol2,  kAddColor, kExPosition, kUVAdjust};
// WORLD and the screen size are absent because kTargetPixelsVs divides the position by
// EXPOSITION.xy, the size of the target, which must therefore not be zero. The same vector carries
// the luminance threshold in z.
const EffectParamDesc kPickupParams[] = {kExPosition, kDiffuseLinearClamp, kPalette, kUVAdjust};
// WORLD is no transform in these passes but a carrier for the four tap weights, so positions have
// to arrive in target pixels already. Each weight counts for two taps, so weights that keep the
// brightness sum to 0.5, for example 0.2, 0.15, 0.1 and 0.05.
const EffectParamDesc kBloomParams[] = {kWorld, kExPosition, kDiffuseLinearClamp, kPalette, kUVAdjust};
const EffectParamDesc kBiLinearParams[] = {kWorld, kScreenW, kScreenH, kDiffuseLinearWrap, kPalette, kAddColor, kUVAdjust};
// This list and the next differ just in the diffuse sampler. The sweep is (EXPOSITION.x - level) /
// EXSCALE.x, clamped to 0..1: position 0.5, level 0.4 and softness 0.2 give 0.5. To finish at
// level 1 the position has to run on to 1 plus the softness, here 1.2. The program holds the
// softness to at least 0.001, so 0 gives a hard edge and no division by zero.
const EffectParamDesc kGradParams[] = {kWorld,      kScreenW, kScreenH,  kDiffuse, kEx0Linear,
                                       kExPosition, kExScale, kAddColor, kPalette, kUVAdjust};
const EffectParamDesc kGradLinearParams[] = {kWorld,      kScreenW, kScreenH,  kDiffuseLinearWrap, kEx0Linear,
                                             kExPosition, kExScale, kAddColor, kPalette,       kUVAdjust};
const EffectParamDesc kBloomDrawParams[] = {kWorld, kScreenW, kScreenH, kDiffuseLinearWrap, kPaletteImage, kUVAdjust};
const EffectParamDesc kLinearModelParams[] = {kWorld,      kWvp,        kBones,      kDiffuse,    kUVScroll,
                                              kFog,        kExColor[0], kExColor[1], kExColor[2], kExColor[3],
                                              kExColor[4], kExColor[5]};
const EffectParamDesc kLinearBillboardParams[] = {
    kWorld, kView,       kProjection, kBones,      kDiffuse,    kUVScroll,   kFog,     kExColor[0],
    kExPosition, kExColor[1], kExColor[2], kExColor[3], kExColor[4], kExColor[5], kScreenW, kScreenH};
using fx_param::kScreenTexParams;

// Not constexpr, so effects made through it may be filled when the program starts. The kind tables
// hold just their addresses; a static initialiser in another source file must not read an effect
// through them, as the order between files is not fixed.
EffectSource Fx(const char* name, const char* vs, const char* fs, uint32_t techniques, const EffectParamDesc* params,
                uint32_t count) {
  // kVX_Techniques is used from its start, so the count selects what a kind offers: 1 gives the
  // plain technique, 4 the variants in the low two bits, 8 also those with bit 2 set.
  return {name, vs, fs, kVX_Techniques, techniques, params, count};
}
#define KS_FX(name, vs, fs, techniques, params) Fx(name, vs, fs, techniques, params, KS_COUNT(params))
// For programs shared by several kinds: the variant brings its own technique table, compiled with
// its own KS_VARIANT. The effect gets that table as a pointer, so the variant has to live as long
// as the effect, as the file-scope constants above do.
#define KS_VARIANT_FX(name, vs, fs, variant, count, params) \
  EffectSource{name, vs, fs, (variant).techniques, count, params, KS_COUNT(params)}
// The variant comes by reference because the result points into its technique table; a by-value
// copy would be gone once the function returned.
EffectSource CompositeFx(const char* name, const VX_VariantTechniques& variant) {
  return KS_VARIANT_FX(name, kScreenUvVs, kCompositeFs, variant, 8, kCompParams);
}

// One technique is enough: the program writes black and does not call ks_variant.
const EffectSource kShadowFx = KS_FX("SpriteShadowMap", kShadowVs, kShadowFs, 1, kShadowParams);
const EffectSource kPolygonFx = KS_FX("FadeEffectPolygon", kWorldSpriteVs, kPlainFs, 1, kPolygonParams);
const EffectSource kSpiralFx = KS_FX("FadeEffectSpiral", kScreenVs, kSpiralFs, 1, kSpiralParams);
const EffectSource kBreakFx = KS_FX("FadeEffectBreak", kBreakVs, kPlainFs, 1, kBreakParams);
const EffectSource kCrossFx = KS_FX("FadeEffectCrossFade", kScreenVs, kCrossFadeFs, 1, kCrossParams);
// Built without KS_FX because Fx passes kVX_Techniques. In this effect's own table the palette
// technique has index 1, not 4 as in the kinds with eight techniques, and 4 is out of range.
const EffectSource kDistortFx = {"DistortionTexture", kScreenVs, kDistortionFs, kDistortionTechniques, 2,
                                 kDistortParams, KS_COUNT(kDistortParams)};
const EffectSource kYClipFx = KS_FX("ScreenTexYClipping", kScreenVs, kYClipFs, 8, kYClipParams);
// The program tests TECH & 3 itself instead of calling ks_variant, so techniques 2 and 3 have the
// decal's own meaning, not inverted and premultiplied.
const EffectSource kDecalFx = KS_FX("FloreDecal", kDecalVs, kDecalFs, 4, kDecalParams);
// Eight techniques, but bit 2 turns on the alpha test here and not the palette: technique 5 is
// shadowed and also drops pixels whose alpha is below 0.5.
const EffectSource kBillboardFx = KS_FX("WorldBillBoardModel", kBillboardVs, kBillboardFs, 8, kBillboardParams);
const EffectSource kMbFx = KS_FX("MotionBlur", kScreenVs, kMotionBlurFs, 1, kMbParams);
// X and Y are two halves of one blur: run one after the other, the second on the first one's
// result, they take 9 + 9 texture reads a pixel where a square kernel would take 81.
const EffectSource kMbxFx = KS_VARIANT_FX("MotionBlurGaussianX", kScreenVs, kMotionGaussFs, kVariant0, 1, kMbParams);
const EffectSource kMbyFx = KS_VARIANT_FX("MotionBlurGaussianY", kScreenVs, kMotionGaussFs, kVariant1, 1, kMbParams);
const EffectSource kMbmFx = KS_FX("MotionBlurMask", kScreenVs, kMotionMaskFs, 1, kMbmParams);
const EffectSource kMbmxFx =
    KS_VARIANT_FX("MotionBlurMaskGaussianX", kScreenVs, kMotionMaskGaussFs, kVariant0, 1, kMbmParams);
const EffectSource kMbmyFx =
    KS_VARIANT_FX("MotionBlurMaskGaussianY", kScreenVs, kMotionMaskGaussFs, kVariant1, 1, kMbmParams);
// From here to kCompWipeFx names and variants are paired by hand and the compiler does not check
// one against the other, so a swapped pair would show up as wrong blending.
const EffectSource kCompAlpFx = CompositeFx("ScreenCompTex_Alp", kCompAlp);
const EffectSource kCompAlpAlpFx = CompositeFx("ScreenCompTex_AlpAlp", kCompAlpAlp);
const EffectSource kCompAlpAlpAlpFx = CompositeFx("ScreenCompTex_AlpAlpAlp", kCompAlpAlpAlp);
const EffectSource kCompAddFx = CompositeFx("ScreenCompTex_Add", kCompAdd);
const EffectSource kCompAddAddFx = CompositeFx("ScreenCompTex_AddAdd", kCompAddAdd);
const EffectSource kCompAddAddAddFx = CompositeFx("ScreenCompTex_AddAddAdd", kCompAddAddAdd);
// A multiply layer fades towards white as its alpha falls, so a transparent texel leaves the
// sprite alone: a grey of 0.4 at alpha 0.5 multiplies by 0.7.
const EffectSource kCompMulFx = CompositeFx("ScreenCompTex_Mul", kCompMul);
const EffectSource kCompMulMulFx = CompositeFx("ScreenCompTex_MulMul", kCompMulMul);
const EffectSource kCompMulMulMulFx = CompositeFx("ScreenCompTex_MulMulMul", kCompMulMulMul);
const EffectSource kCompAddAlpFx = CompositeFx("ScreenCompTex_AddAlp", kCompAddAlp);
const EffectSource kCompAddAlpAlpFx = CompositeFx("ScreenCompTex_AddAlpAlp", kCompAddAlpAlp);
const EffectSource kCompAddMulFx = CompositeFx("ScreenCompTex_AddMul", kCompAddMul);
const EffectSource kCompAddMulMulFx = CompositeFx("ScreenCompTex_AddMulMul", kCompAddMulMul);
const EffectSource kCompMaskFx = CompositeFx("ScreenCompTex_Mask", kCompMask);
const EffectSource kCompMaskMulFx = CompositeFx("ScreenCompTex_MaskMul", kCompMaskMul);
// EXPOSITION.x scales the layer's alpha: at 0 the sprite shows alone, at 1 the result equals the
// alpha blend of kCompAlp.
const EffectSource kCompWipeFx = CompositeFx("ScreenCompTex_Quorrith", kCompWipe);
// With a threshold of 0.6, a pixel of luminance 0.8 comes through at half strength, (0.8 - 0.6) /
// (1 - 0.6) = 0.5, and one of 0.6 or less is discarded. The lower bound of 0.0001 in the divisor
// keeps a threshold of 1 from dividing by zero.
const EffectSource kPickupFx = KS_FX("LightBloomPickupLuminance", kTargetPixelsVs, kPickupFs, 1, kPickupParams);
// The centre texel is not sampled: the nearest taps lie one texel to either side. The vertical
// coordinate goes through abs, here and in the pickup, so -0.3 reads the same row as 0.3.
const EffectSource kBloomXFx =
    KS_VARIANT_FX("LightBloomGaussianX", kTargetPixelsVs, kBloomGaussFs, kVariant0, 1, kBloomParams);
const EffectSource kBloomYFx =
    KS_VARIANT_FX("LightBloomGaussianY", kTargetPixelsVs, kBloomGaussFs, kVariant1, 1, kBloomParams);
const EffectSource kBiLinearFx = KS_FX("ScreenTexBiLinear", kScreenVs, kScreenTexBiLinearFs, 1, kBiLinearParams);
// In the mask kinds k takes alpha away, so 0.25 leaves three quarters, and ADDCOLOR lights the
// whole sprite. In the flash kinds ADDCOLOR is scaled by k and the alpha stays. Four techniques
// suffice, as the program reads the diffuse texture without a palette.
const EffectSource kGradMaskFx = KS_VARIANT_FX("GradationMask", kScreenVs, kGradationFs, kVariant0, 4, kGradParams);
const EffectSource kGradMaskLinearFx =
    KS_VARIANT_FX("GradationMaskBiLinear", kScreenVs, kGradationFs, kVariant0, 4, kGradLinearParams);
const EffectSource kGradFlashFx = KS_VARIANT_FX("GradationFlash", kScreenVs, kGradationFs, kVariant1, 4, kGradParams);
const EffectSource kGradFlashLinearFx =
    KS_VARIANT_FX("GradationFlashBiLinear", kScreenVs, kGradationFs, kVariant1, 4, kGradLinearParams);
const EffectSource kBloomDrawFx = KS_FX("LightBloomDraw_Tex2", kScreenVs, kBloomDrawFs, 1, kBloomDrawParams);
const EffectSource kLinearModelFx =
    KS_FX("WorldModelLinearVertexColor", kWorldModelVs, kLinearColorFs, 4, kLinearModelParams);
const EffectSource kLinearBillboardFx =
    KS_FX("WorldBillBoardModelLinearVertexColor", kBillboardVs, kLinearColorFs, 4, kLinearBillboardParams);
// The program repeats the texture through fract, without needing a wrapping sampler: coordinates
// 2.25 and -0.75 both read at 0.25.
const EffectSource kWrapFx = KS_FX("ScreenWrapTex", kScreenVs, kWrapFs, 8, kScreenTexParams);
// EXTEXTURE0 is read at v_screen and not at a coordinate set of the sprite, so a pixel mixes with
// the one at its own place. The mix happens in the program, which then writes alpha 1.
const EffectSource kFullScreenCompFx = KS_FX("FullScreenCompTex", kScreenVs, kFullScreenCompFs, 8, kCompParams);

// Bindings, in binding order.
const uint32_t kShadowBinds[] = {kSemWorld, kSemScreenWidth, kSemScreenHeight, kSemDiffuseTexture, kSemExPosition};
// BindParams fills its records in list order, so moving a semantic within a list changes which
// record holds it.
const uint32_t kPolygonBinds[] = {kSemWorldViewProjection, kSemDiffuseTexture};
const uint32_t kSpiralBinds[] = {kSemWorld,        kSemDiffuseTexture, kSemScreenWidth,
                                 kSemScreenHeight, kSemExPosition,     kSemExScale};
const uint32_t kBreakBinds[] = {kSemWorld, kSemProjection, kSemScreenWidth, kSemScreenHeight, kSemDiffuseTexture};
const uint32_t kCrossBinds[] = {kSemWorld, kSemDiffuseTexture, kSemPaletteTexture, kSemScreenWidth, kSemScreenHeight};
const uint32_t kDistortBinds[] = {kSemWorld,          kSemScreenWidth,       kSemScreenHeight, kSemDiffuseTexture,
                                  kSemRefractionTexture, kSemPaletteTexture, kSemExPosition};
const uint32_t kYClipBinds[] = {kSemWorld,          kSemScreenWidth,   kSemScreenHeight,
                                kSemExPosition,     kSemDiffuseTexture, kSemPaletteTexture};
const uint32_t kDecalBinds[] = {kSemWorldViewProjection, kSemDiffuseTexture, kSemFog};
const uint32_t kBillboardBinds[] = {kSemWorld,   kSemView,       kSemProjection, kSemBoneMatrixArray,
                                    kSemDiffuseTexture, kSemShadowTexture, kSemDiffuseUVScroll, kSemFog,
                                    kSemExColor0, kSemExPosition, kSemAddColor, kSemScreenWidth, kSemScreenHeight};
const uint32_t kMbBinds[] = {kSemWorld, kSemScreenWidth, kSemScreenHeight, kSemDiffuseTexture, kSemExTexture0};
// The mask takes slot 1 of two families, EXTEXTURE1 and EXTEXTUREUV1, reached by adding to the
// first id. This needs the ids within a family to be consecutive.
const uint32_t kMbmBinds[] = {kSemWorld,          kSemScreenWidth, kSemScreenHeight,     kSemDiffuseTexture,
                              kSemExTexture0,     kSemExTexture0 + 1, kSemExTextureUV0 + 1};
// Lists A, B and C serve one, two and three layers; an added layer brings one texture and one
// colour. A kind bound to a list shorter than its layer count would sample a texture it has no
// record to set.
const uint32_t kBindA[] = {kSemWorld,          kSemScreenWidth, kSemScreenHeight,  kSemDiffuseTexture,
                           kSemPaletteTexture, kSemExTexture0,  kSemExTextureCol0, kSemAddColor};
const uint32_t kBindB[] = {kSemWorld,          kSemScreenWidth,   kSemScreenHeight,      kSemDiffuseTexture,
                           kSemPaletteTexture, kSemExTexture0,    kSemExTexture0 + 1,    kSemExTextureCol0,
                           kSemExTextureCol0 + 1, kSemAddColor};
const uint32_t kBindC[] = {kSemWorld,          kSemScreenWidth,       kSemScreenHeight,      kSemDiffuseTexture,
                           kSemPaletteTexture, kSemExTexture0,        kSemExTexture0 + 1,    kSemExTexture0 + 2,
                           kSemExTextureCol0,  kSemExTextureCol0 + 1, kSemExTextureCol0 + 2, kSemAddColor};
// EXTEXTURECOL0 is left out, so the mask kinds and the full-screen composite have no record for a
// layer colour.
const uint32_t kBindM[] = {kSemWorld,          kSemScreenWidth, kSemScreenHeight, kSemDiffuseTexture,
                           kSemPaletteTexture, kSemExTexture0,  kSemAddColor};
const uint32_t kBindWipe[] = {kSemWorld,          kSemScreenWidth, kSemScreenHeight,  kSemDiffuseTexture,
                              kSemPaletteTexture, kSemExTexture0,  kSemExTextureCol0, kSemAddColor, kSemExPosition};
const uint32_t kPickupBinds[] = {kSemExPosition, kSemDiffuseTexture};
const uint32_t kBloomBinds[] = {kSemWorld, kSemExPosition, kSemDiffuseTexture};
const uint32_t kBiLinearBinds[] = {kSemWorld, kSemScreenWidth, kSemScreenHeight, kSemDiffuseTexture, kSemAddColor};
// One list for the four gradation kinds. EXPOSITION.x and EXSCALE.x belong together, as the
// program uses them in one quotient.
const uint32_t kBindG[] = {kSemWorld,      kSemScreenWidth, kSemScreenHeight, kSemDiffuseTexture,
                           kSemExTexture0, kSemExPosition,  kSemExScale,      kSemAddColor};
const uint32_t kBloomDrawBinds[] = {kSemWorld, kSemScreenWidth, kSemScreenHeight, kSemDiffuseTexture,
                                    kSemPaletteTexture};
const uint32_t kLinearModelBinds[] = {kSemWorld,        kSemWorldViewProjection, kSemBoneMatrixArray, kSemDiffuseTexture,
                                      kSemDiffuseUVScroll, kSemFog,              kSemExColor0,        kSemExColor0 + 1,
                                      kSemExColor0 + 2, kSemExColor0 + 3,        kSemExColor0 + 4,    kSemExColor0 + 5};
// Sixteen semantics, exactly kMaxParams: one more would make BindParams answer 0, so kMaxParams
// has to grow first.
const uint32_t kLinearBillboardBinds[] = {kSemWorld,        kSemView,         kSemProjection,   kSemBoneMatrixArray,
                                          kSemDiffuseTexture, kSemDiffuseUVScroll, kSemFog,     kSemExColor0,
                                          kSemExPosition,   kSemExColor0 + 1, kSemExColor0 + 2, kSemExColor0 + 3,
                                          kSemExColor0 + 4, kSemExColor0 + 5, kSemScreenWidth, kSemScreenHeight};
const uint32_t kWrapBinds[] = {kSemWorld,          kSemScreenWidth,    kSemScreenHeight,
                               kSemDiffuseTexture, kSemPaletteTexture, kSemAddColor};

// The binds argument must be the array itself, so that the count follows the list. screen has to
// be 1 exactly when the list holds SCREENWIDTH and SCREENHEIGHT: with 0 BindParams would not fill
// their records, and with 1 it would set sizes the shader did not bind.
#define KS_KIND(Name, fx, layout, binds, screen) \
  const VX_ShaderKind kKS_Kind_##Name = {#Name, &fx, layout, binds, KS_COUNT(binds), screen}

}  // namespace

// These tables stand outside the unnamed namespace so that other source files can refer to them; a
// const variable also needs an earlier extern declaration for that, as VX_ENGINE_SHADER writes for
// the engine kinds. They follow the kind numbers 11 to 54, but no number is stored in them.
KS_KIND(SpriteShadowMap, kShadowFx, kVX_SpriteLayout, kShadowBinds, 1);
KS_KIND(FadeEffectPolygon, kPolygonFx, kVX_SpriteLayout, kPolygonBinds, 0);
KS_KIND(FadeEffectSpiral, kSpiralFx, kVX_SpriteLayout, kSpiralBinds, 1);
KS_KIND(FadeEffectBreak, kBreakFx, kVX_SpriteLayout, kBreakBinds, 1);
KS_KIND(FadeEffectCrossFade, kCrossFx, kVX_SpriteLayout, kCrossBinds, 1);
KS_KIND(DistortionTexture, kDistortFx, kVX_SpriteLayout, kDistortBinds, 1);
KS_KIND(ScreenTexYClipping, kYClipFx, kVX_SpriteLayout, kYClipBinds, 1);
// The layout has to fit the attribute macro of the vertex program: KS_SPRITE4_IN goes with
// kVX_SpriteLayout and KS_MODEL_IN, as here, with kVX_ModelLayout.
KS_KIND(FloreDecal, kDecalFx, kVX_ModelLayout, kDecalBinds, 0);
KS_KIND(WorldBillBoardModel, kBillboardFx, kVX_ModelLayout, kBillboardBinds, 1);
KS_KIND(MotionBlur, kMbFx, kVX_SpriteLayout, kMbBinds, 1);
KS_KIND(MotionBlurGaussianX, kMbxFx, kVX_SpriteLayout, kMbBinds, 1);
KS_KIND(MotionBlurGaussianY, kMbyFx, kVX_SpriteLayout, kMbBinds, 1);
KS_KIND(MotionBlurMask, kMbmFx, kVX_SpriteLayout, kMbmBinds, 1);
KS_KIND(MotionBlurMaskGaussianX, kMbmxFx, kVX_SpriteLayout, kMbmBinds, 1);
KS_KIND(MotionBlurMaskGaussianY, kMbmyFx, kVX_SpriteLayout, kMbmBinds, 1);
KS_KIND(ScreenCompTex_Alp, kCompAlpFx, kVX_SpriteLayout, kBindA, 1);
KS_KIND(ScreenCompTex_AlpAlp, kCompAlpAlpFx, kVX_SpriteLayout, kBindB, 1);
KS_KIND(ScreenCompTex_AlpAlpAlp, kCompAlpAlpAlpFx, kVX_SpriteLayout, kBindC, 1);
KS_KIND(ScreenCompTex_Add, kCompAddFx, kVX_SpriteLayout, kBindA, 1);
KS_KIND(ScreenCompTex_AddAdd, kCompAddAddFx, kVX_SpriteLayout, kBindB, 1);
KS_KIND(ScreenCompTex_AddAddAdd, kCompAddAddAddFx, kVX_SpriteLayout, kBindC, 1);
KS_KIND(ScreenCompTex_Mul, kCompMulFx, kVX_SpriteLayout, kBindA, 1);
KS_KIND(ScreenCompTex_MulMul, kCompMulMulFx, kVX_SpriteLayout, kBindB, 1);
KS_KIND(ScreenCompTex_MulMulMul, kCompMulMulMulFx, kVX_SpriteLayout, kBindC, 1);
KS_KIND(ScreenCompTex_AddAlp, kCompAddAlpFx, kVX_SpriteLayout, kBindB, 1);
KS_KIND(ScreenCompTex_AddAlpAlp, kCompAddAlpAlpFx, kVX_SpriteLayout, kBindC, 1);
KS_KIND(ScreenCompTex_AddMul, kCompAddMulFx, kVX_SpriteLayout, kBindB, 1);
KS_KIND(ScreenCompTex_AddMulMul, kCompAddMulMulFx, kVX_SpriteLayout, kBindC, 1);
KS_KIND(ScreenCompTex_Mask, kCompMaskFx, kVX_SpriteLayout, kBindM, 1);
KS_KIND(ScreenCompTex_MaskMul, kCompMaskMulFx, kVX_SpriteLayout, kBindM, 1);
KS_KIND(ScreenCompTex_Quorrith, kCompWipeFx, kVX_SpriteLayout, kBindWipe, 1);
// The pickup and the two Gaussian passes pass 0 for screen: they draw to a target whose size comes
// through EXPOSITION, which the caller sets.
KS_KIND(LightBloomPickupLuminance, kPickupFx, kVX_SpriteLayout, kPickupBinds, 0);
KS_KIND(LightBloomGaussianX, kBloomXFx, kVX_SpriteLayout, kBloomBinds, 0);
KS_KIND(LightBloomGaussianY, kBloomYFx, kVX_SpriteLayout, kBloomBinds, 0);
KS_KIND(ScreenTexBiLinear, kBiLinearFx, kVX_SpriteLayout, kBiLinearBinds, 1);
KS_KIND(GradationMask, kGradMaskFx, kVX_SpriteLayout, kBindG, 1);
KS_KIND(GradationMaskBiLinear, kGradMaskLinearFx, kVX_SpriteLayout, kBindG, 1);
KS_KIND(GradationFlash, kGradFlashFx, kVX_SpriteLayout, kBindG, 1);
KS_KIND(GradationFlashBiLinear, kGradFlashLinearFx, kVX_SpriteLayout, kBindG, 1);
KS_KIND(LightBloomDraw_Tex2, kBloomDrawFx, kVX_SpriteLayout, kBloomDrawBinds, 1);
KS_KIND(WorldModelLinearVertexColor, kLinearModelFx, kVX_ModelLayout, kLinearModelBinds, 0);
KS_KIND(WorldBillBoardModelLinearVertexColor, kLinearBillboardFx, kVX_ModelLayout, kLinearBillboardBinds, 1);
KS_KIND(ScreenWrapTex, kWrapFx, kVX_SpriteLayout, kWrapBinds, 1);
// Shares its list with the mask kinds, but EXTEXTURE0 has to hold a copy of the screen here, not a
// mask.
KS_KIND(FullScreenCompTex, kFullScreenCompFx, kVX_SpriteLayout, kBindM, 1);

#undef KS_KIND
#undef KS_FX
#undef KS_COUNT
#undef KS_MODEL_FS
#undef KS_MASK
#undef KS_GAUSS
#undef KS_SPRITE_FS
#undef KS_SKIN
#undef KS_MODEL_IN
#undef KS_SPRITE4_IN

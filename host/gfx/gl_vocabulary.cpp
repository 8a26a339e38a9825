/*
 * Translates the device's formats, blend settings, comparisons, primitive kinds and colours into
 * GL's terms. The functions are independent, hold no changing state and make no GL calls. Values
 * they do not list get a usable fallback rather than an error, so a new device value needs its own
 * case to be told apart.
 */
#include "host/gfx/gl_vocabulary.h"

namespace host::gfx {

// The swizzle lists the sources for red, green, blue and alpha in that order. For kFmtA8L8,
// luminance is stored in red and alpha in green, so a texel (200, 50) reads as (200, 200, 200,
// 50).
GlFormat GlFormatOf(Format f) {
  switch (f) {
    case kFmtX8R8G8B8:
      // Alpha reads as one whatever the unused byte holds.
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, 0};
    case kFmtA8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, 0};
    case kFmtL8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, 0};
    case kFmtA8L8:
      return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}, 0};
    case kFmtDXT1:
      // Compressed uploads in GL take no pixel format or type, so both stay 0.
      return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, 1};
    // Both formats share one block layout; they differ only in whether colour is premultiplied by
    // alpha, which GL's format does not record.
    case kFmtDXT2:
    case kFmtDXT3:
      return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, 1};
    case kFmtDXT4:
    case kFmtDXT5:
      return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, 1};
    default:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, 0};
  }
}

GLenum GlBlend(uint32_t b) {
  switch (b) {
    case kBlendZero:
      return GL_ZERO;
    case kBlendSrcColor:
      return GL_SRC_COLOR;
    case kBlendInvSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha:
      return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha:
      return GL_DST_ALPHA;
    case kBlendInvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor:
      return GL_DST_COLOR;
    case kBlendInvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSat:
      return GL_SRC_ALPHA_SATURATE;
    case kBlendBlendFactor:
      // This factor reads the colour set with glBlendColor.
      return GL_CONSTANT_COLOR;
    case kBlendInvBlendFactor:
      return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
      return GL_ONE;
  }
}

GLenum GlBlendOp(uint32_t op) {
  switch (op) {
    case kBlendOpSubtract:
      return GL_FUNC_SUBTRACT;
    case kBlendOpRevSubtract:
      return GL_FUNC_REVERSE_SUBTRACT;
    case kBlendOpMin:
      return GL_MIN;
    case kBlendOpMax:
      return GL_MAX;
    default:
      return GL_FUNC_ADD;
  }
}

GLenum GlCompare(uint32_t c) {
  static const GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  // The value indexes the table directly, so 4 gives GL_LEQUAL. Both 0 and anything above 8 let
  // every comparison pass.
  return c < 9 ? table[c] : GL_ALWAYS;
}

GLenum GlPrimitive(Primitive p) {
  switch (p) {
    case Primitive::PointList:
      return GL_POINTS;
    case Primitive::LineList:
      return GL_LINES;
    case Primitive::LineStrip:
      return GL_LINE_STRIP;
    case Primitive::TriangleList:
      return GL_TRIANGLES;
    case Primitive::TriangleStrip:
      return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan:
      return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

// The output needs room for four floats. 0x80FF0000 gives red 1, green 0, blue 0 and alpha
// 128/255, about 0.502.
void ColorFloats(uint32_t argb, float* rgba) {
  rgba[0] = float((argb >> 16) & 0xFF) / 255.0f;
  rgba[1] = float((argb >> 8) & 0xFF) / 255.0f;
  rgba[2] = float(argb & 0xFF) / 255.0f;
  rgba[3] = float(argb >> 24) / 255.0f;
}

}  // namespace host::gfx

// How the device's vocabulary is said to GL: texture formats (with the swizzle that
// makes GL's channels read as ours), blend factors and operations, comparisons,
// primitive kinds and ARGB colours. Internal to host/gfx.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>

#include "host/gfx/gfx_types.h"

namespace host::gfx {

struct GlFormat {
  GLenum internal, format, type;
  GLint swizzle[4];
  int compressed;
};

GlFormat GlFormatOf(Format f);
GLenum GlBlend(uint32_t blend);
GLenum GlBlendOp(uint32_t op);
GLenum GlCompare(uint32_t cmp);
GLenum GlPrimitive(Primitive p);
// An ARGB word as red, green, blue and alpha from 0 to 1.
void ColorFloats(uint32_t argb, float* rgba);

}  // namespace host::gfx

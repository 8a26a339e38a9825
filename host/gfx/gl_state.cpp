/*
 * Merges compatible draws into multi-draw calls and keeps a copy of GL's state, so that repeating
 * a setting costs no GL call. A setter returns if the request matches its copy; otherwise it
 * flushes the batch, calls GL and records the value. The flush has to come before the GL call, or
 * waiting draws would run under the new state. Draws wait until a state change, an incompatible
 * draw, a full batch or a direct Flush, so flush before presenting or reading pixels. State set in
 * GL behind this copy's back makes it stale until Forget is called.
 */
#include "host/gfx/gl_state.h"

#include <cmath>

#include "host/gfx/gl_vocabulary.h"

namespace host::gfx {
namespace {

// Marks a shadowed binding or enum as not known. Zero would not do for bindings, since 0 is itself
// a real request, such as the default framebuffer or no program.
constexpr GLuint kUnknown = ~0u;

GLenum CapOf(GlCap cap) {
  switch (cap) {
    case GlCap::Blend:
      return GL_BLEND;
    case GlCap::DepthTest:
      return GL_DEPTH_TEST;
    case GlCap::CullFace:
      return GL_CULL_FACE;
    case GlCap::Multisample:
      return GL_MULTISAMPLE;
    default:
      return GL_SCISSOR_TEST;
  }
}

}  // namespace

GlDrawBatch::GlDrawBatch() : counts_(kCapacity), offsets_(kCapacity), bases_(kCapacity) {}

// The flush must precede the assignments below, because Flush draws with the stored mode_ and
// indexed_. vertexArray is only compared, never bound here or in Flush, so the caller must have it
// bound. Three triangle lists from one array become one GL call with n = 3; a 4097th compatible
// draw sends the first 4096 and starts again at slot 0.
void GlDrawBatch::Add(GLenum mode, GLuint vertexArray, bool indexed, GLsizei count, uintptr_t offset, GLint base) {
  if (count_ && (mode != mode_ || vertexArray != vertexArray_ || indexed != indexed_ || count_ == kCapacity)) Flush();
  mode_ = mode;
  vertexArray_ = vertexArray;
  indexed_ = indexed;
  counts_[count_] = count;
  // With an index buffer bound, GL takes a byte offset in its pointer argument, hence the cast.
  offsets_[count_] = reinterpret_cast<const void*>(offset);
  bases_[count_] = base;
  ++count_;
}

void GlDrawBatch::Flush() {
  if (!count_) return;
  const GLsizei n = GLsizei(count_);
  // Only the count is reset; the arrays keep their size and contents, which the calls below still
  // read through n.
  count_ = 0;
  ++calls_;
  if (indexed_) {
    if (n == 1)
      glDrawElementsBaseVertex(mode_, counts_[0], GL_UNSIGNED_SHORT, offsets_[0], bases_[0]);
    else
      glMultiDrawElementsBaseVertex(mode_, counts_.data(), GL_UNSIGNED_SHORT, offsets_.data(), n, bases_.data());
  } else {
    // For plain draws the base is the first vertex, and the stored offset goes unused.
    if (n == 1)
      glDrawArrays(mode_, bases_[0], counts_[0]);
    else
      glMultiDrawArrays(mode_, bases_.data(), counts_.data(), n);
  }
}

// Pending draws go out first, while the state they rely on is still known. The members start at
// zero, which is not GL's own starting state throughout (GL begins with depth writes on), so call
// this on a new context before relying on the setters.
void GlState::Forget() {
  Changing();
  drawFbo_ = readFbo_ = kUnknown;
  // A negative width or height is not valid in GL, so no valid rectangle matches this mark.
  for (GLint& v : viewport_) v = -1;
  for (GLint& v : scissor_) v = -1;
  // NaN compares unequal to every number, so the next DepthRange call cannot match.
  depthRange_[0] = depthRange_[1] = NAN;
  for (int8_t& c : caps_) c = -1;
  blendSrc_ = blendDst_ = blendEquation_ = depthFunc_ = cullFace_ = kUnknown;
  blendColor_ = colorMask_ = clearColor_ = kUnknown;
  depthMask_ = -1;
  stencilMask_ = kUnknown;
  clearDepth_ = NAN;
  clearStencil_ = -1;
  program_ = vertexArray_ = kUnknown;
  activeUnit_ = kUnknown;
  for (GLuint& t : textures_) t = kUnknown;
  for (GLuint& s : samplers_) s = kUnknown;
}

void GlState::DrawFramebuffer(GLuint fbo) {
  if (fbo == drawFbo_) return;
  Changing();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  drawFbo_ = fbo;
}

void GlState::ReadFramebuffer(GLuint fbo) {
  if (fbo == readFbo_) return;
  Changing();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  readFbo_ = fbo;
}

void GlState::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (viewport_[0] == x && viewport_[1] == y && viewport_[2] == width && viewport_[3] == height) return;
  Changing();
  glViewport(x, y, width, height);
  viewport_[0] = x;
  viewport_[1] = y;
  viewport_[2] = width;
  viewport_[3] = height;
}

void GlState::DepthRange(float nearZ, float farZ) {
  if (depthRange_[0] == nearZ && depthRange_[1] == farZ) return;
  Changing();
  glDepthRange(nearZ, farZ);
  depthRange_[0] = nearZ;
  depthRange_[1] = farZ;
}

void GlState::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (scissor_[0] == x && scissor_[1] == y && scissor_[2] == width && scissor_[3] == height) return;
  Changing();
  glScissor(x, y, width, height);
  scissor_[0] = x;
  scissor_[1] = y;
  scissor_[2] = width;
  scissor_[3] = height;
}

void GlState::Enable(GlCap cap, bool on) {
  // The tracked value is -1 for unknown, 0 for off and 1 for on. The capability is the array
  // index, so it must be below GlCap::Count.
  int8_t& known = caps_[size_t(cap)];
  if (known == int8_t(on)) return;
  Changing();
  if (on)
    glEnable(CapOf(cap));
  else
    glDisable(CapOf(cap));
  known = int8_t(on);
}

void GlState::BlendFunc(GLenum src, GLenum dst) {
  if (src == blendSrc_ && dst == blendDst_) return;
  Changing();
  glBlendFunc(src, dst);
  blendSrc_ = src;
  blendDst_ = dst;
}

void GlState::BlendEquation(GLenum mode) {
  if (mode == blendEquation_) return;
  Changing();
  glBlendEquation(mode);
  blendEquation_ = mode;
}

void GlState::BlendColor(uint32_t argb) {
  if (argb == blendColor_) return;
  Changing();
  float c[4];
  ColorFloats(argb, c);
  glBlendColor(c[0], c[1], c[2], c[3]);
  blendColor_ = argb;
}

void GlState::DepthFunc(GLenum func) {
  if (func == depthFunc_) return;
  Changing();
  glDepthFunc(func);
  depthFunc_ = func;
}

void GlState::DepthMask(bool on) {
  if (depthMask_ == int8_t(on)) return;
  Changing();
  glDepthMask(on ? GL_TRUE : GL_FALSE);
  depthMask_ = int8_t(on);
}

void GlState::ColorMask(uint32_t rgba) {
  if (rgba == colorMask_) return;
  Changing();
  // A mask of 7 writes red, green and blue and leaves alpha alone. Bits above the fourth do not
  // reach GL.
  glColorMask(rgba & 1 ? GL_TRUE : GL_FALSE, rgba & 2 ? GL_TRUE : GL_FALSE, rgba & 4 ? GL_TRUE : GL_FALSE,
              rgba & 8 ? GL_TRUE : GL_FALSE);
  colorMask_ = rgba;
}

void GlState::CullFace(GLenum face) {
  if (face == cullFace_) return;
  Changing();
  glCullFace(face);
  cullFace_ = face;
}

void GlState::StencilMask(GLuint mask) {
  if (mask == stencilMask_) return;
  Changing();
  glStencilMask(mask);
  stencilMask_ = mask;
}

void GlState::ClearColor(uint32_t argb) {
  if (argb == clearColor_) return;
  Changing();
  float c[4];
  ColorFloats(argb, c);
  glClearColor(c[0], c[1], c[2], c[3]);
  clearColor_ = argb;
}

void GlState::ClearDepth(float z) {
  if (z == clearDepth_) return;
  Changing();
  glClearDepth(z);
  clearDepth_ = z;
}

void GlState::ClearStencil(GLint s) {
  if (s == clearStencil_) return;
  Changing();
  glClearStencil(s);
  clearStencil_ = s;
}

void GlState::Program(GLuint program) {
  if (program == program_) return;
  Changing();
  glUseProgram(program);
  program_ = program;
}

void GlState::VertexArray(GLuint vertexArray) {
  if (vertexArray == vertexArray_) return;
  Changing();
  glBindVertexArray(vertexArray);
  vertexArray_ = vertexArray;
}

// Needs no flush: the active unit decides which binding later texture calls edit, not what a
// pending draw samples.
void GlState::ActiveUnit(uint32_t unit) {
  if (unit == activeUnit_) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  activeUnit_ = unit;
}

void GlState::Texture(uint32_t unit, GLuint texture) {
  if (unit >= kUnits) return;
  // Texture edits (uploads, parameters) act on the active unit's binding: the unit is made
  // active even when it already holds the texture, or an upload lands in another texture.
  ActiveUnit(unit);
  if (textures_[unit] == texture) return;
  Changing();
  glBindTexture(GL_TEXTURE_2D, texture);
  textures_[unit] = texture;
}

void GlState::Sampler(uint32_t unit, GLuint sampler) {
  // glBindSampler names its unit directly, so the active unit is left as it was.
  if (unit >= kUnits || samplers_[unit] == sampler) return;
  Changing();
  glBindSampler(unit, sampler);
  samplers_[unit] = sampler;
}

// Call this before the GL deletion, so that pending draws are sent while their objects still
// exist. GL may hand a deleted name out again; without the reset, a new object under that name
// would look already bound and its bind would be skipped. Zero means no object of that kind.
void GlState::Deleted(GLuint program, GLuint vertexArray, GLuint texture) {
  Changing();
  if (program && program == program_) program_ = kUnknown;
  if (vertexArray && vertexArray == vertexArray_) vertexArray_ = kUnknown;
  if (texture)
    for (GLuint& t : textures_)
      if (t == texture) t = kUnknown;
}

}  // namespace host::gfx

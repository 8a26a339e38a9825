// The GL back end's memory of what it has told GL: a shadow of the pipeline state that
// sends only changes, and the batch of draws not yet sent. Every change of state first
// sends the batch, so GL sees the draws in order, each under the state it was made with.
// Internal to host/gfx; one pair per GL context, used on its thread only.
#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace host::gfx {

// Consecutive draws of one primitive kind from one vertex array (so one vertex and one
// index buffer) that GL may take as a single multi-draw call.
class GlDrawBatch {
 public:
  GlDrawBatch();
  // Adds a draw: an indexed one reads `count` 16-bit indices from byte `offset` of the
  // vertex array's index buffer with vertex `base` first; a plain one reads `count`
  // vertices from vertex `base`. Sends the pending draws first when they cannot join.
  void Add(GLenum mode, GLuint vertexArray, bool indexed, GLsizei count, uintptr_t offset, GLint base);
  // Sends the pending draws (one GL call for however many there are).
  void Flush();
  bool Pending() const { return count_ != 0; }
  // GL draw calls made so far (a merged run counts once).
  uint64_t Calls() const { return calls_; }
  void CountCall() { ++calls_; }

 private:
  static constexpr size_t kCapacity = 4096;
  GLenum mode_ = 0;
  GLuint vertexArray_ = 0;
  bool indexed_ = false;
  size_t count_ = 0;
  uint64_t calls_ = 0;
  std::vector<GLsizei> counts_;
  std::vector<const void*> offsets_;
  std::vector<GLint> bases_;
};

// Capabilities the back end switches.
enum class GlCap : uint8_t { Blend, DepthTest, CullFace, Multisample, Scissor, Count };

class GlState {
 public:
  explicit GlState(GlDrawBatch& batch) : batch_(batch) {}
  // Forgets every value, so the next request of each is sent.
  void Forget();

  void DrawFramebuffer(GLuint fbo);
  void ReadFramebuffer(GLuint fbo);
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
  void DepthRange(float nearZ, float farZ);
  void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
  void Enable(GlCap cap, bool on);
  void BlendFunc(GLenum src, GLenum dst);
  void BlendEquation(GLenum mode);
  void BlendColor(uint32_t argb);
  void DepthFunc(GLenum func);
  void DepthMask(bool on);
  void ColorMask(uint32_t rgba);  // bit 0 red .. bit 3 alpha
  void CullFace(GLenum face);
  void StencilMask(GLuint mask);
  void ClearColor(uint32_t argb);
  void ClearDepth(float z);
  void ClearStencil(GLint s);
  void Program(GLuint program);
  void VertexArray(GLuint vertexArray);
  // Binds the texture on the unit and leaves that unit active, ready for edits.
  void Texture(uint32_t unit, GLuint texture);
  void Sampler(uint32_t unit, GLuint sampler);
  GLuint CurrentVertexArray() const { return vertexArray_; }

  // Objects being deleted: their bindings are forgotten, as GL drops them.
  void Deleted(GLuint program, GLuint vertexArray, GLuint texture);

 private:
  static constexpr uint32_t kUnits = 16;
  // Sends the pending draws before GL's state moves on.
  void Changing() { batch_.Flush(); }
  void ActiveUnit(uint32_t unit);

  GlDrawBatch& batch_;
  GLuint drawFbo_ = 0, readFbo_ = 0;
  GLint viewport_[4] = {}, scissor_[4] = {};
  float depthRange_[2] = {};
  int8_t caps_[size_t(GlCap::Count)] = {};
  GLenum blendSrc_ = 0, blendDst_ = 0, blendEquation_ = 0, depthFunc_ = 0, cullFace_ = 0;
  uint32_t blendColor_ = 0, colorMask_ = 0, clearColor_ = 0;
  int8_t depthMask_ = 0;
  GLuint stencilMask_ = 0;
  float clearDepth_ = 0;
  GLint clearStencil_ = 0;
  GLuint program_ = 0, vertexArray_ = 0;
  uint32_t activeUnit_ = 0;
  GLuint textures_[kUnits] = {}, samplers_[kUnits] = {};
};

}  // namespace host::gfx

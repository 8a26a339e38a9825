// The device's connection to the pixels: the GL back end draws on OpenGL 3.3 core, the
// null back end keeps only the bookkeeping. The GL back end keeps a shadow of the state it
// has set and sends only changes; consecutive draws that share every state, program,
// uniform, texture and buffer reach GL as one multi-draw call. Internal to host/gfx.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/gfx/effect.h"
#include "host/gfx/gfx_types.h"
#include "host/gfx/resources.h"

namespace host::gfx {

struct TargetRef {
  SurfaceStore store;
  uint32_t width = 0, height = 0;
  uint32_t samples = 0;
  Format format = kFmtUnknown;
  const uint8_t* memory = nullptr;  // memory-backed surfaces
};

// Render states the back end turns into GL state and into the epilogue's uniforms.
struct DrawState {
  const uint32_t* rs;  // kRenderStateCount values
  Viewport viewport;
};

struct DrawCall {
  Primitive primitive;
  uint32_t count;  // vertices or indices
  const VertexDeclaration* decl;
  uint32_t vertexBuffer;  // device name, 0 with userVertices
  uint32_t vertexOffset;  // bytes
  uint32_t stride;
  const void* userVertices;
  uint32_t userVertexBytes;
  uint32_t indexBuffer;  // device name, 0 when not indexed
  uint32_t indexOffset;  // bytes
  const uint16_t* userIndices;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual int Open(void* window, uint32_t width, uint32_t height) = 0;
  virtual int ResizeBackBuffer(uint32_t width, uint32_t height) = 0;
  virtual int Present(uint32_t interval) = 0;
  virtual int HasCompressedTextures() = 0;
  // Whether the pixels are drawn by the processor (a software rasterizer).
  virtual int IsSoftware() = 0;

  // Storage of textures and buffers is made on first use, so what is never drawn with
  // costs nothing.
  virtual uint32_t CreateTexture(Format format, uint32_t width, uint32_t height, uint32_t levels) = 0;
  // Writes a rectangle of a level (in pixels; whole 4x4 blocks for compressed formats)
  // from rows `pitch` bytes apart.
  virtual void UploadTexture(uint32_t name, Format format, uint32_t level, const Rect& rect, const uint8_t* data,
                             uint32_t pitch) = 0;
  // Reads a whole level as rows of its own pitch; 0 when it cannot.
  virtual int ReadTexture(uint32_t name, Format format, uint32_t level, uint8_t* out) = 0;
  virtual void DestroyTexture(uint32_t name) = 0;
  virtual uint32_t CreateRenderbuffer(Format format, uint32_t width, uint32_t height, uint32_t samples) = 0;
  virtual void DestroyRenderbuffer(uint32_t name) = 0;
  virtual uint32_t CreateBuffer(uint32_t size, int index) = 0;
  // Memory to write the range with until UnmapBuffer; null when it cannot be had.
  virtual uint8_t* MapBuffer(uint32_t name, uint32_t offset, uint32_t size, BufferWrite mode) = 0;
  virtual void UnmapBuffer(uint32_t name) = 0;
  virtual void DestroyBuffer(uint32_t name) = 0;

  virtual void SetTargets(const TargetRef& color, const TargetRef& depth) = 0;
  virtual void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil, const DrawState& state) = 0;
  virtual void Draw(const DrawCall& call, const DrawState& state) = 0;
  // Draw calls sent to the pixels so far (merged draws count once).
  virtual uint64_t DrawCallsSent() const = 0;
  // Copies of pixels between surfaces made so far (blits, multisample resolves, presents).
  virtual uint64_t CopiesMade() const = 0;
  virtual int Blit(const TargetRef& src, const Rect& srcRect, const TargetRef& dst, const Rect& dstRect, int linear) = 0;
  // Reads the rectangle as rows of the surface's format, top row first.
  virtual int Read(const TargetRef& src, const Rect& rect, uint8_t* out, uint32_t pitch) = 0;

  // Equal sources give the same program (counted): each is compiled once. A program's
  // uniforms are shared by its users; the user slot tells the last one that set them.
  virtual uint32_t CompileProgram(const std::string& vertex, const std::string& fragment, std::string* log) = 0;
  virtual void DestroyProgram(uint32_t program) = 0;
  virtual const void** ProgramUser(uint32_t program) = 0;
  virtual int UniformLocation(uint32_t program, const char* name) = 0;
  virtual void UseProgram(uint32_t program) = 0;
  virtual void SetUniform(int location, ParamType type, uint32_t count, const float* v) = 0;
  virtual void SetSamplerUnit(int location, int unit) = 0;
  virtual void BindTexture(int unit, uint32_t name, uint8_t sampler) = 0;
  // Named groups that debugging tools show around the calls between them.
  virtual void PushGroup(const char* name) = 0;
  virtual void PopGroup() = 0;
  // Counts whether the draws between Begin and End let any pixel through (a fragment its
  // shader discards does not count); while the condition is on, a draw is carried out only
  // when the last count found one. A back end that cannot count draws everything.
  virtual void BeginPixelCount() = 0;
  virtual void EndPixelCount() = 0;
  virtual void SetDrawCondition(int on) = 0;
  // The pixels of the target (top row first) that the draws from now on can touch; null:
  // any. A multisampled target's next resolve then redoes only what was drawn.
  virtual void SetDrawArea(const Rect* area) = 0;
};

std::unique_ptr<Backend> MakeGlBackend();
std::unique_ptr<Backend> MakeNullBackend();

}  // namespace host::gfx

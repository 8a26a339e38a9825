#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "host/gfx/backend.h"

namespace host::gfx {
namespace {

struct GlFormat {
  GLenum internal, format, type;
  GLint swizzle[4];
  int compressed;
};

GlFormat GlFormatOf(Format f) {
  switch (f) {
    case kFmtX8R8G8B8:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, 0};
    case kFmtA8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, 0};
    case kFmtL8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, 0};
    case kFmtA8L8:
      return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}, 0};
    case kFmtDXT1:
      return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, 1};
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

void ColorFloats(uint32_t argb, float* rgba) {
  rgba[0] = float((argb >> 16) & 0xFF) / 255.0f;
  rgba[1] = float((argb >> 8) & 0xFF) / 255.0f;
  rgba[2] = float(argb & 0xFF) / 255.0f;
  rgba[3] = float(argb >> 24) / 255.0f;
}

struct FixedLocations {
  GLint alphaTest = -1, fogColor = -1, fogEnable = -1;
};

class GlBackend final : public Backend {
 public:
  ~GlBackend() override {
    if (!context_) return;
    Current();
    GLuint fbos[] = {drawFbo_, readFbo_, blitFbo_, resolveFbo_};
    glDeleteFramebuffers(4, fbos);
    GLuint rbs[] = {backColor_, resolveColor_};
    glDeleteRenderbuffers(2, rbs);
    GLuint buffers[] = {userVertices_, userIndices_};
    glDeleteBuffers(2, buffers);
    glDeleteSamplers(4, samplers_);
    glDeleteVertexArrays(1, &vao_);
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    if (ownWindow_) SDL_DestroyWindow(window_);
  }

  int Open(void* window, uint32_t width, uint32_t height) override {
    window_ = static_cast<SDL_Window*>(window);
    if (!window_) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      window_ = SDL_CreateWindow("gfx", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (!window_) return 0;
      ownWindow_ = 1;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      std::fprintf(stderr, "GL context: %s\n", SDL_GetError());
      return 0;
    }
    Current();
    if (epoxy_gl_version() < 33) return 0;
    compressed_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    debugGroups_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenFramebuffers(1, &drawFbo_);
    glGenFramebuffers(1, &readFbo_);
    glGenFramebuffers(1, &blitFbo_);
    glGenFramebuffers(1, &resolveFbo_);
    glGenBuffers(1, &userVertices_);
    glGenBuffers(1, &userIndices_);
    glGenSamplers(4, samplers_);
    const GLenum filters[] = {GL_NEAREST, GL_NEAREST, GL_LINEAR, GL_LINEAR};
    const GLenum wraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPEAT};
    for (int i = 0; i < 4; ++i) {
      glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, GLint(filters[i]));
      glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, GLint(filters[i]));
      glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GLint(wraps[i]));
      glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GLint(wraps[i]));
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    return ResizeBackBuffer(width, height);
  }

  int ResizeBackBuffer(uint32_t width, uint32_t height) override {
    Current();
    if (!backColor_) glGenRenderbuffers(1, &backColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, backColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(width), GLsizei(height));
    backWidth_ = width;
    backHeight_ = height;
    return glGetError() == GL_NO_ERROR;
  }

  int Present(uint32_t interval) override {
    Current();
    if (int(interval) != interval_) {
      SDL_GL_SetSwapInterval(int(interval));
      interval_ = int(interval);
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backColor_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Our rows are top first; the window's are bottom first.
    glBlitFramebuffer(0, 0, GLint(backWidth_), GLint(backHeight_), 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(window_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    return 1;
  }

  int HasCompressedTextures() override { return compressed_; }

  uint32_t CreateTexture(Format format, uint32_t width, uint32_t height, uint32_t levels) override {
    Current();
    GlFormat f = GlFormatOf(format);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    std::vector<uint8_t> zeros;
    for (uint32_t l = 0; l < levels; ++l) {
      uint32_t w = std::max(1u, width >> l), h = std::max(1u, height >> l);
      if (f.compressed) {
        zeros.assign(size_t(RowPitch(format, w)) * RowCount(format, h), 0);
        glCompressedTexImage2D(GL_TEXTURE_2D, GLint(l), f.internal, GLsizei(w), GLsizei(h), 0, GLsizei(zeros.size()),
                               zeros.data());
      } else {
        glTexImage2D(GL_TEXTURE_2D, GLint(l), GLint(f.internal), GLsizei(w), GLsizei(h), 0, f.format, f.type, nullptr);
      }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
    if (glGetError() != GL_NO_ERROR) {
      glDeleteTextures(1, &name);
      return 0;
    }
    return name;
  }

  void UploadTexture(uint32_t name, Format format, uint32_t level, uint32_t width, uint32_t height,
                     const uint8_t* data) override {
    Current();
    GlFormat f = GlFormatOf(format);
    glBindTexture(GL_TEXTURE_2D, name);
    if (f.compressed)
      glCompressedTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(width), GLsizei(height), f.internal,
                                GLsizei(RowPitch(format, width) * RowCount(format, height)), data);
    else
      glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(width), GLsizei(height), f.format, f.type, data);
  }

  void DestroyTexture(uint32_t name) override {
    Current();
    glDeleteTextures(1, &name);
  }

  uint32_t CreateRenderbuffer(Format format, uint32_t width, uint32_t height, uint32_t samples) override {
    Current();
    GLenum internal = format == kFmtD24S8 ? GL_DEPTH24_STENCIL8 : format == kFmtD16 ? GL_DEPTH_COMPONENT16 : GL_RGBA8;
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(samples), internal, GLsizei(width), GLsizei(height));
    if (glGetError() != GL_NO_ERROR) {
      glDeleteRenderbuffers(1, &name);
      return 0;
    }
    return name;
  }

  void DestroyRenderbuffer(uint32_t name) override {
    Current();
    glDeleteRenderbuffers(1, &name);
  }

  uint32_t CreateBuffer(uint32_t size, int) override {
    Current();
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(size), nullptr, GL_DYNAMIC_DRAW);
    return name;
  }

  void UploadBuffer(uint32_t name, int, uint32_t offset, uint32_t size, const uint8_t* data, int discard,
                    uint32_t total) override {
    Current();
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    if (discard) glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(total), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(size), data);
  }

  void DestroyBuffer(uint32_t name) override {
    Current();
    glDeleteBuffers(1, &name);
  }

  void SetTargets(const TargetRef& color, const TargetRef& depth) override {
    Current();
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    Attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (depth.store.kind == SurfaceStore::Kind::Renderbuffer)
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth.format == kFmtD24S8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                GL_RENDERBUFFER, depth.store.name);
    hasStencil_ = depth.format == kFmtD24S8;
  }

  void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil, const DrawState& state) override {
    Current();
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    const Viewport& vp = state.viewport;
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
    GLbitfield mask = 0;
    if (flags & kClearTarget) {
      float c[4];
      ColorFloats(color, c);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glClearColor(c[0], c[1], c[2], c[3]);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kClearZBuffer) {
      glDepthMask(GL_TRUE);
      glClearDepth(z);
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & kClearStencil) && hasStencil_) {
      glStencilMask(0xFF);
      glClearStencil(GLint(stencil));
      mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
  }

  void Draw(const DrawCall& call, const DrawState& state) override {
    Current();
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    Apply(state);
    GLuint vbo = call.vertexBuffer;
    uintptr_t base = call.vertexOffset;
    if (call.userVertices) {
      glBindBuffer(GL_ARRAY_BUFFER, userVertices_);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(call.userVertexBytes), call.userVertices, GL_STREAM_DRAW);
      vbo = userVertices_;
      base = 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    uint32_t used = 0;
    for (const VertexElement& e : call.decl->Elements()) {
      int loc = AttribFor(e);
      if (loc < 0) continue;
      used |= 1u << loc;
      glEnableVertexAttribArray(GLuint(loc));
      const void* at = reinterpret_cast<const void*>(base + e.offset);
      if (e.type == kDeclColor)
        glVertexAttribPointer(GLuint(loc), GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(call.stride), at);
      else
        glVertexAttribPointer(GLuint(loc), GLint(e.type) + 1, GL_FLOAT, GL_FALSE, GLsizei(call.stride), at);
    }
    for (uint32_t loc = 0; loc < kAttribCount; ++loc)
      if (!(used & (1u << loc))) {
        glDisableVertexAttribArray(loc);
        glVertexAttrib4f(loc, loc == kAttribColor ? 1.0f : 0.0f, loc == kAttribColor ? 1.0f : 0.0f,
                         loc == kAttribColor ? 1.0f : 0.0f, 1.0f);
      }
    GLenum mode = GlPrimitive(call.primitive);
    if (call.userIndices) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, userIndices_);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(call.count * 2), call.userIndices, GL_STREAM_DRAW);
      glDrawElements(mode, GLsizei(call.count), GL_UNSIGNED_SHORT, nullptr);
    } else if (call.indexBuffer) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, call.indexBuffer);
      glDrawElements(mode, GLsizei(call.count), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(uintptr_t(call.indexOffset)));
    } else {
      glDrawArrays(mode, 0, GLsizei(call.count));
    }
  }

  int Blit(const TargetRef& src, const Rect& s, const TargetRef& dst, const Rect& d, int linear) override {
    Current();
    glDisable(GL_SCISSOR_TEST);
    TargetRef from = Resolve(src);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blitFbo_);
    Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, dst);
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                      linear ? GL_LINEAR : GL_NEAREST);
    int ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    return ok;
  }

  int Read(const TargetRef& src, const Rect& r, uint8_t* out, uint32_t pitch) override {
    Current();
    TargetRef from = Resolve(src);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, from);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    GlFormat f = GlFormatOf(src.format == kFmtX8R8G8B8 ? kFmtA8R8G8B8 : src.format);
    uint32_t unit = FormatUnitBytes(src.format);
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / unit));
    glReadPixels(r.left, r.top, r.right - r.left, r.bottom - r.top, f.format, f.type, out);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    int ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    return ok;
  }

  uint32_t CompileProgram(const std::string& vertex, const std::string& fragment, std::string* log) override {
    Current();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, log) : 0;
    if (!vs || !fs) {
      glDeleteShader(vs);
      return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char text[2048] = {};
      glGetProgramInfoLog(program, sizeof(text) - 1, nullptr, text);
      if (log) *log = text;
      glDeleteProgram(program);
      return 0;
    }
    FixedLocations& fixed = fixed_[program];
    fixed.alphaTest = glGetUniformLocation(program, "ks_alphaTest");
    fixed.fogColor = glGetUniformLocation(program, "ks_fogColor");
    fixed.fogEnable = glGetUniformLocation(program, "ks_fogEnable");
    return program;
  }

  void DestroyProgram(uint32_t program) override {
    Current();
    fixed_.erase(program);
    if (program_ == program) program_ = 0;
    glDeleteProgram(program);
  }

  int UniformLocation(uint32_t program, const char* name) override {
    Current();
    return glGetUniformLocation(program, name);
  }

  void UseProgram(uint32_t program) override {
    Current();
    if (program_ != program) glUseProgram(program);
    program_ = program;
  }

  void SetUniform(int location, ParamType type, uint32_t count, const float* v) override {
    switch (type) {
      case ParamType::Matrix:
      case ParamType::MatrixArray:
        glUniformMatrix4fv(location, GLsizei(count), GL_FALSE, v);
        break;
      case ParamType::Float:
        glUniform1fv(location, GLsizei(count), v);
        break;
      case ParamType::Float2:
        glUniform2fv(location, GLsizei(count), v);
        break;
      case ParamType::Float3:
        glUniform3fv(location, GLsizei(count), v);
        break;
      case ParamType::Float4:
        glUniform4fv(location, GLsizei(count), v);
        break;
      case ParamType::Texture:
        break;
    }
  }

  void SetSamplerUnit(int location, int unit) override {
    if (location >= 0) glUniform1i(location, unit);
  }

  void BindTexture(int unit, uint32_t name, uint8_t sampler) override {
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    glBindTexture(GL_TEXTURE_2D, name);
    glBindSampler(GLuint(unit), samplers_[sampler & 3]);
  }

  void PushGroup(const char* name) override {
    if (debugGroups_) glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 0, -1, name);
  }

  void PopGroup() override {
    if (debugGroups_) glPopDebugGroup();
  }

 private:
  void Current() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
  }

  void Attach(GLenum target, GLenum attachment, const TargetRef& ref) {
    switch (ref.store.kind) {
      case SurfaceStore::Kind::TextureLevel:
        glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, ref.store.name, GLint(ref.store.level));
        break;
      case SurfaceStore::Kind::Renderbuffer:
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, ref.store.name);
        break;
      case SurfaceStore::Kind::BackBuffer:
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, backColor_);
        break;
      case SurfaceStore::Kind::Memory:
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, 0);
        break;
    }
  }

  // A multisampled surface is first resolved into a plain one of the same size.
  TargetRef Resolve(const TargetRef& src) {
    if (src.samples == 0) return src;
    if (!resolveColor_ || resolveWidth_ != src.width || resolveHeight_ != src.height) {
      if (!resolveColor_) glGenRenderbuffers(1, &resolveColor_);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(src.width), GLsizei(src.height));
      resolveWidth_ = src.width;
      resolveHeight_ = src.height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, src);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    glBlitFramebuffer(0, 0, GLint(src.width), GLint(src.height), 0, 0, GLint(src.width), GLint(src.height),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    TargetRef plain = src;
    plain.store = {SurfaceStore::Kind::Renderbuffer, resolveColor_, 0};
    plain.samples = 0;
    return plain;
  }

  void Apply(const DrawState& state) {
    const uint32_t* rs = state.rs;
    const Viewport& vp = state.viewport;
    glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
    glDepthRange(vp.minZ, vp.maxZ);
    if (rs[kRsAlphaBlendEnable])
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    glBlendFunc(GlBlend(rs[kRsSrcBlend]), GlBlend(rs[kRsDestBlend]));
    glBlendEquation(GlBlendOp(rs[kRsBlendOp]));
    float factor[4];
    ColorFloats(rs[kRsBlendFactor], factor);
    glBlendColor(factor[0], factor[1], factor[2], factor[3]);
    if (rs[kRsZEnable])
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    glDepthFunc(GlCompare(rs[kRsZFunc]));
    glDepthMask(rs[kRsZWriteEnable] ? GL_TRUE : GL_FALSE);
    uint32_t cw = rs[kRsColorWriteEnable];
    glColorMask(cw & 1 ? GL_TRUE : GL_FALSE, cw & 2 ? GL_TRUE : GL_FALSE, cw & 4 ? GL_TRUE : GL_FALSE,
                cw & 8 ? GL_TRUE : GL_FALSE);
    // Rows are stored top first, so D3D's clockwise is GL's counter-clockwise.
    if (rs[kRsCullMode] == kCullCW || rs[kRsCullMode] == kCullCCW) {
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
      glCullFace(rs[kRsCullMode] == kCullCCW ? GL_BACK : GL_FRONT);
    } else {
      glDisable(GL_CULL_FACE);
    }
    if (rs[kRsMultisampleAntialias])
      glEnable(GL_MULTISAMPLE);
    else
      glDisable(GL_MULTISAMPLE);
    auto it = fixed_.find(program_);
    if (it == fixed_.end()) return;
    const FixedLocations& fixed = it->second;
    glUniform4f(fixed.alphaTest, rs[kRsAlphaTestEnable] ? 1.0f : 0.0f, float(rs[kRsAlphaRef] & 0xFF),
                float(rs[kRsAlphaFunc]), 0.0f);
    float fog[4];
    ColorFloats(rs[kRsFogColor], fog);
    glUniform4fv(fixed.fogColor, 1, fog);
    glUniform1f(fixed.fogEnable, rs[kRsFogEnable] ? 1.0f : 0.0f);
  }

  static GLuint Compile(GLenum stage, const std::string& text, std::string* log) {
    GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char buffer[2048] = {};
    glGetShaderInfoLog(shader, sizeof(buffer) - 1, nullptr, buffer);
    if (log) *log = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + buffer;
    glDeleteShader(shader);
    return 0;
  }

  SDL_Window* window_ = nullptr;
  int ownWindow_ = 0;
  SDL_GLContext context_ = nullptr;
  int compressed_ = 0;
  int debugGroups_ = 0;
  int interval_ = -1;
  GLuint vao_ = 0, drawFbo_ = 0, readFbo_ = 0, blitFbo_ = 0, resolveFbo_ = 0;
  GLuint backColor_ = 0, resolveColor_ = 0;
  uint32_t backWidth_ = 0, backHeight_ = 0, resolveWidth_ = 0, resolveHeight_ = 0;
  GLuint userVertices_ = 0, userIndices_ = 0;
  GLuint samplers_[4] = {};
  GLuint program_ = 0;
  int hasStencil_ = 0;
  std::unordered_map<GLuint, FixedLocations> fixed_;
};

}  // namespace

std::unique_ptr<Backend> MakeGlBackend() { return std::make_unique<GlBackend>(); }

}  // namespace host::gfx

/*
 * Draws for the Backend interface through a desktop GL 3.3 core context in an SDL window. Draws
 * gather in a batch that the state cache shares, so code that calls GL directly first flushes the
 * batch to keep the order of work. Storage for textures, buffers, depth surfaces and the back
 * buffer waits for first use. A copy onto the whole back buffer is held until Present sends it to
 * the window, and a write to its source or to the back buffer settles it first. Multisampled
 * surfaces are resolved into one shared plain surface, with records of which parts have gone
 * stale. Open must succeed before other calls that use GL.
 */
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/gfx/backend.h"
#include "host/gfx/gl_state.h"
#include "host/gfx/gl_vocabulary.h"
#include "host/gfx/stale_areas.h"

namespace host::gfx {
namespace {

// Texture unit that uploads and reads use, so the units draws sample keep their textures.
constexpr uint32_t kWorkUnit = 15;

// What is needed to make the levels later: `storage` stays false until EnsureTexture or
// MakeWholeTexture has given the GL name its images.
struct TextureInfo {
  Format format;
  uint32_t width, height, levels;
  bool storage;
};

// The size is kept because CreateBuffer only reserves a name; EnsureBuffer reads it when the
// storage is made.
struct BufferInfo {
  uint32_t size;
  bool storage;
};

// The GL library stays loaded until the process ends. SDL unloads it with the last GL
// window, and the driver's own allocations then outlive the code that holds them, which
// leak checkers report with no module to name.
void KeepGlLibraryLoaded() {
  // A static initialiser runs once per process, so further backends add no more loads, and no
  // unload is paired with this one.
  static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)loaded;
}

// The alpha test and fog values a program was last given (from the render states).
struct FixedUniforms {
  // GL ignores a uniform sent to location -1, so a program that lacks one of these inputs needs no
  // test of its own.
  GLint alphaTest = -1, fogColor = -1, fogEnable = -1;
  // ApplyFixed produces no negative value, so the first comparison differs and the values are sent
  // once to a new program.
  float alphaTestValue[4] = {-1, -1, -1, -1};
  uint32_t fogColorValue = 0;
  float fogEnableValue = -1;
  // Every 32-bit number is a possible fog colour, so no start value can mean "not sent yet" and a
  // flag says it.
  bool fogColorSent = false;
};

struct ProgramInfo {
  std::string key;  // both sources: equal sources share the program
  // Raised by CompileProgram for each request with the same sources and lowered by DestroyProgram;
  // the GL program goes when it reaches 0.
  uint32_t references = 0;
  // A slot for the caller's own pointer, handed out by ProgramUser. The back end neither reads it
  // nor frees what it points at.
  const void* user = nullptr;
  FixedUniforms fixed;
};

// One vertex setup per vertex layout, vertex buffer and stride; vertices are reached
// through the draw's base vertex. The index buffer bound in it is remembered.
struct VertexArrayInfo {
  uint32_t layout;
  GLuint vertexBuffer;
  uint32_t stride;
  GLuint name;
  // GL stores the index buffer binding in the vertex array itself, so it is tracked here per
  // entry. 0 means it has to be bound before an indexed draw.
  GLuint indexBuffer;
};

class GlBackend final : public Backend {
 public:
  // `batch_` is declared before `state_`, so it is already constructed when it is passed here.
  // Swapping the two members would break that.
  GlBackend() : state_(batch_) {}

  ~GlBackend() override {
    // The context is the last thing made before the GL objects, so without one there are none to
    // delete.
    if (!context_) return;
    Current();
    // Draws still held refer to the objects deleted below, so they are sent while those names are
    // valid.
    batch_.Flush();
    GLuint fbos[] = {drawFbo_, readFbo_, blitFbo_, resolveFbo_};
    glDeleteFramebuffers(4, fbos);
    // Of each pair only the texture is deleted here; the key is the renderbuffer name that callers
    // know it by.
    for (const auto& [name, texture] : colourTextures_) glDeleteTextures(1, &texture);
    GLuint rbs[] = {backColor_, resolveColor_};
    glDeleteRenderbuffers(2, rbs);
    GLuint buffers[] = {userVertices_, userIndices_};
    glDeleteBuffers(2, buffers);
    glDeleteSamplers(4, samplers_);
    for (const VertexArrayInfo& v : vertexArrays_) glDeleteVertexArrays(1, &v.name);
    glDeleteVertexArrays(1, &looseVertexArray_);
    if (pixelQuery_) glDeleteQueries(1, &pixelQuery_);
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    // A window passed to Open stays the caller's to destroy.
    if (ownWindow_) SDL_DestroyWindow(window_);
  }

  // Returns 0 on failure. With a null window it makes a hidden 16x16 one, enough to own a context
  // for rendering off screen; a window passed in must have been created for OpenGL, since the
  // attributes below are set only for our own.
  int Open(void* window, uint32_t width, uint32_t height) override {
    window_ = static_cast<SDL_Window*>(window);
    if (!window_) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
      // SDL reads these attributes when it creates the window and context, so they have to be set
      // first.
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      window_ = SDL_CreateWindow("gfx", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (!window_) return 0;
      ownWindow_ = 1;
    }
    KeepGlLibraryLoaded();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      std::fprintf(stderr, "GL context: %s\n", SDL_GetError());
      return 0;
    }
    Current();
    // Epoxy gives the version as major * 10 + minor, so 33 is GL 3.3; sampler objects are core
    // from there.
    if (epoxy_gl_version() < 33) return 0;
    compressed_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A software rasterizer is known by its renderer string. TakeCountedDraws uses the answer to
    // decide whether asking for a query result is cheap.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
      software_ = software_ || (renderer && std::strstr(renderer, name));
    // Debug groups are core from GL 4.3; without them or the extension, PushGroup and PopGroup do
    // nothing.
    debugGroups_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug");
    // A new context has its own state, so whatever the cache took as set before is dropped.
    state_.Forget();
    // A vertex layout met for the first time in a later frame costs a GL name, not an allocation.
    vertexArrays_.reserve(kVertexArraysReserved);
    glGenVertexArrays(1, &looseVertexArray_);
    glGenFramebuffers(1, &drawFbo_);
    glGenFramebuffers(1, &readFbo_);
    glGenFramebuffers(1, &blitFbo_);
    glGenFramebuffers(1, &resolveFbo_);
    glGenBuffers(1, &userVertices_);
    glGenBuffers(1, &userIndices_);
    glGenSamplers(4, samplers_);
    // The two tables are read side by side: sampler 0 is nearest and repeating, 1 nearest and
    // clamped, 2 linear and clamped, 3 linear and repeating. BindTexture picks by this index, so
    // the order is part of the interface.
    const GLenum filters[] = {GL_NEAREST, GL_NEAREST, GL_LINEAR, GL_LINEAR};
    const GLenum wraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPEAT};
    for (int i = 0; i < 4; ++i) {
      // A minifying filter without a mipmap mode samples the base level alone, and a bound sampler
      // object overrides the texture's own filter and wrap settings.
      glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, GLint(filters[i]));
      glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, GLint(filters[i]));
      glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GLint(wraps[i]));
      glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GLint(wraps[i]));
    }
    // What a shader input without vertex data reads: white for the colour, else (0, 0, 0, 1).
    for (GLuint loc = 0; loc < kAttribCount; ++loc) {
      const float v = loc == kAttribColor ? 1.0f : 0.0f;
      glVertexAttrib4f(loc, v, v, v, 1.0f);
    }
    // GL's default alignment of 4 would pad short rows: three 2-byte pixels make 6 bytes, yet GL
    // would step 8. With 1, rows are taken exactly as the pitch says.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    // Rows are stored top first, so D3D's clockwise is GL's counter-clockwise.
    glFrontFace(GL_CCW);
    // No back buffer exists yet, so this only records the size.
    return ResizeBackBuffer(width, height);
  }

  int ResizeBackBuffer(uint32_t width, uint32_t height) override {
    Current();
    batch_.Flush();
    // A waiting copy was meant for the old size and is dropped, not made.
    back_ = PendingBack();
    backWidth_ = width;
    backHeight_ = height;
    // Most frames reach the window by the pending copy and never touch the back buffer:
    // its storage (a whole frame of memory) is made when something first uses it.
    if (!backColor_) return 1;
    // The same name gets new storage, so framebuffers that hold it need no new attachment. The old
    // content is lost.
    glBindRenderbuffer(GL_RENDERBUFFER, backColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(width), GLsizei(height));
    return glGetError() == GL_NO_ERROR;
  }

  // Makes the back buffer on first request at the size last recorded, then returns the same name.
  // The content of new storage is undefined until something is written, and the context must
  // already be current.
  GLuint BackColor() {
    if (backColor_) return backColor_;
    glGenRenderbuffers(1, &backColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, backColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(backWidth_), GLsizei(backHeight_));
    return backColor_;
  }

  // Sends the back buffer, or the source of the copy waiting for it, to the window. A pending copy
  // remains pending afterwards, so a later read of the back buffer can still make it.
  int Present(uint32_t interval) override {
    Current();
    batch_.Flush();
    // `interval_` starts at -1, so a first interval of 0 or 1 is sent, and later frames skip the
    // call while it stays the same.
    if (int(interval) != interval_) {
      SDL_GL_SetSwapInterval(int(interval));
      interval_ = int(interval);
    }
    int w = 0, h = 0;
    // The drawable size is in pixels and can differ from the window size on a high-density
    // display.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Rect from = {0, 0, GLint(backWidth_), GLint(backHeight_)};
    if (back_.pending) {
      // The copy onto the back buffer goes straight into the window; the back buffer is
      // made only if it is read later.
      TargetRef source = Resolve(back_.source);
      state_.ReadFramebuffer(readFbo_);
      Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, source);
      from = back_.from;
      // From here on, a change to the source drops the copy instead of making it; see Written.
      back_.presented = true;
    } else {
      state_.ReadFramebuffer(readFbo_);
      glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, BackColor());
    }
    state_.DrawFramebuffer(0);
    // The scissor also clips blits, and a Clear may have left it on.
    state_.Enable(GlCap::Scissor, false);
    // Our rows are top first; the window's are bottom first.
    glBlitFramebuffer(from.left, from.top, from.right, from.bottom, 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                      back_.pending && back_.linear ? GL_LINEAR : GL_NEAREST);
    ++copies_;
    SDL_GL_SwapWindow(window_);
    return 1;
  }

  int HasCompressedTextures() override { return compressed_; }
  int IsSoftware() override { return software_; }

  // Sets up the name and its parameters only; the levels are made by the first upload, read, bind
  // or attachment. Returns 0 on a GL error.
  uint32_t CreateTexture(Format format, uint32_t width, uint32_t height, uint32_t levels) override {
    Current();
    GlFormat f = GlFormatOf(format);
    GLuint name = 0;
    glGenTextures(1, &name);
    state_.Texture(kWorkUnit, name);
    // GL expects a full mipmap chain by default and treats a shorter one as incomplete. A texture
    // with one level gets a maximum level of 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
    if (glGetError() != GL_NO_ERROR) {
      // The name is not in `textures_` yet; the steps of DestroyTexture simply find no record and
      // delete the GL name.
      DestroyTexture(name);
      return 0;
    }
    textures_[name] = {format, width, height, levels, false};
    return name;
  }

  // A first write that covers a one-level texture becomes its storage. Other writes first make
  // sure the levels exist, then replace a rectangle in one of them.
  void UploadTexture(uint32_t name, Format format, uint32_t level, const Rect& r, const uint8_t* data,
                     uint32_t pitch) override {
    Current();
    if (MakeWholeTexture(name, format, level, r, data, pitch)) return;
    if (!EnsureTexture(name)) return;
    GlFormat f = GlFormatOf(format);
    state_.Texture(kWorkUnit, name);
    const GLsizei w = r.right - r.left, h = r.bottom - r.top;
    if (f.compressed) {
      // The pitch of a compressed format spans a row of blocks, so the byte count is the pitch
      // times the number of such rows, not times the height in pixels.
      glCompressedTexSubImage2D(GL_TEXTURE_2D, GLint(level), r.left, r.top, w, h, f.internal,
                                GLsizei(size_t(pitch) * RowCount(format, uint32_t(h))), data);
    } else {
      const uint32_t unit = FormatUnitBytes(format);
      // GL takes the row length in pixels. For 10 pixels of 4 bytes and a pitch of 64, 64 differs
      // from 40 and the length is 16; a pitch of 40 needs no setting.
      if (pitch != uint32_t(w) * unit) glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pitch / unit));
      glTexSubImage2D(GL_TEXTURE_2D, GLint(level), r.left, r.top, w, h, f.format, f.type, data);
      // The row length is context state, so it goes back to 0 or later uploads would be read with
      // this pitch.
      if (pitch != uint32_t(w) * unit) glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
  }

  // Copies one whole level. Rows are written without padding, so `out` must hold the full level at
  // its tight pitch.
  int ReadTexture(uint32_t name, Format format, uint32_t level, uint8_t* out) override {
    Current();
    if (!EnsureTexture(name)) return 0;
    GlFormat f = GlFormatOf(format);
    state_.Texture(kWorkUnit, name);
    if (f.compressed)
      glGetCompressedTexImage(GL_TEXTURE_2D, GLint(level), out);
    else
      glGetTexImage(GL_TEXTURE_2D, GLint(level), f.format, f.type, out);
    return glGetError() == GL_NO_ERROR;
  }

  // The records that mention the name are dropped before GL frees it, because GL may hand the same
  // number to the next texture. A copy still waiting to read this texture is dropped too.
  void DestroyTexture(uint32_t name) override {
    Current();
    // The arguments of Deleted are a program, a vertex array and a texture, as its calls here
    // show; 0 means none of that kind.
    state_.Deleted(0, 0, name);
    SourceGone(SurfaceStore::Kind::TextureLevel, name);
    ForgetAttachment(SurfaceStore::Kind::TextureLevel, name);
    glDeleteTextures(1, &name);
    textures_.erase(name);
  }

  // Takes one of three ways. Plain colour is backed by a texture, depth is only recorded until
  // needed, and multisampled colour gets its storage now. In each case the caller holds a
  // renderbuffer name; 0 reports failure.
  uint32_t CreateRenderbuffer(Format format, uint32_t width, uint32_t height, uint32_t samples) override {
    Current();
    batch_.Flush();
    // A format other than the two depth ones is stored as 8-bit RGBA.
    GLenum internal = format == kFmtD24S8 ? GL_DEPTH24_STENCIL8 : format == kFmtD16 ? GL_DEPTH_COMPONENT16 : GL_RGBA8;
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    if (internal == GL_RGBA8 && samples == 0) {
      // The renderbuffer name gets no storage here and serves as the key to the texture. Having GL
      // generate it keeps it distinct from other renderbuffer names.
      if (MakeColourTexture(name, width, height)) return name;
      glDeleteRenderbuffers(1, &name);
      return 0;
    }
    if (internal != GL_RGBA8) {
      // Fills the first four fields of DepthStore in their declared order; the rest keep their
      // defaults, so the surface starts unmade and with no clear to remember.
      depthStores_[name] = {internal, width, height, samples};
      return name;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(samples), internal, GLsizei(width), GLsizei(height));
    if (glGetError() != GL_NO_ERROR) {
      glDeleteRenderbuffers(1, &name);
      return 0;
    }
    return name;
  }

  // Serves the three forms CreateRenderbuffer makes: removing a texture or depth record that does
  // not exist has no effect. Held draws are sent first, as they may still target the surface.
  void DestroyRenderbuffer(uint32_t name) override {
    Current();
    batch_.Flush();
    SourceGone(SurfaceStore::Kind::Renderbuffer, name);
    ForgetAttachment(SurfaceStore::Kind::Renderbuffer, name);
    DropColourTexture(name);
    depthStores_.erase(name);
    glDeleteRenderbuffers(1, &name);
  }

  // Reserves the name and notes the size. The second argument is not used.
  uint32_t CreateBuffer(uint32_t size, int) override {
    Current();
    GLuint name = 0;
    glGenBuffers(1, &name);
    buffers_[name] = {size, false};
    return name;
  }

  // Returns null for an unknown name. Draws that are still held must read the old content, so they
  // are sent before the caller can write.
  uint8_t* MapBuffer(uint32_t name, uint32_t offset, uint32_t size, BufferWrite mode) override {
    Current();
    batch_.Flush();
    if (!EnsureBuffer(name)) return nullptr;
    // The copy-write target is used because binding to the index target would change the bound
    // vertex array, whose index buffer is tracked in VertexArrayInfo.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    // With neither discard mode, GL keeps the old bytes and may have to wait for draws that use
    // the buffer.
    GLbitfield access = GL_MAP_WRITE_BIT;
    if (mode == BufferWrite::DiscardAll) access |= GL_MAP_INVALIDATE_BUFFER_BIT;
    if (mode == BufferWrite::DiscardRange) access |= GL_MAP_INVALIDATE_RANGE_BIT;
    return static_cast<uint8_t*>(glMapBufferRange(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(size), access));
  }

  void UnmapBuffer(uint32_t name) override {
    Current();
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
  }

  void DestroyBuffer(uint32_t name) override {
    Current();
    batch_.Flush();
    // Walks from the end so that an erase moves only entries already visited.
    for (size_t i = vertexArrays_.size(); i-- > 0;) {
      VertexArrayInfo& v = vertexArrays_[i];
      // The vertex array itself survives, but a new buffer with the same number would otherwise
      // look as if it were already bound in it.
      if (v.indexBuffer == name) v.indexBuffer = 0;
      if (v.vertexBuffer != name) continue;
      state_.Deleted(0, v.name, 0);
      glDeleteVertexArrays(1, &v.name);
      vertexArrays_.erase(vertexArrays_.begin() + ptrdiff_t(i));
    }
    // The erases may have shifted the remembered index. VertexArrayFor checks the size and the
    // entry before using it, so 0 is fine even for an empty list.
    lastVertexArray_ = 0;
    glDeleteBuffers(1, &name);
    buffers_.erase(name);
  }

  // Attaches colour and depth to `drawFbo_`, each only when it differs from what `color_` and
  // `depth_` record. Code that attaches something else to this framebuffer has to update those
  // records.
  void SetTargets(const TargetRef& color, const TargetRef& depth) override {
    Current();
    Attachment c = AttachmentOf(color), d = AttachmentOf(depth);
    state_.DrawFramebuffer(drawFbo_);
    if (!(c == color_)) {
      batch_.Flush();
      // The back buffer as a target is attached (and its storage made) when first written.
      backUnattached_ = color.store.kind == SurfaceStore::Kind::BackBuffer && !backColor_;
      if (backUnattached_)
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
      else
        Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, color);
      color_ = c;
    }
    // The format is compared as well, since it decides which attachment point the surface goes to.
    if (!(d == depth_) || depth.format != depthFormat_) {
      batch_.Flush();
      // The previous surface may sit at the depth point or at the combined one, so both are
      // cleared before the new one is attached.
      glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
      glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
      // A depth surface without storage would make the framebuffer incomplete, so it is left off
      // here and MakeDepth attaches it later.
      if (depth.store.kind == SurfaceStore::Kind::Renderbuffer && DepthMade(depth.store.name))
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER,
                                  depth.format == kFmtD24S8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth.store.name);
      depth_ = d;
      depthFormat_ = depth.format;
    }
    hasStencil_ = depth.format == kFmtD24S8;
  }

  // Clears the viewport's rectangle, using the scissor to limit it. The colour target is reported
  // as changed before the framebuffer is bound, because settling a pending copy binds another one.
  void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil, const DrawState& state) override {
    Current();
    if (flags & kClearTarget) TargetWritten();
    state_.DrawFramebuffer(drawFbo_);
    AttachBack();
    const Viewport& vp = state.viewport;
    // A stencil clear counts only when the depth surface has a stencil part.
    const uint32_t depthFlags = kClearZBuffer | (hasStencil_ ? uint32_t(kClearStencil) : 0u);
    // False from ClearNow means the values were stored for when the surface is made, so these bits
    // are taken out of the GL clear.
    if ((flags & depthFlags) && !ClearNow(flags & depthFlags, z, stencil, vp)) flags &= ~depthFlags;
    // This follows ClearNow, which may make the depth surface and turn the scissor off while doing
    // so.
    state_.Enable(GlCap::Scissor, true);
    state_.Scissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
    GLbitfield mask = 0;
    if (flags & kClearTarget) {
      // glClear obeys the write masks, so each mask is opened for the part being cleared. The next
      // Draw sets them again in Apply.
      state_.ColorMask(0xF);
      state_.ClearColor(color);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kClearZBuffer) {
      state_.DepthMask(true);
      state_.ClearDepth(z);
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & kClearStencil) && hasStencil_) {
      state_.StencilMask(0xFF);
      state_.ClearStencil(GLint(stencil));
      mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (!mask) return;
    // Earlier draws must land before the clear, not on top of it.
    batch_.Flush();
    glClear(mask);
  }

  // The order matters: Written and MakeDepth can run copies and clears of their own that change
  // framebuffer, scissor and masks, so the target is bound after the first and Apply comes after
  // both.
  void Draw(const DrawCall& call, const DrawState& state) override {
    Current();
    // Records which pixels a later resolve must redo. Without a draw area the whole surface counts
    // as changed.
    Written(color_, hasDrawArea_ ? &drawArea_ : nullptr, conditional_);
    state_.DrawFramebuffer(drawFbo_);
    AttachBack();
    if (ReadsDepth(state.rs)) MakeDepth();
    Apply(state);
    // Only the draw itself waits on the count: copies the back end makes on its own do not.
    if (conditional_) {
      // The flushes on both sides keep earlier draws out of the condition and make this one go out
      // inside it.
      batch_.Flush();
      glBeginConditionalRender(pixelQuery_, GL_QUERY_WAIT);
    }
    DrawNow(call);
    if (conditional_) {
      batch_.Flush();
      glEndConditionalRender();
    }
  }

  // Starting the query again replaces its old result, so draws that depended on that result are
  // moved to the certain list while this is still possible.
  void BeginPixelCount() override {
    Current();
    batch_.Flush();
    // The query object is made on first use and then reused.
    if (!pixelQuery_) glGenQueries(1, &pixelQuery_);
    // What was drawn under the last count's condition is taken as drawn.
    stale_.AddAll(staleIfCounted_);
    staleIfCounted_.Clear();
    glBeginQuery(GL_ANY_SAMPLES_PASSED, pixelQuery_);
    counting_ = true;
  }

  void EndPixelCount() override {
    if (!counting_) return;
    Current();
    batch_.Flush();
    glEndQuery(GL_ANY_SAMPLES_PASSED);
    counting_ = false;
    counted_ = true;
  }

  // Takes hold only after a count has ended and while none is running, because GL cannot condition
  // a draw on an active query. This is decided at the call, not at the draw.
  void SetDrawCondition(int on) override { conditional_ = on && counted_ && !counting_; }

  // The rectangle is copied and stays in force until the next call; null means a draw may touch
  // any pixel.
  void SetDrawArea(const Rect* area) override {
    hasDrawArea_ = area != nullptr;
    if (area) drawArea_ = *area;
  }

  void DrawNow(const DrawCall& call) {
    const GLenum mode = GlPrimitive(call.primitive);
    // The zero test comes before the remainder, which would otherwise divide by zero. With a
    // stride of 24, offset 72 is vertex 3 and can be batched; offset 80 leaves 8 over and takes
    // the loose path.
    if (call.userVertices || !call.stride || call.vertexOffset % call.stride != 0) {
      DrawLoose(call, mode);
      return;
    }
    // An unknown buffer name drops the draw. Ensuring the storage here also covers buffers that
    // were created but never mapped.
    if (!EnsureBuffer(call.vertexBuffer) || (call.indexBuffer && !EnsureBuffer(call.indexBuffer))) return;
    VertexArrayInfo& va = VertexArrayFor(call);
    // The vertex array is bound before the index buffer, because that binding is stored in
    // whichever array is current.
    state_.VertexArray(va.name);
    if (call.indexBuffer && va.indexBuffer != call.indexBuffer) {
      batch_.Flush();
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, call.indexBuffer);
      va.indexBuffer = call.indexBuffer;
    }
    // Passing the offset as a base vertex lets one vertex array serve draws from different places
    // in the same buffer.
    const GLint base = GLint(call.vertexOffset / call.stride);
    batch_.Add(mode, va.name, call.indexBuffer != 0, GLsizei(call.count), call.indexOffset, base);
  }

  // Draws still held count as one call, the one the next flush will send.
  uint64_t DrawCallsSent() const override { return batch_.Calls() + (batch_.Pending() ? 1 : 0); }
  uint64_t CopiesMade() const override { return copies_; }

  int Blit(const TargetRef& src, const Rect& s, const TargetRef& dst, const Rect& d, int linear) override {
    Current();
    batch_.Flush();
    const bool intoBack = dst.store.kind == SurfaceStore::Kind::BackBuffer;
    // A copy that covers the whole back buffer replaces everything in it, so an earlier waiting
    // copy can be overwritten unmade. The source must have a positive width, so a mirrored or
    // empty one is copied at once.
    if (intoBack && src.store.kind != SurfaceStore::Kind::BackBuffer && d.left == 0 && d.top == 0 &&
        d.right == GLint(backWidth_) && d.bottom == GLint(backHeight_) && s.right - s.left > 0) {
      back_ = {true, false, src, s, linear};
      return 1;
    }
    // Other copies into the back buffer cover only part of it or read from it, so the waiting copy
    // must be in place first.
    if (intoBack || src.store.kind == SurfaceStore::Kind::BackBuffer) MakeBack();
    return BlitNow(src, s, dst, d, linear);
  }

  // Written runs first, as a waiting copy may need the destination's old content. Resolve comes
  // before the source is attached because it uses `readFbo_` for its own blit.
  int BlitNow(const TargetRef& src, const Rect& s, const TargetRef& dst, const Rect& d, int linear) {
    Written(AttachmentOf(dst));
    state_.Enable(GlCap::Scissor, false);
    TargetRef from = Resolve(src);
    state_.ReadFramebuffer(readFbo_);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, from);
    // A separate framebuffer takes the destination, so the attachments of `drawFbo_` still match
    // `color_` and `depth_`.
    state_.DrawFramebuffer(blitFbo_);
    Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, dst);
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                      linear ? GL_LINEAR : GL_NEAREST);
    ++copies_;
    return glGetError() == GL_NO_ERROR;
  }

  // Copies a rectangle into `out` with `pitch` bytes from row to row. The back buffer is brought
  // up to date first, and a multisampled source is resolved, since GL cannot read its pixels
  // directly.
  int Read(const TargetRef& src, const Rect& r, uint8_t* out, uint32_t pitch) override {
    Current();
    batch_.Flush();
    if (src.store.kind == SurfaceStore::Kind::BackBuffer) MakeBack();
    TargetRef from = Resolve(src);
    state_.ReadFramebuffer(readFbo_);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, from);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // X8R8G8B8 is read with the transfer format of A8R8G8B8, so its fourth byte receives the
    // stored alpha.
    GlFormat f = GlFormatOf(src.format == kFmtX8R8G8B8 ? kFmtA8R8G8B8 : src.format);
    uint32_t unit = FormatUnitBytes(src.format);
    // The pack row length is in pixels: a pitch of 256 with 4-byte pixels gives 64. It is reset
    // below because ReadTexture relies on tight rows.
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / unit));
    glReadPixels(r.left, r.top, r.right - r.left, r.bottom - r.top, f.format, f.type, out);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return glGetError() == GL_NO_ERROR;
  }

  // Returns an existing program when both sources match, so each successful call needs its own
  // DestroyProgram. On failure it returns 0 and, if `log` is given, stores the message there.
  uint32_t CompileProgram(const std::string& vertex, const std::string& fragment, std::string* log) override {
    Current();
    // The zero byte marks where one source ends; without it "ab" with "c" and "a" with "bc" would
    // give the same key.
    std::string key = vertex + '\0' + fragment;
    auto known = programNames_.find(key);
    if (known != programNames_.end()) {
      ++programs_[known->second].references;
      return known->second;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    // The fragment stage is skipped once the vertex stage has failed, so the log keeps the vertex
    // message.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, log) : 0;
    if (!vs || !fs) {
      // A vertex shader that compiled is freed when only the fragment stage failed; GL ignores the
      // name 0.
      glDeleteShader(vs);
      return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Detached, the shader objects (their source and compiled form) are freed now rather
    // than with the program: the linked program keeps what it draws with.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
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
    ProgramInfo& info = programs_[program];
    // The key is copied here before it is moved into `programNames_` below. DestroyProgram needs
    // this copy to find the other entry.
    info.key = key;
    info.references = 1;
    info.fixed.alphaTest = glGetUniformLocation(program, "ks_alphaTest");
    info.fixed.fogColor = glGetUniformLocation(program, "ks_fogColor");
    info.fixed.fogEnable = glGetUniformLocation(program, "ks_fogEnable");
    programNames_[std::move(key)] = program;
    return program;
  }

  // Gives back one reference and deletes the program with the last one. An unknown name is
  // ignored.
  void DestroyProgram(uint32_t program) override {
    Current();
    auto it = programs_.find(program);
    if (it == programs_.end() || --it->second.references > 0) return;
    // The name entry goes first because the key used to find it lives in the record erased next.
    programNames_.erase(it->second.key);
    programs_.erase(it);
    // `current_` points into the erased record, so it must not outlive it.
    if (program_ == program) {
      program_ = 0;
      current_ = nullptr;
    }
    state_.Deleted(program, 0, 0);
    glDeleteProgram(program);
  }

  // Returns the address of the program's slot, or null for an unknown program. Map elements do not
  // move when others are added, so the address holds until the program is destroyed.
  const void** ProgramUser(uint32_t program) override {
    auto it = programs_.find(program);
    return it == programs_.end() ? nullptr : &it->second.user;
  }

  int UniformLocation(uint32_t program, const char* name) override {
    Current();
    return glGetUniformLocation(program, name);
  }

  void UseProgram(uint32_t program) override {
    Current();
    state_.Program(program);
    if (program_ != program) {
      auto it = programs_.find(program);
      // An unknown name, including 0, leaves no current record, and Apply then sends no alpha test
      // or fog values.
      current_ = it == programs_.end() ? nullptr : &it->second;
      program_ = program;
    }
  }

  // Writes to the program in use, so UseProgram comes first. The flush lets held draws keep the
  // old value. `count` is in array elements, not floats.
  void SetUniform(int location, ParamType type, uint32_t count, const float* v) override {
    batch_.Flush();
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
      // A texture parameter has no float data; its unit is set through SetSamplerUnit.
      case ParamType::Texture:
        break;
    }
  }

  void SetSamplerUnit(int location, int unit) override {
    batch_.Flush();
    if (location >= 0) glUniform1i(location, unit);
  }

  // Storage is made before the binding, so a texture that was never written can still be sampled.
  // Name 0 unbinds the unit, and the mask keeps the sampler index within its four entries.
  void BindTexture(int unit, uint32_t name, uint8_t sampler) override {
    if (name) EnsureTexture(name);
    state_.Texture(uint32_t(unit), name);
    state_.Sampler(uint32_t(unit), samplers_[sampler & 3]);
  }

  void PushGroup(const char* name) override {
    if (!debugGroups_) return;
    // Draws held from before the group are sent first, or they would show up inside it; PopGroup
    // flushes for the matching reason.
    batch_.Flush();
    glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 0, -1, name);
  }

  void PopGroup() override {
    if (!debugGroups_) return;
    batch_.Flush();
    glPopDebugGroup();
  }

 private:
  // Identifies a surface by where it is stored, for comparing with what is attached. The default
  // value means nothing is known, which makes SetTargets attach again.
  struct Attachment {
    SurfaceStore::Kind kind = SurfaceStore::Kind::Memory;
    uint32_t name = ~0u, level = 0;
    bool operator==(const Attachment& o) const { return kind == o.kind && name == o.name && level == o.level; }
  };
  // A copy of a whole surface rectangle onto the whole back buffer, not made yet.
  struct PendingBack {
    bool pending = false;
    // True once the window has shown the copy; its source may then change without the copy being
    // made.
    bool presented = false;
    TargetRef source;
    Rect from = {0, 0, 0, 0};
    int linear = 0;
  };

  void Current() {
    // Several contexts may share a thread, so public entry points that call GL check this; the
    // switch is skipped when ours is already current.
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
  }

  static Attachment AttachmentOf(const TargetRef& ref) { return {ref.store.kind, ref.store.name, ref.store.level}; }

  // A deleted object's name may come back for a new one: attachments are set again.
  void ForgetAttachment(SurfaceStore::Kind kind, uint32_t name) {
    if (color_.kind == kind && color_.name == name) color_ = Attachment();
    if (depth_.kind == kind && depth_.name == name) depth_ = Attachment();
  }

  // Makes the texture's levels on first use; 0 for a name that is not one of ours.
  bool EnsureTexture(GLuint name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return false;
    TextureInfo& t = it->second;
    if (t.storage) return true;
    GlFormat f = GlFormatOf(t.format);
    state_.Texture(kWorkUnit, name);
    std::vector<uint8_t> zeros;
    for (uint32_t l = 0; l < t.levels; ++l) {
      // A level's sides halve separately and stop at 1: for 256x64, level 7 is 2x1, since 64 >> 7
      // is 0.
      uint32_t w = std::max(1u, t.width >> l), h = std::max(1u, t.height >> l);
      if (f.compressed) {
        // Compressed levels are filled with zero bytes, while the others are given no data and
        // their content is undefined until written.
        zeros.assign(size_t(RowPitch(t.format, w)) * RowCount(t.format, h), 0);
        glCompressedTexImage2D(GL_TEXTURE_2D, GLint(l), f.internal, GLsizei(w), GLsizei(h), 0, GLsizei(zeros.size()),
                               zeros.data());
      } else {
        glTexImage2D(GL_TEXTURE_2D, GLint(l), GLint(f.internal), GLsizei(w), GLsizei(h), 0, f.format, f.type, nullptr);
      }
    }
    t.storage = true;
    return true;
  }

  // A one-level texture's first write that covers it whole makes its storage from the
  // pixels: the driver then neither clears new storage nor copies into it a second time.
  bool MakeWholeTexture(GLuint name, Format format, uint32_t level, const Rect& r, const uint8_t* data,
                        uint32_t pitch) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return false;
    TextureInfo& t = it->second;
    const uint32_t w = uint32_t(r.right - r.left), h = uint32_t(r.bottom - r.top);
    // Setting `storage` declares the whole chain made, so only a texture with a single level may
    // take this way. One that already has storage goes through the normal upload instead.
    if (t.storage || t.levels != 1 || level != 0 || r.left != 0 || r.top != 0 || w != t.width || h != t.height)
      return false;
    GlFormat f = GlFormatOf(format);
    // Padded rows are left to UploadTexture, which sets a row length. A width of 10 at 4 bytes
    // passes with a pitch of 40 and not with 64.
    if (!f.compressed && pitch != w * FormatUnitBytes(format)) return false;
    state_.Texture(kWorkUnit, name);
    if (f.compressed)
      glCompressedTexImage2D(GL_TEXTURE_2D, 0, f.internal, GLsizei(w), GLsizei(h), 0,
                             GLsizei(size_t(pitch) * RowCount(format, h)), data);
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GLint(f.internal), GLsizei(w), GLsizei(h), 0, f.format, f.type, data);
    t.storage = true;
    return true;
  }

  // Makes the buffer's storage on first use.
  bool EnsureBuffer(GLuint name) {
    auto it = buffers_.find(name);
    if (it == buffers_.end()) return false;
    if (it->second.storage) return true;
    // The binding and allocation below are direct GL calls, so held draws go first.
    batch_.Flush();
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(it->second.size), nullptr, GL_DYNAMIC_DRAW);
    it->second.storage = true;
    return true;
  }

  // Works on the framebuffer bound to `target`, so the caller binds it first. A texture gets its
  // levels here if it has none, and a memory surface detaches what was there.
  void Attach(GLenum target, GLenum attachment, const TargetRef& ref) {
    switch (ref.store.kind) {
      case SurfaceStore::Kind::TextureLevel:
        EnsureTexture(ref.store.name);
        glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, ref.store.name, GLint(ref.store.level));
        break;
      case SurfaceStore::Kind::Renderbuffer:
        AttachRenderbuffer(target, attachment, ref.store.name);
        break;
      case SurfaceStore::Kind::BackBuffer:
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, BackColor());
        break;
      case SurfaceStore::Kind::Memory:
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, 0);
        break;
    }
  }

  // A multisampled surface is first resolved into a plain one of the same size. When the
  // plain one holds an earlier resolve of it, only the parts drawn since are resolved again.
  TargetRef Resolve(const TargetRef& src) {
    // A surface that is already plain is returned unchanged, so callers need not test for
    // multisampling.
    if (src.samples == 0) return src;
    TargetRef plain = src;
    plain.store = {SurfaceStore::Kind::Renderbuffer, resolveColor_, 0};
    plain.samples = 0;
    // The earlier resolve can be reused only for the same surface at the same size, since one
    // plain surface serves every multisampled source.
    if (resolveColor_ && resolvedFrom_ == AttachmentOf(src) && resolveWidth_ == src.width &&
        resolveHeight_ == src.height) {
      // Draws under a count's condition must join the stale areas, or be dismissed, before the
      // test for "nothing changed".
      TakeCountedDraws();
      if (stale_.Empty()) return plain;
      // Parts covering most of the surface cost more than one whole resolve.
      if (!stale_.Whole() && stale_.Area(src.width, src.height) * 2 < uint64_t(src.width) * src.height) {
        BeginResolve(src);
        for (uint32_t i = 0; i < stale_.Count(); ++i) {
          const Rect r = ClipRect(stale_[i], src.width, src.height);
          if (r.right <= r.left) continue;
          glBlitFramebuffer(r.left, r.top, r.right, r.bottom, r.left, r.top, r.right, r.bottom, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
          ++copies_;
        }
        stale_.Clear();
        return plain;
      }
    }
    // The plain surface is made on first need and given new storage when the size changes, under
    // the same name.
    if (!resolveColor_ || resolveWidth_ != src.width || resolveHeight_ != src.height) {
      if (!resolveColor_) glGenRenderbuffers(1, &resolveColor_);
      MakeColourTexture(resolveColor_, src.width, src.height);
      resolveWidth_ = src.width;
      resolveHeight_ = src.height;
    }
    BeginResolve(src);
    glBlitFramebuffer(0, 0, GLint(src.width), GLint(src.height), 0, 0, GLint(src.width), GLint(src.height),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    ++copies_;
    // The old records describe the previous source, so they are cleared before the new one is
    // noted. From here Written collects what changes.
    ForgetResolve();
    resolvedFrom_ = AttachmentOf(src);
    // The name is set again because it may still have been 0 when `plain` was filled in.
    plain.store.name = resolveColor_;
    return plain;
  }
  // Leaves the source and the plain surface bound for the blits that follow. Callers of Resolve
  // must bind their own framebuffers afterwards.
  void BeginResolve(const TargetRef& src) {
    state_.Enable(GlCap::Scissor, false);
    state_.ReadFramebuffer(readFbo_);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, src);
    state_.DrawFramebuffer(resolveFbo_);
    AttachRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, resolveColor_);
  }

  // A single-sample colour target (named as a renderbuffer) is a texture stored in the
  // window's texel order (an unsized format given BGRA texels): a software rasterizer then
  // copies it onto the window, or a resolve into it, as plain rows instead of running a
  // blit program for every pixel.
  bool MakeColourTexture(GLuint name, uint32_t width, uint32_t height) {
    // The lookup adds a 0 entry for a new name. A known name keeps its texture and gets new
    // storage, which is how the resolve surface changes size.
    GLuint& texture = colourTextures_[name];
    if (!texture) glGenTextures(1, &texture);
    state_.Texture(kWorkUnit, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(width), GLsizei(height), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() == GL_NO_ERROR) return true;
    // Removing the entry also keeps AttachRenderbuffer from using a texture without storage.
    DropColourTexture(name);
    return false;
  }
  void DropColourTexture(GLuint name) {
    auto it = colourTextures_.find(name);
    if (it == colourTextures_.end()) return;
    state_.Deleted(0, 0, it->second);
    glDeleteTextures(1, &it->second);
    colourTextures_.erase(it);
  }
  // Completes what SetTargets put off. `drawFbo_` must be bound, as Clear and Draw see to just
  // before.
  void AttachBack() {
    if (!backUnattached_) return;
    backUnattached_ = false;
    batch_.Flush();
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, BackColor());
  }
  // A depth test that always passes and writes nothing is no test.
  static bool ReadsDepth(const uint32_t* rs) {
    return rs[kRsZEnable] && (rs[kRsZWriteEnable] || rs[kRsZFunc] != kCmpAlways);
  }
  bool DepthMade(GLuint name) const {
    auto it = depthStores_.find(name);
    // A name without a depth record counts as made, since nothing about it is waiting.
    return it == depthStores_.end() || it->second.made;
  }
  // Whether a clear of the bound depth surface is made now; a whole clear before the
  // storage is kept for its making.
  bool ClearNow(uint32_t flags, float z, uint32_t stencil, const Viewport& vp) {
    // GL hands out no name 0, so a depth target that is not a renderbuffer finds no record and the
    // clear simply goes ahead.
    auto it = depthStores_.find(depth_.kind == SurfaceStore::Kind::Renderbuffer ? depth_.name : 0);
    if (it == depthStores_.end() || it->second.made) return true;
    DepthStore& d = it->second;
    // Only a viewport that starts at the corner and covers the surface can be remembered as two
    // values. A partial clear needs real storage at once.
    if (vp.x == 0 && vp.y == 0 && vp.width >= d.width && vp.height >= d.height) {
      // Flags add up over several clears: a depth clear followed by a stencil clear keeps both,
      // and a repeated one replaces the earlier value.
      d.clearFlags |= flags;
      if (flags & kClearZBuffer) d.clearZ = z;
      if (flags & kClearStencil) d.clearStencil = stencil;
      return false;
    }
    MakeDepth();
    return true;
  }
  // Makes the bound depth surface's storage, as its last whole clears left it, and attaches it.
  void MakeDepth() {
    // Does nothing when the storage exists. It attaches to the bound draw framebuffer, so
    // `drawFbo_` must be bound before the call.
    auto it = depthStores_.find(depth_.kind == SurfaceStore::Kind::Renderbuffer ? depth_.name : 0);
    if (it == depthStores_.end() || it->second.made) return;
    DepthStore& d = it->second;
    batch_.Flush();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.name);
    // A sample count of 0 gives ordinary single-sample storage, so one call serves both kinds.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(d.samples), d.internal, GLsizei(d.width),
                                     GLsizei(d.height));
    d.made = true;
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER,
                              d.internal == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth_.name);
    if (!d.clearFlags) return;
    GLbitfield mask = 0;
    // The remembered clears covered the whole surface, so neither the scissor nor the write masks
    // may limit them.
    state_.Enable(GlCap::Scissor, false);
    if (d.clearFlags & kClearZBuffer) {
      state_.DepthMask(true);
      state_.ClearDepth(d.clearZ);
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (d.clearFlags & kClearStencil) {
      state_.StencilMask(0xFF);
      state_.ClearStencil(GLint(d.clearStencil));
      mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
  }

  // Callers know a plain colour surface by its renderbuffer name; here that name is exchanged for
  // the texture behind it.
  void AttachRenderbuffer(GLenum target, GLenum attachment, GLuint name) {
    auto it = colourTextures_.find(name);
    if (it != colourTextures_.end())
      glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, it->second, 0);
    else
      glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, name);
  }
  // The draws made under the last count's condition were carried out only when it found a
  // pixel. A software rasterizer has waited for the count to decide them, so asking costs
  // nothing there; elsewhere they are taken as drawn rather than waiting.
  void TakeCountedDraws() {
    if (staleIfCounted_.Empty()) return;
    // The start value of 1 is the cautious answer: without a query result the areas count as
    // drawn, which costs an extra resolve at worst.
    GLuint found = 1;
    if (software_) glGetQueryObjectuiv(pixelQuery_, GL_QUERY_RESULT, &found);
    if (found) stale_.AddAll(staleIfCounted_);
    staleIfCounted_.Clear();
  }
  // With no known source, the next Resolve copies the whole surface.
  void ForgetResolve() {
    resolvedFrom_ = Attachment();
    stale_.Clear();
    staleIfCounted_.Clear();
  }

  // The current colour target is about to change.
  void TargetWritten() { Written(color_); }
  // `area`: the pixels the writing can touch (null: any); `counted`: carried out only when
  // the last count found a pixel.
  void Written(const Attachment& target, const Rect* area = nullptr, bool counted = false) {
    if (back_.pending) {
      if (target.kind == SurfaceStore::Kind::BackBuffer) {
        // The waiting copy belongs underneath whatever is written to the back buffer now.
        MakeBack();
      } else if (target == AttachmentOf(back_.source)) {
        // After the present the back buffer's content is undefined, as a discarding swap leaves it.
        if (back_.presented)
          back_ = PendingBack();
        else
          MakeBack();
      }
    }
    // After the copy above, which may have resolved the target as it was.
    if (!(target == resolvedFrom_)) return;
    // Without an area nothing can be said about which parts are still good, so the earlier resolve
    // is given up, conditional draw or not.
    if (!area) return ForgetResolve();
    (counted ? staleIfCounted_ : stale_).Add(*area);
  }
  // A deleted surface can no longer be copied from, and its name may return for another surface
  // that would then pass for the one already resolved.
  void SourceGone(SurfaceStore::Kind kind, uint32_t name) {
    if (resolvedFrom_.kind == kind && resolvedFrom_.name == name) ForgetResolve();
    if (back_.pending && back_.source.store.kind == kind && back_.source.store.name == name) back_ = PendingBack();
  }
  // Makes the copy onto the back buffer that waits for the present.
  void MakeBack() {
    if (!back_.pending) return;
    batch_.Flush();
    PendingBack copy = back_;
    // The record is cleared before the blit because BlitNow reports a write to the back buffer,
    // and Written would otherwise call back here without end.
    back_ = PendingBack();
    TargetRef back;
    back.store = {SurfaceStore::Kind::BackBuffer, 0, 0};
    back.width = backWidth_;
    back.height = backHeight_;
    back.format = kFmtA8R8G8B8;
    const Rect whole = {0, 0, GLint(backWidth_), GLint(backHeight_)};
    BlitNow(copy.source, copy.from, back, whole, copy.linear);
  }

  // Points the current vertex array's inputs at the elements of a declaration.
  static void PointAttributes(const VertexDeclaration& decl, uintptr_t base, uint32_t stride) {
    // Relies on the vertex array and the array buffer being bound already; GL notes that buffer
    // with each pointer set below.
    uint32_t used = 0;
    for (const VertexElement& e : decl.Elements()) {
      int loc = AttribFor(e);
      if (loc < 0) continue;
      used |= 1u << loc;
      glEnableVertexAttribArray(GLuint(loc));
      // With a buffer bound, GL reads this pointer as a byte offset into it.
      const void* at = reinterpret_cast<const void*>(base + e.offset);
      // A packed colour is four bytes in blue, green, red, alpha order, scaled from 0..255 to
      // 0..1. Other types are floats, with a component count one above the type number: type 2 has
      // three.
      if (e.type == kDeclColor)
        glVertexAttribPointer(GLuint(loc), GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at);
      else
        glVertexAttribPointer(GLuint(loc), GLint(e.type) + 1, GL_FLOAT, GL_FALSE, GLsizei(stride), at);
    }
    // The loose vertex array is used again with other declarations, so inputs left on by an
    // earlier one are switched off and read the constant set in Open.
    for (uint32_t loc = 0; loc < kAttribCount; ++loc)
      if (!(used & (1u << loc))) glDisableVertexAttribArray(loc);
  }

  VertexArrayInfo& VertexArrayFor(const DrawCall& call) {
    const uint32_t layout = call.decl->Layout();
    auto matches = [&](const VertexArrayInfo& v) {
      return v.layout == layout && v.vertexBuffer == call.vertexBuffer && v.stride == call.stride;
    };
    // Successive draws often share a setup, so the last one is tried before the search. The size
    // test covers entries removed since.
    if (lastVertexArray_ < vertexArrays_.size() && matches(vertexArrays_[lastVertexArray_]))
      return vertexArrays_[lastVertexArray_];
    for (size_t i = 0; i < vertexArrays_.size(); ++i)
      if (matches(vertexArrays_[i])) {
        lastVertexArray_ = i;
        return vertexArrays_[i];
      }
    VertexArrayInfo v = {layout, call.vertexBuffer, call.stride, 0, 0};
    glGenVertexArrays(1, &v.name);
    state_.VertexArray(v.name);
    glBindBuffer(GL_ARRAY_BUFFER, call.vertexBuffer);
    PointAttributes(*call.decl, 0, call.stride);
    lastVertexArray_ = vertexArrays_.size();
    // Growing the list can move its entries, so the returned reference holds only until the next
    // entry is added or removed.
    vertexArrays_.push_back(v);
    return vertexArrays_.back();
  }

  // Draws from the caller's memory or from a vertex offset that is not a whole vertex:
  // the loose vertex array is pointed again and the draw goes at once.
  void DrawLoose(const DrawCall& call, GLenum mode) {
    batch_.Flush();
    // This draw bypasses the batch, so it is counted by hand for DrawCallsSent.
    batch_.CountCall();
    state_.VertexArray(looseVertexArray_);
    // The byte offset goes into the attribute pointers instead of a base vertex, which is why it
    // need not be a multiple of the stride.
    uintptr_t base = call.vertexOffset;
    if (call.userVertices) {
      glBindBuffer(GL_ARRAY_BUFFER, userVertices_);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(call.userVertexBytes), call.userVertices, GL_STREAM_DRAW);
      base = 0;
    } else {
      if (!EnsureBuffer(call.vertexBuffer) || (call.indexBuffer && !EnsureBuffer(call.indexBuffer))) return;
      glBindBuffer(GL_ARRAY_BUFFER, call.vertexBuffer);
    }
    PointAttributes(*call.decl, base, call.stride);
    if (call.userIndices) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, userIndices_);
      // Indices are 16-bit, so six of them take 12 bytes. Giving the buffer new data on each draw
      // leaves earlier draws with the content they were sent with.
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(call.count * 2), call.userIndices, GL_STREAM_DRAW);
      glDrawElements(mode, GLsizei(call.count), GL_UNSIGNED_SHORT, nullptr);
    } else if (call.indexBuffer) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, call.indexBuffer);
      glDrawElements(mode, GLsizei(call.count), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(uintptr_t(call.indexOffset)));
    } else {
      glDrawArrays(mode, 0, GLsizei(call.count));
    }
  }

  // Turns the render states into GL state through the cache. It is run for each draw because
  // clears and copies change some of the same settings.
  void Apply(const DrawState& state) {
    const uint32_t* rs = state.rs;
    const Viewport& vp = state.viewport;
    state_.Viewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
    state_.DepthRange(vp.minZ, vp.maxZ);
    // The viewport limits the draw; the scissor may still be on from a Clear.
    state_.Enable(GlCap::Scissor, false);
    state_.Enable(GlCap::Blend, rs[kRsAlphaBlendEnable] != 0);
    state_.BlendFunc(GlBlend(rs[kRsSrcBlend]), GlBlend(rs[kRsDestBlend]));
    state_.BlendEquation(GlBlendOp(rs[kRsBlendOp]));
    state_.BlendColor(rs[kRsBlendFactor]);
    state_.Enable(GlCap::DepthTest, ReadsDepth(rs));
    state_.DepthFunc(GlCompare(rs[kRsZFunc]));
    state_.DepthMask(rs[kRsZWriteEnable] != 0);
    state_.ColorMask(rs[kRsColorWriteEnable] & 0xF);
    // Any other cull mode draws both sides. Counter-clockwise in D3D is GL's back face under the
    // front-face rule set in Open, hence GL_BACK for it.
    const bool cull = rs[kRsCullMode] == kCullCW || rs[kRsCullMode] == kCullCCW;
    state_.Enable(GlCap::CullFace, cull);
    if (cull) state_.CullFace(rs[kRsCullMode] == kCullCCW ? GL_BACK : GL_FRONT);
    state_.Enable(GlCap::Multisample, rs[kRsMultisampleAntialias] != 0);
    if (current_) ApplyFixed(current_->fixed, rs);
  }

  // The epilogue's alpha test and fog, sent to the program when they change.
  void ApplyFixed(FixedUniforms& fixed, const uint32_t* rs) {
    // Packs enable, reference and function into one vector. The reference keeps its low 8 bits and
    // stays on the 0..255 scale: 0x180 is sent as 128.
    const float alpha[4] = {rs[kRsAlphaTestEnable] ? 1.0f : 0.0f, float(rs[kRsAlphaRef] & 0xFF),
                            float(rs[kRsAlphaFunc]), 0.0f};
    if (std::memcmp(alpha, fixed.alphaTestValue, sizeof(alpha)) != 0) {
      // Held draws use this program's old values, so they go out before a uniform changes; the
      // same holds for the two below.
      batch_.Flush();
      glUniform4fv(fixed.alphaTest, 1, alpha);
      std::memcpy(fixed.alphaTestValue, alpha, sizeof(alpha));
    }
    if (!fixed.fogColorSent || fixed.fogColorValue != rs[kRsFogColor]) {
      batch_.Flush();
      float fog[4];
      ColorFloats(rs[kRsFogColor], fog);
      glUniform4fv(fixed.fogColor, 1, fog);
      fixed.fogColorValue = rs[kRsFogColor];
      fixed.fogColorSent = true;
    }
    const float fogOn = rs[kRsFogEnable] ? 1.0f : 0.0f;
    if (fixed.fogEnableValue != fogOn) {
      batch_.Flush();
      glUniform1f(fixed.fogEnable, fogOn);
      fixed.fogEnableValue = fogOn;
    }
  }

  static GLuint Compile(GLenum stage, const std::string& text, std::string* log) {
    GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // Zero-filled and one byte longer than GL is told, so the text ends in a zero even if it is
    // cut short.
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
  int software_ = 0;
  uint64_t copies_ = 0;
  int debugGroups_ = 0;
  int interval_ = -1;
  // Must stay above `state_`, which is constructed with it.
  GlDrawBatch batch_;
  GlState state_;
  // Separate framebuffers for the set targets, for sources, for copy destinations and for
  // resolves, so a copy leaves the draw attachments alone.
  GLuint drawFbo_ = 0, readFbo_ = 0, blitFbo_ = 0, resolveFbo_ = 0;
  // `resolveColor_` is only a name: its pixels are in the texture listed for it in
  // `colourTextures_`.
  GLuint backColor_ = 0, resolveColor_ = 0;
  bool backUnattached_ = false;
  GLuint pixelQuery_ = 0;
  bool counting_ = false, counted_ = false, conditional_ = false;
  uint32_t backWidth_ = 0, backHeight_ = 0, resolveWidth_ = 0, resolveHeight_ = 0;
  GLuint userVertices_ = 0, userIndices_ = 0, looseVertexArray_ = 0;
  GLuint samplers_[4] = {};
  GLuint program_ = 0;
  // Points into `programs_`, whose elements stay in place as others are added; null when the
  // program in use has no record.
  ProgramInfo* current_ = nullptr;
  int hasStencil_ = 0;
  Attachment color_, depth_;
  // The surface the plain resolve target holds a resolve of, and its parts drawn since
  // (those drawn under the count's condition apart).
  Attachment resolvedFrom_;
  StaleAreas stale_, staleIfCounted_;
  Rect drawArea_ = {0, 0, 0, 0};
  bool hasDrawArea_ = false;
  PendingBack back_;
  Format depthFormat_ = kFmtUnknown;
  // Depth surfaces, whose storage waits for the first draw that tests or writes depth (a
  // 2-D screen never makes it); whole clears before it are kept for that moment.
  struct DepthStore {
    // CreateRenderbuffer fills these by position, so the order of the first four fields matters.
    GLenum internal = 0;
    uint32_t width = 0, height = 0, samples = 0;
    bool made = false;
    // Flags of 0 mean no whole clear came before the storage, and its content then starts
    // undefined.
    uint32_t clearFlags = 0, clearStencil = 0;
    float clearZ = 1.0f;
  };
  std::unordered_map<GLuint, DepthStore> depthStores_;
  std::unordered_map<GLuint, TextureInfo> textures_;
  std::unordered_map<GLuint, GLuint> colourTextures_;  // colour target name to its texture
  std::unordered_map<GLuint, BufferInfo> buffers_;
  std::unordered_map<GLuint, ProgramInfo> programs_;
  std::unordered_map<std::string, GLuint> programNames_;
  static constexpr size_t kVertexArraysReserved = 128;
  std::vector<VertexArrayInfo> vertexArrays_;
  size_t lastVertexArray_ = 0;
};

}  // namespace

// Construction makes no GL calls; the context comes with Open, which has to return nonzero before
// the object can draw.
std::unique_ptr<Backend> MakeGlBackend() { return std::make_unique<GlBackend>(); }

}  // namespace host::gfx

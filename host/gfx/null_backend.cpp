/*
 * Stands in for a graphics backend without calling any graphics library, so callers can run with
 * no display. Textures, renderbuffers, buffers and programs draw their names from one counter, so
 * a name is not shared between kinds. Only buffers have storage behind their names: creation
 * records a size, mapping provides the bytes and destruction frees them.
 */
#include <unordered_map>
#include <vector>

#include "host/gfx/backend.h"

namespace host::gfx {
namespace {

// Names without objects: the device's bookkeeping runs, nothing is drawn or read (reads
// answer zero bytes; buffers keep what is written into them, which nothing reads).
class NullBackend final : public Backend {
 public:
  int Open(void*, uint32_t, uint32_t) override { return 1; }
  int ResizeBackBuffer(uint32_t, uint32_t) override { return 1; }
  int Present(uint32_t) override { return 1; }
  int HasCompressedTextures() override { return 1; }
  int IsSoftware() override { return 0; }
  uint64_t CopiesMade() const override { return 0; }
  uint32_t CreateTexture(Format, uint32_t, uint32_t, uint32_t) override { return ++next_; }
  void UploadTexture(uint32_t, Format, uint32_t, const Rect&, const uint8_t*, uint32_t) override {}
  // Leaves the output untouched and returns 0, whereas Read fills its output and returns 1.
  int ReadTexture(uint32_t, Format, uint32_t, uint8_t*) override { return 0; }
  void DestroyTexture(uint32_t) override {}
  uint32_t CreateRenderbuffer(Format, uint32_t, uint32_t, uint32_t) override { return ++next_; }
  void DestroyRenderbuffer(uint32_t) override {}
  uint32_t CreateBuffer(uint32_t size, int) override {
    buffers_[++next_].size = size;
    return next_;
  }
  // A buffer's bytes are made as far as it is written (a large static stream holds few).
  uint8_t* MapBuffer(uint32_t name, uint32_t offset, uint32_t size, BufferWrite) override {
    auto it = buffers_.find(name);
    // Testing the offset first keeps the subtraction from wrapping, and avoids a sum that could
    // overflow. With a size of 100 and an offset of 90, a request for 20 exceeds the remaining 10
    // and gets null.
    if (it == buffers_.end() || offset > it->second.size || size > it->second.size - offset) return nullptr;
    // Growth keeps earlier bytes and zeroes new ones, but may move the storage, so a pointer from
    // an earlier mapping of this buffer must not be used afterwards.
    if (it->second.bytes.size() < size_t(offset) + size) it->second.bytes.resize(size_t(offset) + size);
    return it->second.bytes.data() + offset;
  }
  void UnmapBuffer(uint32_t) override {}
  // Frees the bytes, so pointers from MapBuffer end here; an unknown name is ignored.
  void DestroyBuffer(uint32_t name) override { buffers_.erase(name); }
  void SetTargets(const TargetRef&, const TargetRef&) override {}
  void Clear(uint32_t, uint32_t, float, uint32_t, const DrawState&) override {}
  // Each draw counts as one, with no merging.
  void Draw(const DrawCall&, const DrawState&) override { ++draws_; }
  uint64_t DrawCallsSent() const override { return draws_; }
  int Blit(const TargetRef&, const Rect&, const TargetRef&, const Rect&, int) override { return 1; }
  int Read(const TargetRef& src, const Rect& rect, uint8_t* out, uint32_t pitch) override {
    // Bytes cleared per row: a rectangle from 10 to 14 with 4-byte units gives 16. Rows start
    // pitch bytes apart, counted from rect.top, and the padding after each is left alone.
    uint32_t row = uint32_t(rect.right - rect.left) * FormatUnitBytes(src.format);
    for (int32_t y = rect.top; y < rect.bottom; ++y)
      for (uint32_t x = 0; x < row; ++x) out[size_t(y - rect.top) * pitch + x] = 0;
    return 1;
  }
  // Succeeds whatever the sources hold, and leaves the message string unwritten.
  uint32_t CompileProgram(const std::string&, const std::string&, std::string*) override { return ++next_; }
  void DestroyProgram(uint32_t) override {}
  const void** ProgramUser(uint32_t) override { return nullptr; }
  int UniformLocation(uint32_t, const char*) override { return 0; }
  void UseProgram(uint32_t) override {}
  void SetUniform(int, ParamType, uint32_t, const float*) override {}
  void SetSamplerUnit(int, int) override {}
  void BindTexture(int, uint32_t, uint8_t) override {}
  void PushGroup(const char*) override {}
  void PopGroup() override {}
  void BeginPixelCount() override {}
  void EndPixelCount() override {}
  void SetDrawCondition(int) override {}
  void SetDrawArea(const Rect*) override {}

 private:
  // Incremented before use, so the first name is 1.
  uint32_t next_ = 0;
  uint64_t draws_ = 0;
  struct Buffer {
    uint32_t size = 0;
    std::vector<uint8_t> bytes;
  };
  std::unordered_map<uint32_t, Buffer> buffers_;
};

}  // namespace

std::unique_ptr<Backend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace host::gfx

// Texture objects: each wraps one image file that already lies in memory (normally an
// entry of a loaded pack, which must outlive it) and decodes it into a locked surface on
// every upload; Load only checks the header. Formats: HIP images (raw or run coded, 8, 16
// or 32 bits, optionally cropped), HIP palettes ("HIP" or "HPAL", 256 ARGB entries), DDS
// files, custom palettes the game edits, and composites drawn from several HIP images.
// Readers check every offset against the image's size and decoders never write past
// width x height of the surface or height x pitch bytes; a broken image decodes to what
// fits and leaves the rest as it was. Texture lists own these objects. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/byte_view.h"
#include "engine/core/ptr_table.h"

// Decode flags.
enum : uint32_t {
  kDecodeClearAlpha0 = 0x100,    // palette entry 0 fully transparent
  kDecodeClearAlpha255 = 0x200,  // palette entry 255 fully transparent
  kDecodeWideIndex = 0x1000,     // 8-bit indices written as 32-bit words
};

class VX_CTexture {
 public:
  virtual ~VX_CTexture() = default;
  virtual uint32_t Load(const void* image, uint32_t size) = 0;
  virtual uint32_t Decode(void* dst, uint32_t width, uint32_t height, uint32_t pitch, uint32_t flags) = 0;
  virtual uint32_t Encode(const void*, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
  virtual uint32_t GetDataSize() = 0;
  virtual uint32_t GetFormat() = 0;
  virtual uint32_t GetWidth() = 0;
  virtual uint32_t GetHeight() = 0;
  virtual uint32_t GetImageWidth() { return GetWidth(); }
  virtual uint32_t GetImageHeight() { return GetHeight(); }
  virtual const void* GetData() = 0;
  // Origin of a cropped image inside its source; 0 for an image that is not cropped.
  virtual uint32_t GetCropX() const { return 0; }
  virtual uint32_t GetCropY() const { return 0; }

  uint32_t dirty = 0;

 protected:
  VX_ByteView image_;
};

class VX_CTexture_HIP : public VX_CTexture {
 public:
  uint32_t Load(const void* image, uint32_t size) override;
  uint32_t Decode(void* dst, uint32_t width, uint32_t height, uint32_t pitch, uint32_t flags) override;
  uint32_t GetDataSize() override { return header[2]; }
  uint32_t GetFormat() override;
  uint32_t GetWidth() override;
  uint32_t GetHeight() override;
  const void* GetData() override;
  uint32_t GetCropX() const override;
  uint32_t GetCropY() const override;

  // The pixel stream (after the header, extension and palette), empty when out of range.
  VX_ByteView PixelData() const;
  uint32_t FormatByte() const { return header[6] & 0xFF; }
  uint32_t Cropped() const { return header[6] & 0x20000000; }

  uint32_t header[16] = {};
  uint32_t options = 0;  // bit 0: report and decode only the crop rectangle
  const char* name = nullptr;  // the registering caller's name for it (not owned)
};

class VX_CTexture_DDS : public VX_CTexture {
 public:
  struct Mip {
    uint32_t offset;  // from the file start
    uint32_t size;
    uint32_t width;
  };

  uint32_t Load(const void* image, uint32_t size) override;
  uint32_t Decode(void* dst, uint32_t width, uint32_t height, uint32_t pitch, uint32_t flags) override;
  uint32_t GetDataSize() override { return chainSize_ + 128; }
  uint32_t GetFormat() override;
  uint32_t GetWidth() override { return header_[3]; }
  uint32_t GetHeight() override { return header_[2]; }
  const void* GetData() override { return image_.At(128, 0); }
  uint32_t MipCount() const { return mipCount_; }
  const Mip* GetMip(uint32_t i) const { return i < mipCount_ ? &mips_[i] : nullptr; }
  uint32_t LevelSize() const { return levelSize_; }

 private:
  uint32_t header_[31] = {};  // the 124 header bytes after the magic
  uint32_t levelSize_ = 0;
  uint32_t chainSize_ = 0;
  std::unique_ptr<Mip[]> mips_;
  uint32_t mipCount_ = 0;
};

class VX_CPalette_HIP : public VX_CTexture {
 public:
  uint32_t Load(const void* image, uint32_t size) override;
  uint32_t Decode(void* dst, uint32_t width, uint32_t height, uint32_t pitch, uint32_t flags) override;
  uint32_t GetDataSize() override { return 1024; }
  uint32_t GetFormat() override { return 32; }
  uint32_t GetWidth() override { return 256; }
  uint32_t GetHeight() override { return 1; }
  const void* GetData() override;

 private:
  uint32_t header_[8] = {};
};

class VX_CPalette_Custom : public VX_CTexture {
 public:
  static constexpr uint32_t kBytes = 2048;

  uint32_t Load(const void*, uint32_t) override { return 1; }
  uint32_t Decode(void* dst, uint32_t width, uint32_t height, uint32_t pitch, uint32_t flags) override;
  uint32_t GetDataSize() override { return uint32_t(count_) * bits_; }
  uint32_t GetFormat() override { return bits_; }
  uint32_t GetWidth() override { return uint32_t(count_); }
  uint32_t GetHeight() override { return 1; }
  const void* GetData() override;

  // Entries beyond the 2,048-byte copies are cut off; SetEntry and GetEntry reach any
  // entry inside them, past the count too.
  void Setup(int32_t count, uint32_t bits);
  void CopyFrom(VX_CTexture* source);
  void Restore();
  void SetEntry(uint32_t i, uint32_t value);
  uint32_t GetEntry(uint32_t i) const;

 private:
  uint32_t Bytes() const { return uint32_t(count_) * bits_ / 8; }
  uint8_t base_[kBytes] = {};
  uint8_t work_[kBytes] = {};
  int32_t count_ = 0;
  uint32_t bits_ = 32;
  uint32_t start_ = 0;
};

class VX_CCompTexture : public VX_CTexture {
 public:
  virtual int Init(uint32_t images, uint32_t placements) = 0;
  virtual int AddImage(const void* image, uint32_t size, uint32_t* index) = 0;
  virtual int AddPlacement(uint32_t image, uint32_t x, uint32_t y, uint32_t blend) = 0;
  virtual int ClearPlacements() = 0;
  virtual void SetFormat(uint32_t bits) = 0;
  virtual void SetWidth(uint32_t w) = 0;
  virtual void SetHeight(uint32_t h) = 0;
};

class VX_CTexture_CmpHIP : public VX_CCompTexture {
 public:
  struct Placement {
    uint32_t image, x, y, blend;
  };

  uint32_t Load(const void*, uint32_t) override { return 1; }
  uint32_t Decode(void* dst, uint32_t width, uint32_t height, uint32_t pitch, uint32_t flags) override;
  uint32_t GetDataSize() override { return 0; }
  uint32_t GetFormat() override { return bits_; }
  uint32_t GetWidth() override { return width_; }
  uint32_t GetHeight() override { return height_; }
  const void* GetData() override { return nullptr; }

  int Init(uint32_t images, uint32_t placements) override;
  int AddImage(const void* image, uint32_t size, uint32_t* index) override;
  int AddPlacement(uint32_t image, uint32_t x, uint32_t y, uint32_t blend) override;
  int ClearPlacements() override;
  void SetFormat(uint32_t bits) override { bits_ = bits; }
  void SetWidth(uint32_t w) override { width_ = w; }
  void SetHeight(uint32_t h) override { height_ = h; }
  uint32_t PlacementCount() const { return placementCount_; }

 private:
  uint32_t imageCapacity_ = 0, imageCount_ = 0;
  std::unique_ptr<VX_CTexture_HIP[]> images_;
  uint32_t placementCapacity_ = 0, placementCount_ = 0;
  std::unique_ptr<Placement[]> placements_;
  uint32_t bits_ = 32, width_ = 0, height_ = 0;
};

class VX_CTextureFactory : public VX_Factory<VX_CTexture> {};

template <typename T>
class VX_TextureFactoryOf : public VX_CTextureFactory {
 public:
  VX_CTexture* Create() override { return new T(); }
};

class VX_CTextureFactory_HIP final : public VX_TextureFactoryOf<VX_CTexture_HIP> {};
class VX_CTextureFactory_DDS final : public VX_TextureFactoryOf<VX_CTexture_DDS> {};
class VX_CTextureFactory_CmpHIP final : public VX_TextureFactoryOf<VX_CTexture_CmpHIP> {};
class VX_CPaletteFactory_HIP final : public VX_TextureFactoryOf<VX_CPalette_HIP> {};
class VX_CPaletteFactory_Custom final : public VX_TextureFactoryOf<VX_CPalette_Custom> {};

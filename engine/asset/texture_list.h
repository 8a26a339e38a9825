// Texture lists: a numbered set of texture objects (owned) and the device texture through
// which they reach the device. Drawing code asks the list to Upload texture i and then
// draws with GetDeviceTexture (shaders use GetDrawTexture, which also serves movie lists).
// Static lists decode once into a managed texture (at once, or when first drawn: then the
// texture reads its image only while it is decoded); dynamic lists decode into a staging
// texture and copy it to the next of five device textures, skipping the work when i is
// already current and unchanged; joint lists borrow one of the joint device's shared
// entries; post-effect lists own a render target. Lists live in the texture-list table.
// Dynamic, joint and post-effect lists register with the device-resource registry and
// come back after a reset with nothing uploaded. Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/asset/texture.h"
#include "engine/core/ptr_table.h"
#include "host/gfx/device.h"

class VXSTEAM_CTextureList;

class VX_CTextureList {
 public:
  virtual ~VX_CTextureList();
  // The platform list this is, without a type query per draw; null for other kinds.
  virtual VXSTEAM_CTextureList* Platform() { return nullptr; }
  virtual int Capture(uint32_t) { return 0; }
  virtual int Setup(uint32_t, uint32_t, uint32_t, uint32_t) { return 1; }
  virtual int Upload(uint32_t, uint32_t) { return 1; }
  // Upload of texture i (flags as Upload's), put off by a platform list until it is first
  // drawn or asked about its device texture: a picture that may never show costs no decode
  // and no device memory. Given the image (size bytes), a static list keeps its bytes
  // deflated until then, so the image may go away now; without, the texture's image must
  // outlive the list. 0 when the list holds no texture i.
  virtual int UploadWhenDrawn(uint32_t i, uint32_t flags, const void*, uint32_t) { return Upload(i, flags); }
  virtual uint32_t GetWidth() { return 0; }
  virtual uint32_t GetHeight() { return 0; }
  virtual uint32_t GetBitsPerPixel() { return 0; }
  virtual uint32_t GetMipLevels() { return 0; }
  virtual uint32_t GetKind() { return 0; }
  virtual int ReleaseDevice() { return 1; }
  // A render target's pixels are given back; its next write makes their storage again.
  virtual int DropPixels() { return 1; }
  virtual int IsUploaded(uint32_t) { return 1; }
  // Whether texture i can be drawn now: a dynamic list answers whether it holds i, a joint
  // list places i on its shared surface, a plain list answers 1.
  virtual int PrepareTexture(uint32_t) { return 1; }

  int Reset(uint32_t n);
  // Appends a texture made by the factory and given the image (whatever its Load says);
  // 0 when the list is full or the factory makes nothing.
  int AddTexture(const void* image, uint32_t size, VX_CTextureFactory* factory, uint32_t* index);
  VX_CTexture* GetTexture(uint32_t i) const { return i < count_ ? textures_[i].get() : nullptr; }
  uint32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

  uint32_t typeWord = 0;  // 1: a movie texture

 protected:
  std::unique_ptr<std::unique_ptr<VX_CTexture>[]> textures_;
  int32_t capacity_ = 0;
  uint32_t count_ = 0;
};

class VXSTEAM_CTextureList : public VX_CTextureList {
 public:
  VXSTEAM_CTextureList* Platform() override { return this; }
  uint32_t GetWidth() override { return width_; }
  uint32_t GetHeight() override { return height_; }
  uint32_t GetBitsPerPixel() override { return bits_; }
  uint32_t GetMipLevels() override { return mips_; }
  uint32_t GetKind() override { return kind_; }
  virtual host::gfx::Texture* GetDeviceTexture() {
    MakeReady();
    return texture_;
  }
  virtual int OnDeviceLost() { return ReleaseDevice(); }
  // A movie list's display texture (none here).
  virtual host::gfx::Texture* GetMovieTexture() { return nullptr; }
  host::gfx::Texture* GetDrawTexture() { return typeWord == 1 ? GetMovieTexture() : GetDeviceTexture(); }
  // Whether the drawn texture is known to have alpha 255 in every texel (a list whose one
  // 32-bit image fills its texture exactly, found when it is uploaded).
  bool Opaque() const {
    MakeReady();
    return opaque_;
  }
  // Narrows the image rectangle u0..u1 x v0..v1 (0 to 1 across the image) to the part
  // whose texels a point sample can find visible (alpha above 0), in cells of a few texels
  // with a texel to spare; false when none is. Unchanged where the list knows no cells.
  bool NarrowToVisible(float* u0, float* v0, float* u1, float* v1) const;
  // A number that changes whenever NarrowToVisible's answers may change (a new image, size
  // or device texture), never the same for two lists: narrowings kept under it hold.
  uint64_t CellsStamp() const { return cellsStamp_; }
  // u0, v0, u1, v1 of the list's image inside the device texture.
  const float* UVRect() const {
    MakeReady();
    return uv_;
  }
  // Device format of a list's bits per pixel: 8 alpha, 16 alpha-luminance, else ARGB.
  static host::gfx::Format FormatForBits(uint32_t bits);
  int UploadWhenDrawn(uint32_t i, uint32_t flags, const void* image, uint32_t size) override;
  // Whether an upload is noted and not yet made.
  bool UploadWaits() const { return uploadWaits_; }

 protected:
  // Makes the noted upload now.
  void MakeReady() const {
    if (uploadWaits_) const_cast<VXSTEAM_CTextureList*>(this)->UploadNoted();
  }
  void UploadNoted();
  // Keeps texture i's image bytes for a later upload; false when this list cannot.
  virtual bool KeepImage(uint32_t, const void*, uint32_t) { return false; }
  // Marks the visible cells of the decoded level 0 (locked) of a list that is not opaque.
  void FindVisibleCells(const host::gfx::LockedRect& locked);
  // The first and last visible column and row of cells (box) within cells x0..x1 x y0..y1;
  // box[0] is UINT32_MAX when no cell there is visible.
  void SearchCells(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t box[4]) const;
  void Store(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips, uint32_t kind);
  // Adds the wide-index flag when the device cannot make 8-bit alpha textures.
  static uint32_t UploadFlags(uint32_t flags);
  // Forgets the visible cells (nothing is narrowed until they are found again).
  void ForgetVisibleCells();
  static uint64_t NewCellsStamp();

  host::gfx::Texture* texture_ = nullptr;
  uint32_t width_ = 0, height_ = 0, bits_ = 0, mips_ = 0, kind_ = 0;
  bool uploadWaits_ = false;
  uint32_t notedIndex_ = 0, notedFlags_ = 0;
  float uv_[4] = {0, 0, 1, 1};
  bool opaque_ = false;
  // Cells of cellSize_ x cellSize_ texels of the image, row by row: 1 where a texel has
  // alpha above 0 (a 32-bit image with some alpha below 255), else empty; the cells are as
  // small as kMaxVisibleCells allows, and visibleBox_ holds the first and last visible
  // column and row of cells.
  static constexpr uint32_t kMaxVisibleCells = 4096;
  std::vector<uint8_t> visibleCells_;
  uint32_t cellSize_ = 1, cellColumns_ = 0, visibleBox_[4] = {};
  uint64_t cellsStamp_ = NewCellsStamp();
  // The latest searches of visibleCells_, by the cell range asked (0: none yet) with the
  // box found (left UINT32_MAX: none): screens ask the same few pieces of an image each
  // frame. A new range replaces the oldest search.
  struct CellSearch {
    uint64_t asked = 0;
    uint32_t found[4] = {};
  };
  mutable std::array<CellSearch, 16> cellSearches_{};
  mutable uint32_t nextCellSearch_ = 0;
};

class VXSTEAM_CStaticTextureList final : public VXSTEAM_CTextureList {
 public:
  ~VXSTEAM_CStaticTextureList() override;
  int Setup(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) override;
  int Upload(uint32_t i, uint32_t flags) override;
  int ReleaseDevice() override;

 private:
  bool KeepImage(uint32_t i, const void* image, uint32_t size) override;
  // The image of texture keptIndex_ (-1: none), deflated: each upload of that texture
  // inflates it for the decode alone.
  std::vector<uint8_t> deflated_;
  int32_t keptIndex_ = -1;
  uint32_t imageSize_ = 0;
};

class VXSTEAM_CDynamicTextureList final : public VXSTEAM_CTextureList {
 public:
  static constexpr uint32_t kRing = 5;
  ~VXSTEAM_CDynamicTextureList() override;
  int Setup(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) override;
  int Upload(uint32_t i, uint32_t flags) override;
  int ReleaseDevice() override;
  int IsUploaded(uint32_t i) override { return currentIndex_ == int32_t(i) ? 1 : 0; }
  int PrepareTexture(uint32_t i) override { return IsUploaded(i); }
  host::gfx::Texture* GetDeviceTexture() override { return ring_[ringPosition_]; }
  int OnDeviceLost() override;
  int Restore();
  uint32_t RingPosition() const { return ringPosition_; }
  int32_t CurrentIndex() const { return currentIndex_; }

 private:
  void ReleaseRing();
  bool EveryImageCoversTheList() const;
  host::gfx::Texture* ring_[kRing] = {};
  host::gfx::Texture* staging_ = nullptr;
  int32_t currentIndex_ = -1;
  uint32_t ringPosition_ = kRing - 1;
};

class VXSTEAM_CJointTextureDevice {
 public:
  struct Entry {
    host::gfx::Texture* texture = nullptr;
    const VX_CTextureList* owner = nullptr;
    int32_t index = -1;
    uint32_t age = 0;
    uint32_t evictable = 1;
  };

  static VXSTEAM_CJointTextureDevice* GetInstance();
  virtual ~VXSTEAM_CJointTextureDevice();
  // Releases every entry's texture and the staging texture.
  virtual int ReleaseAll();

  int Init(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips, uint32_t entries);
  // Makes the entries' textures again, every entry free.
  int Restore();
  void SetReserve(uint32_t reserve) { reserve_ = reserve; }
  Entry* Acquire(const VX_CTextureList* list, uint32_t index, uint32_t flags);
  Entry* Holds(const VX_CTextureList* list, uint32_t index);
  void Age();
  // Frees every entry the list holds (the list is going away).
  void Forget(const VX_CTextureList* list);

  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  uint32_t Bits() const { return bits_; }
  uint32_t Mips() const { return mips_; }
  uint32_t EntryCount() const { return uint32_t(entries_.size()); }
  Entry* GetEntry(uint32_t i) { return i < entries_.size() ? &entries_[i] : nullptr; }

 private:
  std::vector<Entry> entries_;
  // One staging texture serves every entry: a picture is decoded into it and copied to
  // its entry at once, so it holds nothing between acquisitions.
  host::gfx::Texture* staging_ = nullptr;
  std::vector<std::pair<uint32_t, uint32_t>> order_;  // entry, age; oldest first
  uint32_t reserve_ = 0;
  uint32_t width_ = 0, height_ = 0, bits_ = 0, mips_ = 0;
};

class VXSTEAM_CJointDynamicTextureList final : public VXSTEAM_CTextureList {
 public:
  ~VXSTEAM_CJointDynamicTextureList() override;
  int Setup(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) override;
  int Upload(uint32_t i, uint32_t flags) override;
  int ReleaseDevice() override;
  int IsUploaded(uint32_t i) override;
  int PrepareTexture(uint32_t i) override { return Upload(i, 0); }
  host::gfx::Texture* GetDeviceTexture() override { return entry_ ? entry_->texture : nullptr; }

 private:
  VXSTEAM_CJointTextureDevice::Entry* entry_ = nullptr;
};

class VXSTEAM_CPostEffectTextureList final : public VXSTEAM_CTextureList {
 public:
  ~VXSTEAM_CPostEffectTextureList() override;
  int Setup(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) override;
  int Capture(uint32_t i) override;
  int ReleaseDevice() override;
  int DropPixels() override { return Restore(); }
  int Restore();
};

class VX_CTextureListFactory : public VX_Factory<VX_CTextureList> {};

template <typename T>
class VX_TextureListFactoryOf : public VX_CTextureListFactory {
 public:
  VX_CTextureList* Create() override { return new T(); }
};

class VXSTEAM_CStaticTextureListFactory final : public VX_TextureListFactoryOf<VXSTEAM_CStaticTextureList> {};
class VXSTEAM_CDynamicTextureListFactory final : public VX_TextureListFactoryOf<VXSTEAM_CDynamicTextureList> {};
class VXSTEAM_CJointDynamicTextureListFactory final
    : public VX_TextureListFactoryOf<VXSTEAM_CJointDynamicTextureList> {};
class VXSTEAM_CPostEffectTextureListFactory final : public VX_TextureListFactoryOf<VXSTEAM_CPostEffectTextureList> {};

class VX_TextureListTable : public VX_PtrTable<VX_CTextureList> {
 public:
  static constexpr uint32_t kCapacity = 1500;
  using VX_PtrTable<VX_CTextureList>::Get;
  static VX_TextureListTable* Get();
};

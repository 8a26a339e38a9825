/*
 * Turns the decoded images of a list into device textures, under four storage schemes. Reset and
 * AddTexture fill a list, Setup fixes its size, and Upload decodes one image at a time. Static
 * lists make a new managed texture per upload and map its visible parts, so that drawn rectangles
 * can be narrowed. Dynamic lists decode into a staging texture and copy it to the next of a ring,
 * while joint lists share one cache whose entries are reused by age. Post-effect lists hold a
 * render target that can be read back. Textures in the default pool are released and made again
 * through registered device callbacks.
 */
#include "engine/asset/texture_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>

#include <zlib.h>

#include "engine/render/device_renderer.h"
#include "engine/render/device_resource_registry.h"

using namespace host::gfx;

namespace {

Device* TheDevice() { return VXSTEAM_CRenderer::Get()->GetDevice(); }

// GetFormat answers with either a bit count or a DXT format code, so one switch takes both; 32 and
// every value not listed become kFmtA8R8G8B8.
Format FormatOfTexture(VX_CTexture* t) {
  switch (t->GetFormat()) {
    case 8:
      return kFmtA8;
    case 16:
      return kFmtA8L8;
    case kFmtDXT1:
    case kFmtDXT2:
    case kFmtDXT3:
    case kFmtDXT4:
    case kFmtDXT5:
      return Format(t->GetFormat());
    default:
      return kFmtA8R8G8B8;
  }
}

// The format the device will make for a request, as the effect library would substitute.
Format Supported(Format f) { return f == kFmtA8 && !VXSTEAM_CRenderer::Get()->SupportsA8() ? kFmtA8R8G8B8 : f; }

// Returns null for a missing device, a zero side or a failed creation. The format made can differ
// from f: without A8 support an A8 request becomes 32 bits wide, and whoever decodes into it must
// pass kDecodeWideIndex.
Texture* MakeTexture(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, Format f, Pool pool) {
  Device* device = TheDevice();
  Texture* t = nullptr;
  if (!device || w == 0 || h == 0 || !Succeeded(device->CreateTexture(w, h, levels, usage, Supported(f), pool, &t)))
    return nullptr;
  return t;
}

// Whether every texel of a 32-bit level that the image fills exactly has alpha 255.
bool EveryTexelOpaque(const LockedRect& locked, const SurfaceDesc& desc, uint32_t width, uint32_t height) {
  // The size must match exactly, since texels of a larger level that the image does not cover
  // could hold any alpha.
  if (desc.format != kFmtA8R8G8B8 || desc.width != width || desc.height != height || !locked.bits) return false;
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * uint32_t(locked.pitch);
    for (uint32_t x = 0; x < width; ++x)
      if (row[4 * x + 3] != 0xFF) return false;
  }
  return true;
}

// Marks each cell of `cell` x `cell` texels of the image in a 32-bit level that holds a
// texel with alpha above 0; empty for other levels.
std::vector<uint8_t> VisibleCells(const LockedRect& locked, const SurfaceDesc& desc, uint32_t width, uint32_t height,
                                  uint32_t cell) {
  std::vector<uint8_t> cells;
  if (desc.format != kFmtA8R8G8B8 || desc.width < width || desc.height < height || !locked.bits) return cells;
  // Rounded up so that a partial cell at the edge counts: 10 texels in cells of 4 give (10 + 3) /
  // 4 = 3 columns, the last covering 2 texels.
  const uint32_t columns = (width + cell - 1) / cell;
  cells.assign(size_t(columns) * ((height + cell - 1) / cell), 0);
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * uint32_t(locked.pitch);
    uint8_t* cellRow = cells.data() + size_t(y / cell) * columns;
    for (uint32_t x = 0; x < width; ++x)
      if (row[4 * x + 3] != 0) cellRow[x / cell] = 1;
  }
  return cells;
}

// Locks level 0 whole, decodes texture i into it and unlocks; 1 when the unlock worked.
// `opaque` (when given) tells whether the image fills the level with alpha 255 throughout;
// `inspect` (when given) sees the decoded level before the unlock.
int DecodeInto(Texture* target, VX_CTexture* texture, uint32_t width, uint32_t height, uint32_t flags,
               bool* opaque = nullptr, const std::function<void(const LockedRect&)>& inspect = {}) {
  LockedRect locked;
  if (!target || !Succeeded(target->LockRect(0, &locked, nullptr, 0))) return 0;
  SurfaceDesc desc;
  target->GetLevelDesc(0, &desc);
  // Compressed levels hold rows of 4x4 blocks: the decoder's extent is height x pitch bytes.
  uint32_t rows = RowCount(desc.format, std::min(height, desc.height));
  // For a block compressed level 256 texels high, rows is 64 while the width stays in texels. The
  // result of Decode is not checked, so a broken image still counts as uploaded with whatever
  // fitted.
  texture->Decode(locked.bits, std::min(width, desc.width), rows, uint32_t(locked.pitch), flags);
  // Must be set before inspect runs: the static list passes its own opaque_ here, and
  // FindVisibleCells reads it to skip opaque images.
  if (opaque) *opaque = EveryTexelOpaque(locked, desc, width, height);
  if (inspect) inspect(locked);
  return Succeeded(target->UnlockRect(0)) ? 1 : 0;
}

}  // namespace

using TexReleaseDelegate = VX_MemberDelegate<VXSTEAM_CTextureList, &VXSTEAM_CTextureList::OnDeviceLost>;

VX_CTextureList::~VX_CTextureList() {
  for (uint32_t i = count_; i-- > 0;) textures_[i].reset();
}

// Destroys the old textures from last to first and makes n empty slots, so indexes handed out
// earlier no longer hold.
int VX_CTextureList::Reset(uint32_t n) {
  for (uint32_t i = count_; i-- > 0;) textures_[i].reset();
  textures_.reset(new std::unique_ptr<VX_CTexture>[n]);
  capacity_ = int32_t(n);
  count_ = 0;
  return 1;
}

int VX_CTextureList::AddTexture(const void* image, uint32_t size, VX_CTextureFactory* factory, uint32_t* index) {
  if (int64_t(count_) >= capacity_ || !factory) return 0;
  VX_CTexture* texture = factory->Create();
  if (!texture) return 0;
  // The result of Load is not checked: a broken image still takes its slot, so the indexes of
  // later images stay in step with the order of adding.
  texture->Load(image, size);
  textures_[count_].reset(texture);
  if (index) *index = count_;
  ++count_;
  return 1;
}

void VXSTEAM_CTextureList::Store(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips, uint32_t kind) {
  cellsStamp_ = NewCellsStamp();
  width_ = width;
  height_ = height;
  bits_ = bits;
  mips_ = mips;
  kind_ = kind;
}

// Without A8 support MakeTexture creates a 32-bit texture for an 8-bit image; a decoder writing
// single bytes would fill only a quarter of each row.
uint32_t VXSTEAM_CTextureList::UploadFlags(uint32_t flags) {
  return VXSTEAM_CRenderer::Get()->SupportsA8() ? flags : flags | kDecodeWideIndex;
}

// Only one upload can wait per list: a second call replaces the index and flags noted before.
// Without an image argument, the bytes the texture was loaded from must still be there when
// UploadNoted runs.
int VXSTEAM_CTextureList::UploadWhenDrawn(uint32_t i, uint32_t flags, const void* image, uint32_t size) {
  if (!GetTexture(i)) return 0;
  // Bytes that cannot be kept are decoded while they are still there.
  if (image && !KeepImage(i, image, size)) return Upload(i, flags);
  uploadWaits_ = true;
  notedIndex_ = i;
  notedFlags_ = flags;
  return 1;
}

void VXSTEAM_CTextureList::UploadNoted() {
  // Cleared before the upload, so a failed one does not stay noted.
  uploadWaits_ = false;
  Upload(notedIndex_, notedFlags_);
}

// Shrinks a texture rectangle to the part with visible cells and returns false when it has none,
// so there is nothing to draw. Without cells, or with coordinates outside 0 to 1, reversed or NaN,
// it returns true and leaves the rectangle alone; the negated test is what catches NaN.
bool VXSTEAM_CTextureList::NarrowToVisible(float* u0, float* v0, float* u1, float* v1) const {
  MakeReady();
  if (visibleCells_.empty() || !(*u0 >= 0.0f && *u1 <= 1.0f && *v0 >= 0.0f && *v1 <= 1.0f && *u0 <= *u1 && *v0 <= *v1))
    return true;
  const float w = float(width_), h = float(height_), cell = float(cellSize_);
  // The cells of the texels a sample inside the rectangle can find, one to spare each side.
  const auto cellOf = [cell](float t, float size, float spare) {
    // With 256 texels in cells of 2, a left edge of 0.5 gives (128 - 1) / 2, cell 63, and a right
    // edge of 0.75 gives (192 + 1) / 2, cell 96. The clamp keeps an edge at 1.0 inside the last
    // cell.
    return uint32_t(std::clamp(std::floor(t * size) + spare, 0.0f, size - 1.0f) / cell);
  };
  const uint32_t x0 = cellOf(*u0, w, -1.0f), x1 = cellOf(*u1, w, 1.0f);
  const uint32_t y0 = cellOf(*v0, h, -1.0f), y1 = cellOf(*v1, h, 1.0f);
  uint32_t left = visibleBox_[0], top = visibleBox_[1], right = visibleBox_[2], bottom = visibleBox_[3];
  // An image without a visible cell keeps left at UINT32_MAX and right at 0, so the first test
  // rejects every rectangle.
  if (left > right || x1 < left || x0 > right || y1 < top || y0 > bottom) return false;
  // A rectangle around every visible cell needs no search.
  if (x0 > left || x1 < right || y0 > top || y1 < bottom) {
    // Cell indexes are below 4,096, so 12 bits each hold them.
    const uint64_t asked = 1ull << 48 | uint64_t(x0) | uint64_t(x1) << 12 | uint64_t(y0) << 24 | uint64_t(y1) << 36;
    // Bit 48 is set in every key, so a zero key in a cleared slot cannot pass for the rectangle of
    // cell 0 alone, whose other bits are all zero.
    const CellSearch* search = std::find_if(cellSearches_.begin(), cellSearches_.end(),
                                            [asked](const CellSearch& kept) { return kept.asked == asked; });
    if (search == cellSearches_.end()) {
      // Slots are refilled in rotation, whatever their last use. Empty results are kept too, so
      // asking again for an invisible rectangle costs no search.
      CellSearch& oldest = cellSearches_[nextCellSearch_++ % cellSearches_.size()];
      oldest.asked = asked;
      SearchCells(x0, y0, x1, y1, oldest.found);
      search = &oldest;
    }
    // In a 256-wide image with cells of 2, left = 70 and right = 80 narrow u to (140 - 1) / 256
    // and (162 + 1) / 256; the max and min below never widen what was asked.
    left = search->found[0], top = search->found[1], right = search->found[2], bottom = search->found[3];
    if (left == UINT32_MAX) return false;
  }
  // The visible cells, a texel to spare, within the rectangle.
  *u0 = std::max(*u0, (float(left) * cell - 1.0f) / w), *u1 = std::min(*u1, (float(right + 1) * cell + 1.0f) / w);
  *v0 = std::max(*v0, (float(top) * cell - 1.0f) / h), *v1 = std::min(*v1, (float(bottom + 1) * cell + 1.0f) / h);
  return true;
}

// Finds the smallest box around the visible cells of a range whose ends are included. Searching
// for the byte 1 is enough because VisibleCells writes only 0 and 1. box[0] stays UINT32_MAX when
// nothing is found, which the caller tests.
void VXSTEAM_CTextureList::SearchCells(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t box[4]) const {
  box[0] = box[1] = UINT32_MAX, box[2] = box[3] = 0;
  const size_t span = x1 - x0 + 1;
  for (uint32_t y = y0; y <= y1; ++y) {
    const uint8_t* row = visibleCells_.data() + size_t(y) * cellColumns_ + x0;
    const void* first = std::memchr(row, 1, span);
    if (!first) continue;
    const void* last = memrchr(row, 1, span);
    box[0] = std::min(box[0], x0 + uint32_t(static_cast<const uint8_t*>(first) - row));
    box[2] = std::max(box[2], x0 + uint32_t(static_cast<const uint8_t*>(last) - row));
    // Rows come in rising order, so the latest row with a hit is the bottom edge and needs no max.
    box[1] = std::min(box[1], y), box[3] = y;
  }
}

// One counter serves all lists, so no two lists share a stamp and a list never gets an earlier one
// back. The first stamp is 1; 0 is not handed out.
uint64_t VXSTEAM_CTextureList::NewCellsStamp() {
  static uint64_t last = 0;
  return ++last;
}

// With the cells empty, NarrowToVisible lets every rectangle through unchanged, which holds for
// any image until new cells are found.
void VXSTEAM_CTextureList::ForgetVisibleCells() {
  visibleCells_.clear();
  cellsStamp_ = NewCellsStamp();
}

// Has to run while the level is still locked, hence the call from inside DecodeInto. An opaque
// image gets no cells, as nothing could be cut away.
void VXSTEAM_CTextureList::FindVisibleCells(const host::gfx::LockedRect& locked) {
  ForgetVisibleCells();
  cellSearches_.fill({});
  SurfaceDesc desc;
  if (opaque_ || !texture_ || !Succeeded(texture_->GetLevelDesc(0, &desc))) return;
  cellSize_ = 1;
  // Doubles the cell until the grid fits the limit: 1000 x 600 texels make 600,000 cells of size
  // 1, 150,000 of size 2 and 37,500 of size 4.
  while (size_t((width_ + cellSize_ - 1) / cellSize_) * ((height_ + cellSize_ - 1) / cellSize_) > kMaxVisibleCells)
    cellSize_ *= 2;
  cellColumns_ = (width_ + cellSize_ - 1) / cellSize_;
  visibleCells_ = VisibleCells(locked, desc, width_, height_, cellSize_);
  visibleBox_[0] = visibleBox_[1] = UINT32_MAX, visibleBox_[2] = visibleBox_[3] = 0;
  for (size_t i = 0; i < visibleCells_.size(); ++i)
    if (visibleCells_[i]) {
      const uint32_t x = uint32_t(i % cellColumns_), y = uint32_t(i / cellColumns_);
      visibleBox_[0] = std::min(visibleBox_[0], x), visibleBox_[2] = std::max(visibleBox_[2], x);
      visibleBox_[1] = std::min(visibleBox_[1], y), visibleBox_[3] = std::max(visibleBox_[3], y);
    }
}

Format VXSTEAM_CTextureList::FormatForBits(uint32_t bits) {
  return bits == 8 ? kFmtA8 : bits == 16 ? kFmtA8L8 : kFmtA8R8G8B8;
}

// Static lists.

VXSTEAM_CStaticTextureList::~VXSTEAM_CStaticTextureList() { Release(texture_); }

// Only notes the shape. Upload makes the texture, and takes its format from the image rather than
// from bits.
int VXSTEAM_CStaticTextureList::Setup(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) {
  Store(width, height, bits, mips, 2);
  return 1;
}

int VXSTEAM_CStaticTextureList::Upload(uint32_t i, uint32_t flags) {
  uploadWaits_ = false;
  VX_CTexture* texture = GetTexture(i);
  if (!texture) return 0;
  // A kept image lives inflated only while it is decoded; as when the list was filled, the
  // texture is decoded whatever its Load says.
  std::unique_ptr<uint8_t[]> image;
  // The buffer is declared outside this block so that it outlives the decode below, which reads
  // the pixels through the texture.
  if (keptIndex_ == int32_t(i)) {
    image = std::make_unique<uint8_t[]>(imageSize_);
    uLongf length = imageSize_;
    // Fails before the old texture is released, so a kept copy that does not inflate to its full
    // length leaves the former texture, cells and coordinates in place.
    if (uncompress(image.get(), &length, deflated_.data(), deflated_.size()) != Z_OK || length != imageSize_) return 0;
    texture->Load(image.get(), imageSize_);
  }
  // A second upload replaces the texture rather than leaking the first one.
  Release(texture_);
  opaque_ = false;
  ForgetVisibleCells();
  texture_ = MakeTexture(width_, height_, 1, 0, FormatOfTexture(texture), Pool::Managed);
  if (!texture_) return 0;
  SurfaceDesc desc;
  texture_->GetLevelDesc(0, &desc);
  uv_[0] = uv_[1] = 0.0f;
  // The texture made may be larger than asked: 640 texels in a 1024-wide one put the image's right
  // edge at 0.625.
  uv_[2] = float(width_) / float(desc.width);
  uv_[3] = float(height_) / float(desc.height);
  // An 8-bit image widened to 32 bits keeps its palette index where alpha would be.
  const bool colours = FormatOfTexture(texture) == kFmtA8R8G8B8;
  return DecodeInto(texture_, texture, width_, height_, UploadFlags(flags), &opaque_,
                    [this, colours](const LockedRect& locked) {
                      if (colours) FindVisibleCells(locked);
                    });
}

// Holds a zlib copy of one image per list; keeping another replaces it. An empty image is refused
// and leaves the former copy alone, while a failed compression drops it.
bool VXSTEAM_CStaticTextureList::KeepImage(uint32_t i, const void* image, uint32_t size) {
  if (size == 0) return false;
  // Room for the worst case, since compress2 fails when its output does not fit. It then stores
  // the true length in packed, to which the vector is cut.
  uLongf packed = compressBound(size);
  deflated_.resize(packed);
  if (compress2(deflated_.data(), &packed, static_cast<const Bytef*>(image), size, Z_BEST_SPEED) != Z_OK) {
    deflated_ = {};
    keptIndex_ = -1;
    return false;
  }
  deflated_.resize(packed);
  deflated_.shrink_to_fit();
  keptIndex_ = int32_t(i);
  imageSize_ = size;
  return true;
}

// The kept image stays, so a later Upload can make the texture again from it.
int VXSTEAM_CStaticTextureList::ReleaseDevice() {
  Release(texture_);
  opaque_ = false;
  ForgetVisibleCells();
  return 1;
}

// Dynamic lists.

VXSTEAM_CDynamicTextureList::~VXSTEAM_CDynamicTextureList() {
  ReleaseDevice();
  // The registered callbacks hold this object's address and must not outlive it.
  VX_UnregisterDeviceResource(this);
}

void VXSTEAM_CDynamicTextureList::ReleaseRing() {
  for (Texture*& t : ring_) Release(t);
  // Upload steps forward before it writes, so starting at the last slot puts the next image into
  // slot 0.
  ringPosition_ = kRing - 1;
}

int VXSTEAM_CDynamicTextureList::Setup(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) {
  Store(width, height, bits, mips, 1);
  currentIndex_ = -1;
  if (!Restore()) return 0;
  // The former callbacks go first, so that a repeated Setup does not leave two pairs for one list.
  VX_UnregisterDeviceResource(this);
  VX_RegisterDeviceResource(new TexReleaseDelegate(this),
                            new VX_MemberDelegate<VXSTEAM_CDynamicTextureList, &VXSTEAM_CDynamicTextureList::Restore>(this));
  return 1;
}

int VXSTEAM_CDynamicTextureList::Restore() {
  ReleaseRing();
  Format format = FormatForBits(bits_);
  for (Texture*& t : ring_) {
    t = MakeTexture(width_, height_, mips_, kUsageDynamic, format, Pool::Default);
    if (!t) return 0;
  }
  if (!staging_) staging_ = MakeTexture(width_, height_, mips_, 0, format, Pool::SystemMem);
  return staging_ ? 1 : 0;
}

int VXSTEAM_CDynamicTextureList::Upload(uint32_t i, uint32_t flags) {
  flags = UploadFlags(flags);
  VX_CTexture* texture = GetTexture(i);
  if (!texture) return 0;
  // The image uploaded last needs no work unless it is marked dirty. The mark is not cleared here,
  // so an image left marked is decoded on every call.
  if (currentIndex_ == int32_t(i) && texture->dirty == 0) return 1;
  if (!staging_ || !DecodeInto(staging_, texture, width_, height_, flags)) return 0;
  uint32_t next = (ringPosition_ + 1) % kRing;
  if (!ring_[next] || !Succeeded(TheDevice()->UpdateTexture(staging_, ring_[next]))) return 0;
  // What the staging keeps shows only through a later image smaller than the list: where
  // every image covers the list, zeros serve as well and the pages go back.
  if (EveryImageCoversTheList()) staging_->DiscardMemory();
  // Moved on only after the copy succeeded, so after a failure both fields still name the last
  // good upload.
  ringPosition_ = next;
  currentIndex_ = int32_t(i);
  return 1;
}

// One image narrower or lower than the list is enough to say no, since the texels it leaves
// uncovered show what an earlier decode put into the staging.
bool VXSTEAM_CDynamicTextureList::EveryImageCoversTheList() const {
  for (uint32_t i = 0; i < count_; ++i)
    if (textures_[i]->GetWidth() < width_ || textures_[i]->GetHeight() < height_) return false;
  return true;
}

// The staging texture stays, as system memory is not lost with the device. The index of -1 makes
// the next Upload decode again into the new ring.
int VXSTEAM_CDynamicTextureList::OnDeviceLost() {
  ReleaseRing();
  currentIndex_ = -1;
  return 1;
}

int VXSTEAM_CDynamicTextureList::ReleaseDevice() {
  ReleaseRing();
  Release(staging_);
  return 1;
}

// The joint device.

VXSTEAM_CJointTextureDevice* VXSTEAM_CJointTextureDevice::GetInstance() {
  static VXSTEAM_CJointTextureDevice instance;
  return &instance;
}

VXSTEAM_CJointTextureDevice::~VXSTEAM_CJointTextureDevice() {
  ReleaseAll();
  VX_UnregisterDeviceResource(this);
}

// Also runs as the release callback, so it frees the textures but keeps the entries themselves for
// Restore to refill.
int VXSTEAM_CJointTextureDevice::ReleaseAll() {
  for (Entry& e : entries_) Release(e.texture);
  Release(staging_);
  return 1;
}

// Must run before any joint list is set up, because their Setup compares its arguments with the
// values stored here. order_ pairs an entry number with its age.
int VXSTEAM_CJointTextureDevice::Init(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips, uint32_t entries) {
  ReleaseAll();
  width_ = width;
  height_ = height;
  bits_ = bits;
  mips_ = mips;
  entries_.assign(entries, Entry());
  order_.clear();
  for (uint32_t i = 0; i < entries; ++i) order_.push_back({i, 0});
  if (!Restore()) return 0;
  VX_UnregisterDeviceResource(this);
  VX_RegisterDeviceResource(
      new VX_MemberDelegate<VXSTEAM_CJointTextureDevice, &VXSTEAM_CJointTextureDevice::ReleaseAll>(this),
      new VX_MemberDelegate<VXSTEAM_CJointTextureDevice, &VXSTEAM_CJointTextureDevice::Restore>(this));
  return 1;
}

int VXSTEAM_CJointTextureDevice::Restore() {
  Format format = VXSTEAM_CTextureList::FormatForBits(bits_);
  Release(staging_);
  staging_ = MakeTexture(width_, height_, mips_, 0, format, Pool::SystemMem);
  int ok = staging_ ? 1 : 0;
  // One failed texture makes the result 0, yet the loop goes on so that every entry loses its
  // owner: the new textures are blank, and no list may find its image in them.
  for (Entry& e : entries_) {
    Release(e.texture);
    e.texture = MakeTexture(width_, height_, mips_, kUsageDynamic, format, Pool::Default);
    e.owner = nullptr;
    e.index = -1;
    e.age = 0;
    e.evictable = 1;
    ok &= e.texture ? 1 : 0;
  }
  return ok;
}

VXSTEAM_CJointTextureDevice::Entry* VXSTEAM_CJointTextureDevice::Holds(const VX_CTextureList* list, uint32_t index) {
  for (Entry& e : entries_)
    if (e.owner == list && e.index == int32_t(index)) return &e;
  return nullptr;
}

// Decodes only when no entry holds the image already. Clearing evictable keeps the search below
// from giving the entry to another image until Age or Forget sets it again.
VXSTEAM_CJointTextureDevice::Entry* VXSTEAM_CJointTextureDevice::Acquire(const VX_CTextureList* list, uint32_t index,
                                                                         uint32_t flags) {
  if (Entry* held = Holds(list, index)) {
    held->age = 0;
    held->evictable = 0;
    return held;
  }
  VX_CTexture* texture = list ? list->GetTexture(index) : nullptr;
  if (!texture || entries_.empty()) return nullptr;
  if (!VXSTEAM_CRenderer::Get()->SupportsA8()) flags |= kDecodeWideIndex;
  Entry* chosen = nullptr;
  // order_ runs from the oldest entry to the youngest as of the last Age, so the first evictable
  // one found has gone unused longest.
  for (uint32_t i = 0; i < reserve_ && i < order_.size() && !chosen; ++i)
    if (entries_[order_[i].first].evictable) chosen = &entries_[order_[i].first];
  if (!chosen) chosen = &entries_[std::min<size_t>(reserve_, entries_.size() - 1)];
  if (!staging_ || !chosen->texture) return nullptr;
  LockedRect locked;
  if (!Succeeded(staging_->LockRect(0, &locked, nullptr, 0))) return nullptr;
  SurfaceDesc desc;
  staging_->GetLevelDesc(0, &desc);
  uint32_t unit = FormatUnitBytes(desc.format);
  // Images of different sizes share the staging, and a decode leaves texels beyond its image
  // alone. Clearing 5 more each way keeps remains of a larger image off the edges: 100 x 50 clears
  // 105 x 55, as far as the level reaches.
  uint32_t clearW = std::min(texture->GetWidth() + 5, desc.width), clearH = std::min(texture->GetHeight() + 5, desc.height);
  for (uint32_t y = 0; y < clearH; ++y) std::memset(static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch, 0, size_t(clearW) * unit);
  texture->Decode(locked.bits, desc.width, desc.height, uint32_t(locked.pitch), flags);
  if (!Succeeded(staging_->UnlockRect(0)) ||
      !Succeeded(VXSTEAM_CRenderer::Get()->GetDevice()->UpdateTexture(staging_, chosen->texture)))
    return nullptr;
  // Recorded only after the copy succeeded, so an entry never claims an image it did not receive.
  chosen->owner = list;
  chosen->index = int32_t(index);
  chosen->age = 0;
  chosen->evictable = 0;
  return chosen;
}

// An age counts the calls since the entry was last acquired or restored. With reserve_ at 2 and
// ages of 5, 1 and 3 after the step, the order is 0, 2, 1: entries 0 and 2 become evictable and
// entry 1 is protected. Evictable entries still hold their images until they are refilled.
void VXSTEAM_CJointTextureDevice::Age() {
  for (uint32_t i = 0; i < entries_.size(); ++i) order_[i] = {i, ++entries_[i].age};
  // Equal ages put free entries first, so a fresh device fills every entry before reusing one;
  // the entry number breaks the remaining ties (a stable order without a sort buffer).
  std::sort(order_.begin(), order_.end(), [this](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    const bool freeA = !entries_[a.first].owner, freeB = !entries_[b.first].owner;
    if (freeA != freeB) return freeA;
    return a.first < b.first;
  });
  for (uint32_t i = 0; i < order_.size(); ++i) entries_[order_[i].first].evictable = i < reserve_ ? 1 : 0;
}

// Owners are compared by address, so a new list placed where a destroyed one lay would otherwise
// find the old list's images.
void VXSTEAM_CJointTextureDevice::Forget(const VX_CTextureList* list) {
  for (Entry& e : entries_)
    if (e.owner == list) {
      e.owner = nullptr;
      e.index = -1;
      e.evictable = 1;
    }
}

// Joint lists.

VXSTEAM_CJointDynamicTextureList::~VXSTEAM_CJointDynamicTextureList() {
  VXSTEAM_CJointTextureDevice::GetInstance()->Forget(this);
}

// The shared textures have a single shape, so a list that differs in any of the four values is
// refused and nothing is stored.
int VXSTEAM_CJointDynamicTextureList::Setup(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) {
  VXSTEAM_CJointTextureDevice* joint = VXSTEAM_CJointTextureDevice::GetInstance();
  if (width != joint->Width() || height != joint->Height() || bits != joint->Bits() || mips != joint->Mips()) return 0;
  Store(width, height, bits, mips, 1);
  return 1;
}

// The joint device owns the entry and may refill it for another image later, which is why
// IsUploaded asks the device instead of reading entry_.
int VXSTEAM_CJointDynamicTextureList::Upload(uint32_t i, uint32_t flags) {
  entry_ = VXSTEAM_CJointTextureDevice::GetInstance()->Acquire(this, i, flags);
  return entry_ ? 1 : 0;
}

// The textures belong to the joint device, so only the pointer is dropped.
int VXSTEAM_CJointDynamicTextureList::ReleaseDevice() {
  entry_ = nullptr;
  return 1;
}

// A held but evictable entry answers 0, since another image may take it; Upload then claims it
// back, without a decode if the image is still there.
int VXSTEAM_CJointDynamicTextureList::IsUploaded(uint32_t i) {
  VXSTEAM_CJointTextureDevice::Entry* e = VXSTEAM_CJointTextureDevice::GetInstance()->Holds(this, i);
  return e && !e->evictable ? 1 : 0;
}

// Post-effect lists.

VXSTEAM_CPostEffectTextureList::~VXSTEAM_CPostEffectTextureList() {
  Release(texture_);
  VX_UnregisterDeviceResource(this);
}

int VXSTEAM_CPostEffectTextureList::Setup(uint32_t width, uint32_t height, uint32_t bits, uint32_t mips) {
  Store(width, height, bits, mips, 2);
  if (!Restore()) return 0;
  VX_UnregisterDeviceResource(this);
  VX_RegisterDeviceResource(new TexReleaseDelegate(this),
                            new VX_MemberDelegate<VXSTEAM_CPostEffectTextureList, &VXSTEAM_CPostEffectTextureList::Restore>(this));
  return 1;
}

// Makes a 32-bit render target with one level, whatever bits and mips Setup was given.
int VXSTEAM_CPostEffectTextureList::Restore() {
  Release(texture_);
  texture_ = MakeTexture(width_, height_, 1, kUsageRenderTarget, kFmtA8R8G8B8, Pool::Default);
  return texture_ ? 1 : 0;
}

int VXSTEAM_CPostEffectTextureList::ReleaseDevice() {
  Release(texture_);
  return 1;
}

// Reads the rendered picture back into texture i. A render target in the default pool cannot be
// locked, so the pixels pass through a system memory surface of the same size and format. The
// result tells whether the copy and the lock worked, not what Encode returned.
int VXSTEAM_CPostEffectTextureList::Capture(uint32_t i) {
  VX_CTexture* texture = GetTexture(i);
  Device* device = TheDevice();
  if (!texture || !texture_ || !device) return 0;
  Surface* copy = nullptr;
  if (!Succeeded(device->CreateOffscreenPlainSurface(width_, height_, kFmtA8R8G8B8, Pool::SystemMem, &copy))) return 0;
  int ok = 0;
  LockedRect locked;
  if (Succeeded(device->GetRenderTargetData(texture_->GetSurfaceLevel(0), copy)) &&
      Succeeded(copy->LockRect(&locked, nullptr, 0))) {
    texture->Encode(locked.bits, width_, height_, uint32_t(locked.pitch), 0);
    copy->UnlockRect();
    ok = 1;
  }
  delete copy;
  return ok;
}

// The table is made on the first call, and every caller shares it.
VX_TextureListTable* VX_TextureListTable::Get() {
  static VX_TextureListTable table;
  return &table;
}

/*
 * Builds one particle store from three files that share a header layout: templates, frame tracks
 * and names. Templates are decoded into a separate array that replaces the old one after every
 * record has passed; the tracks are then read and linked into it. Names load on their own and lead
 * to an index, which GetRecord turns into a template. Template pointers refer to the store's own
 * array, so a later successful template load ends their life.
 */
#include "engine/asset/particle_data.h"

#include <cstring>

#include "engine/core/byte_view.h"
#include "engine/core/fatal_error.h"

namespace {

constexpr uint32_t kMagic = 0x2050544C;  // "LTP "
constexpr uint32_t kVersion = 0x102;
constexpr uint32_t kParticleHeaderSize = 16;
constexpr uint32_t kParticleRecordSize = 72;
constexpr uint32_t kAppearanceSize = 172;
constexpr uint32_t kAreaSize = 52;
constexpr uint32_t kMotionSize = 156;
constexpr uint32_t kTrackHeadSize = 16;
constexpr uint32_t kFrameSize = 20;
constexpr uint32_t kParticleNameSize = 32;

// The blocks are copied byte for byte, so the structs must match the file's layout. The appearance
// block's last 4 bytes are not copied, because the native struct holds its track pointer from byte
// 168 on.
static_assert(offsetof(VX_ParticleAppearance, track) == kAppearanceSize - 4);
static_assert(sizeof(VX_ParticleArea) == kAreaSize);
static_assert(sizeof(VX_ParticleMotion) == kMotionSize);

// Magic and version; the entry count out.
bool CheckHeader(const VX_ByteView& view, const char* what, uint32_t* count) {
  if (view.Size() < kParticleHeaderSize || view.U32(0) != kMagic || view.U32(4) != kVersion) {
    VX_LogError("particle %s file: not an LTP file of version 0x102", what);
    return false;
  }
  *count = view.U32(8);
  return true;
}

// The record index a child offset names: -1 for none, -2 when it names no record.
int64_t ChildIndex(uint32_t offset, uint32_t count) {
  if (offset == 0) return -1;
  // Offsets count from the start of the file: 160 gives (160 - 16) / 72 = record 2, while 100
  // leaves a remainder of 12 and is refused.
  if (offset < kParticleHeaderSize || (offset - kParticleHeaderSize) % kParticleRecordSize != 0) return -2;
  uint64_t index = (offset - kParticleHeaderSize) / kParticleRecordSize;
  return index < count ? static_cast<int64_t>(index) : -2;
}

}  // namespace

int VX_CParticleBaseDataEdit::LoadTemplates(const void* templates, size_t templateSize, const void* tracks,
                                            size_t trackSize) {
  VX_ByteView view(templates, templateSize);
  uint32_t count = 0;
  if (!CheckHeader(view, "template", &count)) return 0;
  // The product is taken in 64 bits so that a huge count cannot wrap round and pass the check.
  if (!view.Has(kParticleHeaderSize, uint64_t(count) * kParticleRecordSize)) {
    VX_LogError("particle template file: %u records do not fit %zu bytes", count, templateSize);
    return 0;
  }
  // The trailing parentheses zero the array, so each track pointer is null until LinkTracks sets
  // it. An early return frees the array and leaves the store as it was.
  std::unique_ptr<VX_ParticleTemplate[]> decoded(new VX_ParticleTemplate[count]());
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t at = kParticleHeaderSize + uint64_t(i) * kParticleRecordSize;
    uint32_t appearance = view.U32(at + 44), area = view.U32(at + 48), motion = view.U32(at + 52);
    if (!view.Has(appearance, kAppearanceSize) || !view.Has(area, kAreaSize) || !view.Has(motion, kMotionSize)) {
      VX_LogError("particle template %u: a block lies outside the file", i);
      return 0;
    }
    VX_ParticleTemplate& t = decoded[i];
    t.flags = view.U32(at);
    t.countMax = view.U32(at + 8);
    t.countMin = view.U32(at + 12);
    t.lifeMax = view.U32(at + 16);
    t.lifeMin = view.U32(at + 20);
    t.delayMax = view.U32(at + 24);
    t.delayMin = view.U32(at + 28);
    t.birthDelay = view.U32(at + 32);
    t.childInterval = view.U32(at + 36);
    t.deathDelay = view.U32(at + 40);
    std::memcpy(&t.appearance, view.At(appearance, kAppearanceSize - 4), kAppearanceSize - 4);
    std::memcpy(&t.area, view.At(area, kAreaSize), kAreaSize);
    std::memcpy(&t.motion, view.At(motion, kMotionSize), kMotionSize);
    const VX_ParticleTemplate** children[3] = {&t.birthChild, &t.periodicChild, &t.deathChild};
    for (uint32_t c = 0; c < 3; ++c) {
      int64_t child = ChildIndex(view.U32(at + 56 + 4 * c), count);
      if (child == -2) {
        VX_LogError("particle template %u: child %u names no record", i, c);
        return 0;
      }
      *children[c] = child >= 0 ? &decoded[child] : nullptr;
    }
  }
  templates_ = std::move(decoded);
  count_ = count;
  // LinkTracks appends to both lists, so they must be empty before it runs.
  tracks_.clear();
  frames_.clear();
  return LinkTracks(tracks, trackSize) ? 1 : 0;
}

// Works in three passes because growing a vector can move its elements. Frames are collected first
// and remembered by position, tracks then take pointers into the finished frame list, and
// templates take pointers into the finished track list.
bool VX_CParticleBaseDataEdit::LinkTracks(const void* tracks, size_t trackSize) {
  VX_ByteView view(tracks, trackSize);
  uint32_t count = 0;
  if (!CheckHeader(view, "frame-track", &count)) return false;
  std::vector<std::pair<uint32_t, uint32_t>> spans;  // first frame, frame count
  uint64_t at = kParticleHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t frames = view.U32(at + 8);
    // Tracks vary in length and have to be walked in order: one with 3 frames takes 16 + 3 * 20 =
    // 76 bytes.
    if (!view.Has(at, kTrackHeadSize + uint64_t(frames) * kFrameSize)) {
      VX_LogError("particle frame-track file: track %u runs past the end", i);
      // Tracks are not added until the whole file has been read, so the frames are all there is to
      // undo.
      frames_.clear();
      return false;
    }
    spans.emplace_back(static_cast<uint32_t>(frames_.size()), frames);
    for (uint32_t f = 0; f < frames; ++f) {
      uint64_t p = at + kTrackHeadSize + uint64_t(f) * kFrameSize;
      frames_.push_back({view.U32(p), view.F32(p + 4), view.F32(p + 8), view.F32(p + 12), view.F32(p + 16)});
    }
    at += kTrackHeadSize + uint64_t(frames) * kFrameSize;
  }
  for (const auto& [first, frames] : spans) tracks_.push_back({frames_.data() + first, frames});
  for (uint32_t i = 0; i < count_; ++i) {
    int32_t track = templates_[i].appearance.trackIndex;
    // A negative or too large index means no track, and the particle then shows its plain texture
    // rectangle.
    templates_[i].appearance.track = track >= 0 && static_cast<uint32_t>(track) < tracks_.size() ? &tracks_[track] : nullptr;
  }
  return true;
}

int VX_CParticleBaseDataEdit::LoadNames(const void* names, size_t size, uint32_t bucketCount) {
  VX_ByteView view(names, size);
  uint32_t count = 0;
  if (!CheckHeader(view, "name", &count)) return 0;
  if (!view.Has(kParticleHeaderSize, uint64_t(count) * kParticleNameSize)) {
    VX_LogError("particle name file: %u names do not fit %zu bytes", count, size);
    return 0;
  }
  names_ = std::make_unique<VX_HashTable>(bucketCount ? bucketCount : 1);
  for (uint32_t i = 0; i < count; ++i) {
    // The extra zero byte ends a name that fills all 32 bytes.
    char name[kParticleNameSize + 1] = {};
    std::memcpy(name, view.At(kParticleHeaderSize + uint64_t(i) * kParticleNameSize, kParticleNameSize), kParticleNameSize);
    names_->InsertName(name, i);
  }
  names_->Rehash();
  return 1;
}

int VX_CParticleBaseDataEdit::FindIndex(const char* name, uint32_t* index) const {
  // On every failure the caller's index is left untouched.
  if (!names_ || !name) return 0;
  int64_t found = names_->FindValue(name);
  if (found < 0) return 0;
  *index = static_cast<uint32_t>(found);
  return 1;
}

const VX_ParticleTemplate* VX_CParticleBaseDataEdit::GetRecord(uint32_t index) const {
  return index < count_ ? &templates_[index] : nullptr;
}

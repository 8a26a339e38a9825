/*
 * Reads bone poses, track names and colours straight from a motion file held in memory. Load
 * checks the section table first and stores the view, offsets and counts once everything fits;
 * queries then compute record offsets from them. Evaluate gathers a bone's translation, rotation
 * and scale through GetChannel and composes them into a matrix.
 */
#include "engine/asset/motion_file.h"

#include <cstring>

#include "engine/core/fatal_error.h"

namespace {

// The last header word read is the string pool offset at 176, which ends at 180.
constexpr uint32_t kMotionHeaderSize = 180;
// A bone is 56 words: the static matrix starts at word 16, the frame count is word 48 and the
// channels' track numbers are words 49 to 52.
constexpr uint32_t kBoneSize = 224;
constexpr uint32_t kMotionRecordSize[VX_CMotionFile_MMOT::kSections] = {kBoneSize, 16, 32, 32, 32, 32, 32, 16};

}  // namespace

int VX_CMotionFile::AllocBindings(uint32_t n) {
  bindings_.reset(n ? new uint32_t[n]() : nullptr);
  bindingCount_ = n;
  return 1;
}

int VX_CMotionFile::AllocNodeMaps(uint32_t n) {
  maps_[0].reset(n ? new uint32_t[n]() : nullptr);
  // Unlike the first map this one is not zeroed, so an entry must be written before it is read.
  maps_[1].reset(n ? new uint32_t[n] : nullptr);
  mapCount_ = n;
  return 1;
}

int VX_CMotionFile_MMOT::Load(const void* image, size_t size) {
  // Clearing first leaves an empty object when a check below fails.
  file_ = VX_ByteView();
  caches_.reset();
  std::memset(count_, 0, sizeof(count_));
  if (!image) return 0;
  VX_ByteView view(image, size);
  if (size < kMotionHeaderSize) {
    VX_LogError("MMOT: a header of %u bytes does not fit %zu", kMotionHeaderSize, size);
    return 0;
  }
  uint64_t offsets[kSections];
  uint32_t counts[kSections] = {};
  for (uint32_t s = 0; s < kSections; ++s) {
    offsets[s] = view.U32(48 + 16 * s);
    // Just these three sections have a count; for the others the length tested is 0.
    if (s == 0 || s == 3 || s == 5) counts[s] = view.U32(52 + 16 * s);
    if (!view.Has(offsets[s], uint64_t(counts[s]) * kMotionRecordSize[s])) {
      VX_LogError("MMOT: section %u does not fit the file", s);
      return 0;
    }
  }
  uint64_t pool = view.U32(176);
  if (pool > size) {
    VX_LogError("MMOT: the string pool starts past the end");
    return 0;
  }
  file_ = view;
  std::memcpy(offset_, offsets, sizeof(offset_));
  std::memcpy(count_, counts, sizeof(count_));
  pool_ = pool;
  caches_.reset(new VX_KeyCache[uint64_t(count_[0]) * 4 + 1]());
  return 1;
}

uint32_t VX_CMotionFile_MMOT::GetFrameCount(uint32_t bone) const {
  return bone < count_[0] ? file_.U32(offset_[0] + uint64_t(bone) * kBoneSize + 4 * 48) : 0;
}

int VX_CMotionFile_MMOT::GetChannel(uint32_t channel, uint32_t bone, uint32_t frame, VX_Vector4* out) {
  if (bone >= count_[0] || channel > 3 || frame >= GetFrameCount(bone)) return 0;
  // For bone 2 and channel 3, word 52 lies 2 * 224 + 208 = 656 bytes into section 0 and names a
  // 16-byte record of section 1.
  uint64_t track = offset_[1] + uint64_t(file_.U32(offset_[0] + uint64_t(bone) * kBoneSize + 4 * (49 + channel))) * 16;
  if (!file_.Has(track, 16)) return 0;
  return VX_EvaluateKeyTrack(file_, offset_[2], 32, file_.U32(track), file_.U32(track + 4), frame, channel == 2,
                             &caches_[uint64_t(bone) * 4 + channel], out);
}

int VX_CMotionFile_MMOT::Evaluate(uint32_t mode, uint32_t bone, uint32_t frame, VX_Matrix* out) {
  if (!file_.Size() || bone >= count_[0] || frame >= GetFrameCount(bone)) return 0;
  if (mode == 1) {
    *out = VX_ReadMatrix(file_, offset_[0] + uint64_t(bone) * kBoneSize + 4 * 16);
    return 1;
  }
  if (mode != 0) return 0;
  // Scale starts at 1 because GetChannel leaves it alone when the track record lies outside the
  // file.
  VX_Vector4 translation, rotation, scale{1, 1, 1, 0};
  GetChannel(0, bone, frame, &translation);
  GetChannel(2, bone, frame, &rotation);
  GetChannel(3, bone, frame, &scale);
  *out = VX_ComposePose(translation, rotation, scale);
  return 1;
}

const char* VX_CMotionFile_MMOT::NameOf(uint32_t number) const {
  uint64_t entry = offset_[7] + uint64_t(number) * 16;
  if (!file_.Size() || !file_.Has(entry, 4)) return nullptr;
  uint64_t at = pool_ + file_.U32(entry);
  if (at >= file_.Size()) return nullptr;
  const uint8_t* text = file_.Data() + at;
  // A terminator must come before the end of the file, or reading the name as a C string would run
  // past it.
  return std::memchr(text, 0, file_.Size() - at) ? reinterpret_cast<const char*>(text) : nullptr;
}

uint32_t VX_CMotionFile_MMOT::TrackWord(uint32_t i, uint32_t word) const {
  return i < count_[3] ? file_.U32(offset_[3] + uint64_t(i) * 32 + 4 * word) : 0;
}

const char* VX_CMotionFile_MMOT::GetTrackName(uint32_t i) const {
  return i < count_[3] ? NameOf(TrackWord(i, 1)) : nullptr;
}

uint32_t VX_CMotionFile_MMOT::GetTrackEntry(uint32_t i, uint32_t k) const {
  // Word 2 is the track's first entry: with 5 there, k = 3 reads entry 8, 256 bytes into section
  // 4.
  return i < count_[3] ? file_.U32(offset_[4] + (uint64_t(TrackWord(i, 2)) + k) * 32) : 0;
}

uint32_t VX_CMotionFile_MMOT::GetColourTrackWord(uint32_t i) const {
  return i < count_[5] ? file_.U32(offset_[5] + uint64_t(i) * 32 + 4) : 0;
}

float VX_CMotionFile_MMOT::GetColour(uint32_t channel, uint32_t i, uint32_t k) const {
  if (channel > 3) return 1.0f;
  if (i >= count_[5]) return 0.0f;
  uint64_t first = file_.U32(offset_[5] + uint64_t(i) * 32);
  // With first = 10, k = 1 and channel 2 the value lies 11 * 32 + 8 = 360 bytes into section 6.
  return file_.F32(offset_[6] + (first + k) * 32 + 4 * channel);
}

// Motion files (MMOT): bone tracks and material and colour tracks, read in place. Load
// checks the header and the counted tables against the file's size; queries check their
// own records and answer 0 (or null) out of range. The file must outlive the object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/asset/key_track.h"
#include "engine/core/byte_view.h"
#include "engine/core/ptr_table.h"
#include "engine/core/vx_math.h"

class VX_CMotionFile {
 public:
  virtual ~VX_CMotionFile() = default;
  virtual int Load(const void* image, size_t size) = 0;
  virtual uint32_t GetBoneCount() const = 0;
  virtual uint32_t GetFrameCount(uint32_t bone) const = 0;
  // Mode 0 the pose from the bone's tracks, 1 its static matrix; 0 out of range.
  virtual int Evaluate(uint32_t mode, uint32_t bone, uint32_t frame, VX_Matrix* out) = 0;
  virtual uint32_t GetTrackCount() const = 0;
  virtual const char* GetTrackName(uint32_t i) const = 0;
  virtual uint32_t GetTrackWord0(uint32_t i) const = 0;
  virtual uint32_t GetTrackWord3(uint32_t i) const = 0;
  virtual uint32_t GetTrackEntry(uint32_t i, uint32_t k) const = 0;
  virtual uint32_t GetColourTrackCount() const = 0;
  virtual uint32_t GetColourTrackWord(uint32_t i) const = 0;
  virtual float GetColour(uint32_t channel, uint32_t i, uint32_t k) const = 0;
  virtual const char* GetSecondName() const = 0;
  virtual const char* GetFirstName() const = 0;

  int AllocBindings(uint32_t n);
  int AllocNodeMaps(uint32_t n);
  uint32_t* GetBinding(uint32_t i) { return i < bindingCount_ ? &bindings_[i] : nullptr; }
  uint32_t* GetNodeMap(uint32_t map, uint32_t i) { return map < 2 && i < mapCount_ ? &maps_[map][i] : nullptr; }

 private:
  std::unique_ptr<uint32_t[]> bindings_;
  uint32_t bindingCount_ = 0;
  std::unique_ptr<uint32_t[]> maps_[2];
  uint32_t mapCount_ = 0;
};

class VX_CMotionFile_MMOT : public VX_CMotionFile {
 public:
  static constexpr uint32_t kSections = 8;

  int Load(const void* image, size_t size) override;
  uint32_t GetBoneCount() const override { return count_[0]; }
  uint32_t GetFrameCount(uint32_t bone) const override;
  int Evaluate(uint32_t mode, uint32_t bone, uint32_t frame, VX_Matrix* out) override;
  uint32_t GetTrackCount() const override { return count_[3]; }
  const char* GetTrackName(uint32_t i) const override;
  uint32_t GetTrackWord0(uint32_t i) const override { return TrackWord(i, 0); }
  uint32_t GetTrackWord3(uint32_t i) const override { return TrackWord(i, 3); }
  uint32_t GetTrackEntry(uint32_t i, uint32_t k) const override;
  uint32_t GetColourTrackCount() const override { return count_[5]; }
  uint32_t GetColourTrackWord(uint32_t i) const override;
  float GetColour(uint32_t channel, uint32_t i, uint32_t k) const override;
  const char* GetSecondName() const override { return NameOf(file_.U32(36)); }
  const char* GetFirstName() const override { return NameOf(file_.U32(32)); }
  // The four values of a bone's channel at a frame (0 translation, 2 rotation, 3 scale).
  int GetChannel(uint32_t channel, uint32_t bone, uint32_t frame, VX_Vector4* out);

 private:
  uint32_t TrackWord(uint32_t i, uint32_t word) const;
  const char* NameOf(uint32_t number) const;

  VX_ByteView file_;
  uint64_t offset_[kSections] = {};
  uint32_t count_[kSections] = {};
  uint64_t pool_ = 0;
  std::unique_ptr<VX_KeyCache[]> caches_;  // four per bone
};

class VX_CMotionFileFactory : public VX_Factory<VX_CMotionFile> {};

class VX_CMotionFileFactory_MMOT : public VX_CMotionFileFactory {
 public:
  VX_CMotionFile* Create() override { return new VX_CMotionFile_MMOT; }
};

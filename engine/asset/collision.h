// Collision and chunk files (".jonbin") of sprite cells: the images a cell uses, the
// chunks that place pieces of them on the sprite, and its boxes by kind. The reader
// works in place on the file image, which must outlive the attachment; Attach checks
// every count, name and table against the file's size and refuses a file that does not fit.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/byte_view.h"
#include "engine/core/ptr_table.h"

struct VX_CollisionRect {
  float x = 0, y = 0, width = 0, height = 0;
};

enum VX_BoxShape : uint32_t { kBoxRectangle = 0, kBoxPoint = 1, kBoxVector = 2 };

struct VX_BoxKindInfo {
  const char* name;
  VX_BoxShape shape;
  uint32_t colour;
};

constexpr uint32_t kCollisionMaxImages = 8;
constexpr uint32_t kCollisionBoxKinds = 17;
constexpr uint32_t kCollisionHurtBox = 0;
constexpr uint32_t kCollisionHitBox = 1;
constexpr uint32_t kCollisionPushBox = 5;

// Name, shape and display colour of box kind k (null for k out of range).
const VX_BoxKindInfo* VX_GetBoxKind(uint32_t kind);
// The depth offset sprite drawing adds for a chunk's depth type (0 for unknown types).
float VX_GetDepthOffset(uint32_t type);
// The name of a depth type ("ZTYPE_..."), null for unknown types.
const char* VX_GetDepthTypeName(uint32_t type);

class VX_CCollision {
 public:
  virtual ~VX_CCollision() = default;
  virtual int Attach(const void* image, size_t size) = 0;
  virtual int32_t GetImageNameCount() const = 0;
  virtual const char* GetImageName(uint32_t i) const = 0;
  virtual int SetOffsetX(int32_t x) = 0;
  virtual int SetOffsetY(int32_t y) = 0;
  virtual int32_t GetOffsetX() const = 0;
  virtual int32_t GetOffsetY() const = 0;
  virtual uint32_t GetChunkCount() const = 0;
  virtual int GetChunkSource(VX_CollisionRect* out, uint32_t i) const = 0;
  virtual int GetChunkDest(VX_CollisionRect* out, uint32_t i) const = 0;
  virtual uint32_t GetChunkWord(uint32_t i, uint32_t word) const = 0;
  virtual float GetChunkFloat(uint32_t i, uint32_t word) const = 0;
  virtual int GetClippedChunk(uint32_t i, VX_CollisionRect* source, VX_CollisionRect* dest, float clipX,
                              float clipY, float clipWidth, float clipHeight) const = 0;
  virtual uint32_t GetBoxCount(uint32_t kind) const = 0;
  virtual int GetBox(VX_CollisionRect* out, uint32_t kind, uint32_t i) const = 0;
};

class VX_CCollision_JON : public VX_CCollision {
 public:
  // Null detaches (answers 1). A file that breaks the format's limits or does not fit
  // its size is refused: 0, an error logged, and the reader stays detached.
  int Attach(const void* image, size_t size) override;
  int32_t GetImageNameCount() const override { return nameCount_; }
  const char* GetImageName(uint32_t i) const override;
  int SetOffsetX(int32_t x) override { offsetX_ = x; return 1; }
  int SetOffsetY(int32_t y) override { offsetY_ = y; return 1; }
  int32_t GetOffsetX() const override { return offsetX_; }
  int32_t GetOffsetY() const override { return offsetY_; }
  uint32_t GetChunkCount() const override { return chunkCount_; }
  // Chunk and box queries answer 0 (and a zero rectangle) for an index out of range.
  int GetChunkSource(VX_CollisionRect* out, uint32_t i) const override;
  int GetChunkDest(VX_CollisionRect* out, uint32_t i) const override;
  // Raw word 8 to 18 of chunk i (0 out of range); GetChunkFloat reads it as f32.
  uint32_t GetChunkWord(uint32_t i, uint32_t word) const override;
  float GetChunkFloat(uint32_t i, uint32_t word) const override;
  int GetClippedChunk(uint32_t i, VX_CollisionRect* source, VX_CollisionRect* dest, float clipX, float clipY,
                      float clipWidth, float clipHeight) const override;
  uint32_t GetBoxCount(uint32_t kind) const override { return kind < kCollisionBoxKinds ? boxCount_[kind] : 0; }
  int GetBox(VX_CollisionRect* out, uint32_t kind, uint32_t i) const override;
  // The attached file image, null while detached.
  const void* GetData() const { return file_.Data(); }
  uint32_t GetSize() const { return uint32_t(file_.Size()); }

 private:
  void Detach();
  VX_CollisionRect RectAt(uint64_t offset) const;

  VX_ByteView file_;
  uint64_t chunkTable_ = 0;
  uint64_t boxList_[kCollisionBoxKinds] = {};
  uint32_t chunkCount_ = 0;
  uint32_t boxCount_[kCollisionBoxKinds] = {};
  const char* names_[kCollisionMaxImages] = {};
  int32_t nameCount_ = 0;
  int32_t offsetX_ = 0;
  int32_t offsetY_ = 0;
};

class VX_CCollisionFactory : public VX_Factory<VX_CCollision> {};

class VX_CCollisionFactory_JON : public VX_CCollisionFactory {
 public:
  VX_CCollision* Create() override { return new VX_CCollision_JON; }
};

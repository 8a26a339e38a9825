// 3-D models (MUA): seventeen sections read in place by index. Load checks the header and
// every counted table against the file's size and refuses a file that does not fit; each
// query then checks its own records, so an index or offset out of range answers 0 (or
// null) instead of reading outside. The file must outlive the model.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/asset/key_track.h"
#include "engine/core/byte_view.h"
#include "engine/core/ptr_table.h"
#include "engine/core/vx_math.h"

// Base class through which callers query a model without knowing its file format. It holds no
// geometry, just the handle arrays its owner binds. Queries that answer null for an index out of
// range, such as names and texture slots, need a check before use.
class VX_CModel {
 public:
  // These values index bindings_ and bindingCounts_, so they must stay below 4; a further kind
  // needs both arrays enlarged.
  static constexpr uint32_t kBindMeshes = 0, kBindParts = 1, kBindTextures = 2, kBindItems = 3;

  // Factories hand models out as base pointers, so deletion through the base must reach the
  // format's own destructor.
  virtual ~VX_CModel() = default;
  virtual int Load(const void* image, size_t size) = 0;
  virtual uint32_t GetMeshCount() const = 0;
  virtual uint32_t GetSkeletonCount() const = 0;
  virtual uint32_t GetMaterialCount() const = 0;
  virtual uint32_t GetPartCount() const = 0;
  virtual const char* GetTextureName(uint32_t i) const = 0;
  virtual const char* GetItemName(uint32_t i) const = 0;
  virtual uint32_t GetMeshVertexCount(uint32_t mesh) const = 0;
  virtual float GetVertexFloat(uint32_t id, uint32_t mesh, uint32_t k) const = 0;
  virtual uint32_t GetVertexColour(uint32_t id, uint32_t mesh, uint32_t k) const = 0;
  virtual uint32_t GetMeshWord(uint32_t mesh) const = 0;
  virtual const char* GetMeshName(uint32_t mesh) const = 0;
  virtual uint32_t GetPartIndexCount(uint32_t mesh, uint32_t p) const = 0;
  virtual uint32_t GetPartIndex(uint32_t mesh, uint32_t p, uint32_t i) const = 0;
  virtual uint32_t GetPartWord(uint32_t mesh, uint32_t p) const = 0;
  virtual uint32_t GetPartNumber(uint32_t mesh, uint32_t p) const = 0;
  virtual float GetMaterialFloat(uint32_t id, uint32_t material) const = 0;
  virtual uint32_t GetMaterialWord(uint32_t material) const = 0;
  virtual uint32_t GetMaterialWord16(uint32_t material) const = 0;
  virtual float GetMaterialColour(uint32_t channel, uint32_t material, uint32_t k) const = 0;
  virtual uint32_t* GetLayerTextureSlot(uint32_t material, uint32_t layer) = 0;
  virtual uint32_t GetLayerKind(uint32_t material, uint32_t layer) const = 0;
  virtual const char* GetLayerTextureName(uint32_t material, uint32_t layer) const = 0;
  virtual uint32_t GetLayerLength(uint32_t material, uint32_t layer) const = 0;
  virtual float GetLayerValue(uint32_t channel, uint32_t material, uint32_t layer, uint32_t frame) const = 0;
  virtual uint32_t GetNodeCount(uint32_t skeleton) const = 0;
  virtual float GetNodeFloat(uint32_t id, uint32_t skeleton, uint32_t node) const = 0;
  // VX_CModelInstance walks a skeleton with ids 2 and 3: word 2 is the node it descends to with
  // the inherited matrix, word 3 the next node under the same parent. A value at or above
  // GetNodeCount ends that chain.
  virtual uint32_t GetNodeWord(uint32_t id, uint32_t skeleton, uint32_t node) const = 0;
  virtual int GetNodeMatrix(uint32_t k, uint32_t skeleton, uint32_t node, VX_Matrix* out) const = 0;
  virtual const char* GetNodeName(uint32_t skeleton, uint32_t node) const = 0;
  // Offset nodes pass mode 0 for the animation pose and 1 for the static matrix. They rely on the
  // result: 0 makes them try an earlier frame.
  virtual int GetNodePose(uint32_t mode, uint32_t skeleton, uint32_t node, uint32_t frame, VX_Matrix* out) = 0;
  virtual int GetNodeChannel(uint32_t channel, uint32_t skeleton, uint32_t node, uint32_t frame, VX_Vector4* out) = 0;
  // Copy a mesh's vertices or a part's indices; 0 when they do not lie in the file.
  virtual int CopyMeshVertices(void* dst, uint32_t stride, uint32_t mesh) const = 0;
  virtual int CopyPartIndices(void* dst, uint32_t size, uint32_t mesh, uint32_t p) const = 0;
  virtual int GetRecord12(uint32_t i, uint32_t* a, uint32_t* b, uint32_t* c) const = 0;
  // 1 when the model lists its draw items through GetRecord12 and copies its own buffers.
  virtual int ListsDrawItems() const = 0;
  virtual const char* GetFormatName() const = 0;

  // Handles the owner binds to meshes, parts, texture references and items (render runs,
  // texture lists); the arrays are sized by the model at load.
  int AllocBindings(uint32_t meshes, uint32_t parts, uint32_t textures, uint32_t items);
  // Each kind has its own index range, so mesh 3 and part 3 are separate entries.
  void BindMesh(uint32_t i, const uint32_t* handle) { Bind(kBindMeshes, i, handle); }
  void BindPart(uint32_t i, const uint32_t* handle) { Bind(kBindParts, i, handle); }
  void BindTexture(uint32_t i, const uint32_t* handle) { Bind(kBindTextures, i, handle); }
  void BindItem(uint32_t i, const uint32_t* handle) { Bind(kBindItems, i, handle); }
  uint32_t* GetMeshBinding(uint32_t i) { return Binding(kBindMeshes, i); }
  uint32_t* GetPartBinding(uint32_t i) { return Binding(kBindParts, i); }
  uint32_t* GetTextureBinding(uint32_t i) { return Binding(kBindTextures, i); }
  uint32_t* GetItemBinding(uint32_t i) { return Binding(kBindItems, i); }

 private:
  void Bind(uint32_t kind, uint32_t i, const uint32_t* handle);
  uint32_t* Binding(uint32_t kind, uint32_t i);

  // One array per kind, indexed by the kBind constants and freed with the model.
  std::unique_ptr<uint32_t[]> bindings_[4];
  uint32_t bindingCounts_[4] = {};
};

// Keeps no parsed records: queries turn their indices into a byte offset with the private helpers
// and read there through file_. The helpers with a signed result return -1 for a bad index, which
// must be tested before the value serves as an offset.
class VX_CModel_MUA : public VX_CModel {
 public:
  // Sizes offset_ and count_, so valid section numbers run from 0 to 16.
  static constexpr uint32_t kSections = 17;

  int Load(const void* image, size_t size) override;
  // These totals are section counts: 2 for meshes, 0 for skeletons, 4 for materials and 3 for
  // parts. They start at 0, so a new object reports itself empty before Load.
  uint32_t GetMeshCount() const override { return count_[2]; }
  uint32_t GetSkeletonCount() const override { return count_[0]; }
  uint32_t GetMaterialCount() const override { return count_[4]; }
  uint32_t GetPartCount() const override { return count_[3]; }
  const char* GetTextureName(uint32_t i) const override;
  const char* GetItemName(uint32_t i) const override;
  uint32_t GetMeshVertexCount(uint32_t mesh) const override;
  float GetVertexFloat(uint32_t id, uint32_t mesh, uint32_t k) const override;
  uint32_t GetVertexColour(uint32_t id, uint32_t mesh, uint32_t k) const override;
  uint32_t GetMeshWord(uint32_t mesh) const override;
  const char* GetMeshName(uint32_t mesh) const override;
  uint32_t GetPartIndexCount(uint32_t mesh, uint32_t p) const override;
  uint32_t GetPartIndex(uint32_t mesh, uint32_t p, uint32_t i) const override;
  uint32_t GetPartWord(uint32_t mesh, uint32_t p) const override;
  uint32_t GetPartNumber(uint32_t mesh, uint32_t p) const override;
  float GetMaterialFloat(uint32_t id, uint32_t material) const override;
  uint32_t GetMaterialWord(uint32_t material) const override;
  uint32_t GetMaterialWord16(uint32_t material) const override;
  float GetMaterialColour(uint32_t channel, uint32_t material, uint32_t k) const override;
  uint32_t* GetLayerTextureSlot(uint32_t material, uint32_t layer) override;
  uint32_t GetLayerKind(uint32_t material, uint32_t layer) const override;
  const char* GetLayerTextureName(uint32_t material, uint32_t layer) const override;
  uint32_t GetLayerLength(uint32_t material, uint32_t layer) const override;
  float GetLayerValue(uint32_t channel, uint32_t material, uint32_t layer, uint32_t frame) const override;
  uint32_t GetNodeCount(uint32_t skeleton) const override;
  float GetNodeFloat(uint32_t id, uint32_t skeleton, uint32_t node) const override;
  uint32_t GetNodeWord(uint32_t id, uint32_t skeleton, uint32_t node) const override;
  int GetNodeMatrix(uint32_t k, uint32_t skeleton, uint32_t node, VX_Matrix* out) const override;
  const char* GetNodeName(uint32_t skeleton, uint32_t node) const override;
  int GetNodePose(uint32_t mode, uint32_t skeleton, uint32_t node, uint32_t frame, VX_Matrix* out) override;
  int GetNodeChannel(uint32_t channel, uint32_t skeleton, uint32_t node, uint32_t frame, VX_Vector4* out) override;
  int CopyMeshVertices(void* dst, uint32_t stride, uint32_t mesh) const override;
  int CopyPartIndices(void* dst, uint32_t size, uint32_t mesh, uint32_t p) const override;
  int GetRecord12(uint32_t i, uint32_t* a, uint32_t* b, uint32_t* c) const override;
  int ListsDrawItems() const override { return 1; }
  const char* GetFormatName() const override { return "MUA"; }

 private:
  // Offset of record i of a section (no range check).
  uint64_t Record(uint32_t section, uint64_t i, uint32_t size) const { return offset_[section] + i * size; }
  // Word 3 of record 2 in a section of 80-byte records lies 2 * 80 + 4 * 3 = 172 bytes past the
  // section's start. The index i is not compared with the section's count here; that is up to the
  // caller.
  uint32_t Word(uint32_t section, uint64_t i, uint32_t size, uint32_t word) const {
    return file_.U32(Record(section, i, size) + 4 * word);
  }
  const char* NameOf(uint32_t number) const;
  // Offset of node (skeleton, node) or -1 when either is out of range.
  int64_t Node(uint32_t skeleton, uint32_t node) const;
  // Gives the byte offset of a 192-byte record in section 2; mesh 3 lies 576 bytes in. The last
  // valid index is count_[2] - 1, and the signed result leaves room for -1.
  int64_t Mesh(uint32_t mesh) const { return mesh < count_[2] ? int64_t(Record(2, mesh, 192)) : -1; }
  int64_t Part(uint32_t mesh, uint32_t p) const;
  // Same scheme with 80-byte records in section 4: material 5 lies 400 bytes in.
  int64_t Material(uint32_t material) const { return material < count_[4] ? int64_t(Record(4, material, 80)) : -1; }
  int64_t Layer(uint32_t material, uint32_t layer) const;

  // A view of the caller's bytes, not a copy, which is why the file has to stay in memory as long
  // as the model.
  VX_ByteView file_;
  uint32_t version_ = 0;
  // Held in 64 bits so that Record does not wrap: record 30000000 of 192 bytes starts 5760000000
  // bytes in, more than 32 bits can hold.
  uint64_t offset_[kSections] = {};
  uint32_t count_[kSections] = {};
  std::vector<std::unique_ptr<VX_KeyCache[]>> caches_;  // per skeleton: four per node
};

// Common base for the format factories, so code that creates models can hold one factory type
// whatever the format.
class VX_CModelFactory : public VX_Factory<VX_CModel> {};

class VX_CModelFactory_MUA : public VX_CModelFactory {
 public:
  // The caller owns the new object, which has no data until its Load succeeds.
  VX_CModel* Create() override { return new VX_CModel_MUA; }
};

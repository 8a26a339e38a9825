/*
 * Checks a MUA image in Load and afterwards answers questions by reading fields at computed
 * offsets. Node, Part and Layer turn numbers into a byte offset or -1, and the getters built on
 * them turn -1 into a zero, null or default answer. Names, layers, tracks and keys are reached
 * through numbers stored in other records, so those are checked when read. Two things change after
 * loading: the binding slots, which hold handles set from outside, and the key caches, which
 * GetNodeChannel moves as it searches.
 */
#include "engine/asset/model.h"

#include <cstring>

#include "engine/core/fatal_error.h"

namespace {

// Each section has eight bytes after the first 0x20: its offset, then its count.
constexpr uint32_t kModelHeaderSize = 0x20 + 8 * VX_CModel_MUA::kSections;
// Indexed by section. The accessors pass the same sizes to Record as plain numbers, so a size
// changed here must change there too.
constexpr uint32_t kModelRecordSize[VX_CModel_MUA::kSections] = {32, 304, 192, 32, 80, 32, 16, 28, 16,
                                                             32, 32,  16,  32, 80, 2,  16, 1};
// Sections whose record count the header gives.
constexpr uint32_t kCounted[] = {0, 1, 2, 3, 4, 6, 11};
constexpr uint32_t kVertexSize = 80;
constexpr uint32_t kNamesFromVersion = 1004;

}  // namespace

int VX_CModel::AllocBindings(uint32_t meshes, uint32_t parts, uint32_t textures, uint32_t items) {
  const uint32_t counts[4] = {meshes, parts, textures, items};
  for (int k = 0; k < 4; ++k) {
    // The trailing parentheses zero the new slots. Handles bound earlier are dropped, and a count
    // of zero leaves a null table that Binding refuses.
    bindings_[k].reset(counts[k] ? new uint32_t[counts[k]]() : nullptr);
    bindingCounts_[k] = counts[k];
  }
  return 1;
}

void VX_CModel::Bind(uint32_t kind, uint32_t i, const uint32_t* handle) {
  if (uint32_t* slot = Binding(kind, i)) *slot = *handle;
}

uint32_t* VX_CModel::Binding(uint32_t kind, uint32_t i) {
  return bindings_[kind] && i < bindingCounts_[kind] ? &bindings_[kind][i] : nullptr;
}

int VX_CModel_MUA::Load(const void* image, size_t size) {
  // The old state goes first, so a failed load leaves an empty view and zero counts rather than
  // the previous model.
  file_ = VX_ByteView();
  caches_.clear();
  std::memset(count_, 0, sizeof(count_));
  if (!image) return 0;
  VX_ByteView view(image, size);
  if (size < kModelHeaderSize) {
    VX_LogError("MUA: a header of %u bytes does not fit %zu", kModelHeaderSize, size);
    return 0;
  }
  // Offsets and counts stay in locals until every check has passed.
  uint64_t offsets[kSections];
  uint32_t counts[kSections] = {};
  for (uint32_t s = 0; s < kSections; ++s) {
    offsets[s] = view.U32(0x20 + 8 * s);
    // An offset equal to the size is accepted: an empty section may sit at the very end.
    if (offsets[s] > size) {
      VX_LogError("MUA: section %u starts past the end", s);
      return 0;
    }
  }
  // Counts of the other sections stay 0 here, so their records must be checked against the file at
  // each use.
  for (uint32_t s : kCounted) {
    counts[s] = view.U32(0x24 + 8 * s);
    if (!view.Has(offsets[s], uint64_t(counts[s]) * kModelRecordSize[s])) {
      VX_LogError("MUA: %u records of section %u do not fit", counts[s], s);
      return 0;
    }
  }
  for (uint32_t k = 0; k < counts[0]; ++k) {
    uint64_t at = offsets[0] + uint64_t(k) * 32;
    // The sum is taken in 64 bits so it cannot wrap. With 10 nodes, a skeleton starting at 8 may
    // have 2 but not 3. Node relies on this and does not test the node table again.
    if (uint64_t(view.U32(at)) + view.U32(at + 4) > counts[1]) {
      VX_LogError("MUA: skeleton %u names nodes past the node table", k);
      return 0;
    }
  }
  file_ = view;
  version_ = view.U32(4);
  std::memcpy(offset_, offsets, sizeof(offset_));
  std::memcpy(count_, counts, sizeof(count_));
  AllocBindings(count_[2], count_[3], count_[6], count_[11]);
  // GetNodeCount reads the members, so this must follow their assignment. Each node has four
  // caches, one per channel, found at node * 4 + channel; the extra one keeps the array non-empty
  // for a skeleton without nodes.
  for (uint32_t k = 0; k < count_[0]; ++k)
    caches_.emplace_back(new VX_KeyCache[uint64_t(GetNodeCount(k)) * 4 + 1]());
  return 1;
}

// The number picks a 16-byte entry in section 15, whose first word is an offset into the text of
// section 16. A terminator must be found before the file ends, so callers can treat the result as
// a C string.
const char* VX_CModel_MUA::NameOf(uint32_t number) const {
  uint64_t entry = Record(15, number, 16);
  if (!file_.Has(entry, 16)) return nullptr;
  uint64_t at = offset_[16] + uint64_t(file_.U32(entry));
  if (at >= file_.Size()) return nullptr;
  const uint8_t* text = file_.Data() + at;
  return std::memchr(text, 0, file_.Size() - at) ? reinterpret_cast<const char*>(text) : nullptr;
}

const char* VX_CModel_MUA::GetTextureName(uint32_t i) const {
  return i < count_[6] ? NameOf(Word(6, i, 16, 0)) : nullptr;
}

const char* VX_CModel_MUA::GetItemName(uint32_t i) const {
  return i < count_[11] ? NameOf(Word(11, i, 16, 0)) : nullptr;
}

// The offset points at a whole 304-byte record, so callers may read its words after testing only
// for a negative answer.
int64_t VX_CModel_MUA::Node(uint32_t skeleton, uint32_t node) const {
  if (skeleton >= count_[0] || node >= Word(0, skeleton, 32, 1)) return -1;
  return int64_t(Record(1, uint64_t(Word(0, skeleton, 32, 0)) + node, 304));
}

int64_t VX_CModel_MUA::Part(uint32_t mesh, uint32_t p) const {
  int64_t m = Mesh(mesh);
  if (m < 0) return -1;
  // Widened before adding, so a large first part plus p cannot wrap back into the table.
  uint64_t part = uint64_t(file_.U32(m + 12)) + p;
  return part < count_[3] ? int64_t(Record(3, part, 32)) : -1;
}

int64_t VX_CModel_MUA::Layer(uint32_t material, uint32_t layer) const {
  int64_t m = Material(material);
  if (m < 0) return -1;
  uint64_t at = Record(5, uint64_t(file_.U32(m + 4)) + layer, 32);
  // Load does not check a count for section 5; the file's end is the limit here.
  return file_.Has(at, 32) ? int64_t(at) : -1;
}

uint32_t VX_CModel_MUA::GetMeshVertexCount(uint32_t mesh) const {
  int64_t m = Mesh(mesh);
  return m < 0 ? 0 : file_.U32(m + 16);
}

// Ids fall into groups: some read the vertex record, others the mesh record, where k matters only
// for 18 to 20. Ids outside the groups, such as 13 and 32, answer 0.
float VX_CModel_MUA::GetVertexFloat(uint32_t id, uint32_t mesh, uint32_t k) const {
  int64_t m = Mesh(mesh);
  if (m < 0) return 0.0f;
  uint64_t vertex = Record(13, uint64_t(file_.U32(m + 20)) + k, kVertexSize);
  if (id <= 12) return file_.F32(vertex + 4 * id);
  if (id >= 35 && id <= 37) return file_.F32(vertex + 4 * (id - 21));  // blend indices, words 14-16
  if (id == 38 || id == 39) return file_.F32(vertex + 4 * 17);
  if (id == 40 || id == 41) return file_.F32(vertex + 4 * (id - 22));  // blend weights 1 and 2
  if (id >= 14 && id <= 17) return file_.F32(m + 4 * (id - 8));
  // Three arrays of eight floats lie one after another from mesh word 10: id 19 with k 3 reads
  // word 10 + 8 + 3 = 21. The limit on k keeps a read within its own array.
  if (id >= 18 && id <= 20) return k < 8 ? file_.F32(m + 4 * (10 + 8 * (id - 18) + k)) : 0.0f;
  if (id >= 21 && id <= 31) return file_.F32(m + 4 * (id + 13));
  if (id == 33 || id == 34) return file_.F32(m + 4 * (id - 33));
  return 0.0f;
}

uint32_t VX_CModel_MUA::GetVertexColour(uint32_t id, uint32_t mesh, uint32_t k) const {
  int64_t m = Mesh(mesh);
  if (m < 0 || id > 4) return 0;
  uint32_t colour = file_.U32(Record(13, uint64_t(file_.U32(m + 20)) + k, kVertexSize) + 4 * 13);
  // Id 0 gives the whole word and ids 1 to 4 its bytes from the top: for 0x11223344, id 1 gives
  // 0x11 and id 4 gives 0x44.
  return id == 0 ? colour : (colour >> (8 * (4 - id))) & 0xFF;
}

uint32_t VX_CModel_MUA::GetMeshWord(uint32_t mesh) const {
  int64_t m = Mesh(mesh);
  return m < 0 ? 0 : file_.U32(m + 8);
}

const char* VX_CModel_MUA::GetMeshName(uint32_t mesh) const {
  int64_t m = Mesh(mesh);
  // Older versions answer null without reading word 45 as a name number.
  return m < 0 || version_ < kNamesFromVersion ? nullptr : NameOf(file_.U32(m + 4 * 45));
}

uint32_t VX_CModel_MUA::GetPartIndexCount(uint32_t mesh, uint32_t p) const {
  int64_t part = Part(mesh, p);
  return part < 0 ? 0 : file_.U32(part + 4);
}

uint32_t VX_CModel_MUA::GetPartIndex(uint32_t mesh, uint32_t p, uint32_t i) const {
  int64_t part = Part(mesh, p);
  return part < 0 ? 0 : file_.U16(Record(14, uint64_t(file_.U32(part + 8)) + i, 2));
}

uint32_t VX_CModel_MUA::GetPartWord(uint32_t mesh, uint32_t p) const {
  int64_t part = Part(mesh, p);
  return part < 0 ? 0 : file_.U32(part);
}

// Unlike Part, this does not test the result against the part table; it is a number, not proof
// that the part exists.
uint32_t VX_CModel_MUA::GetPartNumber(uint32_t mesh, uint32_t p) const {
  int64_t m = Mesh(mesh);
  return m < 0 ? 0 : file_.U32(m + 12) + p;
}

float VX_CModel_MUA::GetMaterialFloat(uint32_t id, uint32_t material) const {
  int64_t m = Material(material);
  // Ids 0 to 12 cover bytes 8 to 59; byte 60 starts the colour record number that
  // GetMaterialColour reads.
  return m < 0 || id > 12 ? 0.0f : file_.F32(m + 8 + 4 * id);
}

uint32_t VX_CModel_MUA::GetMaterialWord(uint32_t material) const {
  int64_t m = Material(material);
  return m < 0 ? 0 : file_.U32(m);
}

uint32_t VX_CModel_MUA::GetMaterialWord16(uint32_t material) const {
  int64_t m = Material(material);
  return m < 0 ? 0 : file_.U32(m + 64);
}

float VX_CModel_MUA::GetMaterialColour(uint32_t channel, uint32_t material, uint32_t k) const {
  int64_t m = Material(material);
  // Tested before the material, so a channel above 3 answers 1 even for a material that does not
  // exist.
  if (channel > 3) return 1.0f;
  if (m < 0) return 0.0f;
  return file_.F32(Record(10, uint64_t(file_.U32(m + 60)) + k, 32) + 4 * channel);
}

uint32_t* VX_CModel_MUA::GetLayerTextureSlot(uint32_t material, uint32_t layer) {
  int64_t l = Layer(material, layer);
  // The slot is looked up by texture number, so layers naming the same texture share one slot.
  return l < 0 ? nullptr : GetTextureBinding(file_.U32(l + 4));
}

uint32_t VX_CModel_MUA::GetLayerKind(uint32_t material, uint32_t layer) const {
  int64_t l = Layer(material, layer);
  uint32_t kind = l < 0 ? 1 : file_.U32(l);
  // Kinds 1, 12 and anything above 13 answer 1, as does a missing layer.
  return kind == 0 || (kind >= 2 && kind <= 11) || kind == 13 ? kind : 1;
}

const char* VX_CModel_MUA::GetLayerTextureName(uint32_t material, uint32_t layer) const {
  int64_t l = Layer(material, layer);
  return l < 0 ? nullptr : GetTextureName(file_.U32(l + 4));
}

uint32_t VX_CModel_MUA::GetLayerLength(uint32_t material, uint32_t layer) const {
  int64_t l = Layer(material, layer);
  if (l < 0) return 0;
  uint32_t keys = file_.U32(l + 8);
  // The length is the frame of the last key, which takes the keys to be in frame order.
  return keys ? file_.U32(Record(7, uint64_t(file_.U32(l + 12)) + keys - 1, 28) + 16) : 0;
}

float VX_CModel_MUA::GetLayerValue(uint32_t channel, uint32_t material, uint32_t layer, uint32_t frame) const {
  int64_t l = Layer(material, layer);
  if (l < 0 || channel > 3) return 0.0f;
  uint32_t count = file_.U32(l + 8);
  uint64_t first = file_.U32(l + 12);
  if (count == 0 || !file_.Has(Record(7, first, 28), uint64_t(count) * 28)) return 0.0f;
  uint32_t length = GetLayerLength(material, layer);
  // The animation loops: with keys at 0 and 10, frame 25 becomes 5, halfway between them. Frame 10
  // becomes 0, so the last key is approached but not reached. A length of 0 is kept away from the
  // modulo.
  uint32_t t = length ? frame % length : 0;
  for (uint32_t k = 0; k < count; ++k) {
    uint64_t at = Record(7, first + k, 28);
    uint32_t keyFrame = file_.U32(at + 16);
    float value = file_.F32(at + 4 * channel);
    if (keyFrame == t) return value;
    if (keyFrame > t) {
      // Before the first key, the key stands in as its own predecessor; the equal frames then
      // return its value and avoid a division by zero.
      uint64_t prev = k ? at - 28 : at;
      uint32_t prevFrame = file_.U32(prev + 16);
      float from = file_.F32(prev + 4 * channel);
      if (keyFrame == prevFrame) return from;
      return from + (value - from) * float(t - prevFrame) / float(keyFrame - prevFrame);
    }
  }
  return 0.0f;
}

uint32_t VX_CModel_MUA::GetNodeCount(uint32_t skeleton) const {
  return skeleton < count_[0] ? Word(0, skeleton, 32, 1) : 0;
}

float VX_CModel_MUA::GetNodeFloat(uint32_t id, uint32_t skeleton, uint32_t node) const {
  int64_t n = Node(skeleton, node);
  if (n < 0) return 0.0f;
  if (id >= 4 && id <= 12) return file_.F32(n + 4 * (id - 2));
  // Ids 14 to 16 share one stored word.
  if (id >= 14 && id <= 16) return file_.F32(n + 4 * 11);
  return 0.0f;
}

uint32_t VX_CModel_MUA::GetNodeWord(uint32_t id, uint32_t skeleton, uint32_t node) const {
  int64_t n = Node(skeleton, node);
  if (n < 0) return 0;
  // Ids 0 to 3 read node words 14 to 17. Ids 17 to 19 below come from the skeleton record and are
  // the same for all its nodes.
  if (id <= 3) return file_.U32(n + 4 * (14 + id));
  switch (id) {
    case 13:
      return file_.U32(n + 4);
    case 17:
      return Word(0, skeleton, 32, 3);
    case 18:
      return Word(0, skeleton, 32, 4);
    case 19:
      return Word(0, skeleton, 32, 2);
    case 20:
      return file_.U32(n + 4 * 66);
    default:
      return 0;
  }
}

int VX_CModel_MUA::GetNodeMatrix(uint32_t k, uint32_t skeleton, uint32_t node, VX_Matrix* out) const {
  int64_t n = Node(skeleton, node);
  // The three matrices start at words 18, 34 and 50, the last ending just before word 66.
  if (n < 0 || k > 2) return 0;
  *out = VX_ReadMatrix(file_, n + 4 * (18 + 16 * k));
  return 1;
}

const char* VX_CModel_MUA::GetNodeName(uint32_t skeleton, uint32_t node) const {
  int64_t n = Node(skeleton, node);
  return n < 0 ? nullptr : NameOf(file_.U32(n));
}

int VX_CModel_MUA::GetNodeChannel(uint32_t channel, uint32_t skeleton, uint32_t node, uint32_t frame, VX_Vector4* out) {
  int64_t n = Node(skeleton, node);
  // Word 66 is the limit on frames, and words 67 to 70 hold one track number per channel.
  if (n < 0 || channel > 3 || frame >= file_.U32(n + 4 * 66)) return 0;
  uint64_t track = Record(8, file_.U32(n + 4 * (67 + channel)), 16);
  if (!file_.Has(track, 16)) return 0;
  VX_KeyCache* cache = &caches_[skeleton][uint64_t(node) * 4 + channel];
  // Channel 2 is the rotation and so is blended as a quaternion. The search moves this node's
  // cache, which is why the method is not const.
  return VX_EvaluateKeyTrack(file_, offset_[9], 32, file_.U32(track), file_.U32(track + 4), frame, channel == 2, cache,
                             out);
}

int VX_CModel_MUA::GetNodePose(uint32_t mode, uint32_t skeleton, uint32_t node, uint32_t frame, VX_Matrix* out) {
  int64_t n = Node(skeleton, node);
  if (n < 0 || frame >= file_.U32(n + 4 * 66)) return 0;
  if (mode == 1) return GetNodeMatrix(1, skeleton, node, out);
  if (mode != 0) return 0;
  // Results of the channel reads are ignored: one that finds no key leaves its variable alone, so
  // a missing scale track means a scale of 1.
  VX_Vector4 translation, rotation, scale{1, 1, 1, 0};
  GetNodeChannel(0, skeleton, node, frame, &translation);
  GetNodeChannel(2, skeleton, node, frame, &rotation);
  GetNodeChannel(3, skeleton, node, frame, &scale);
  *out = VX_ComposePose(translation, rotation, scale);
  return 1;
}

int VX_CModel_MUA::CopyMeshVertices(void* dst, uint32_t stride, uint32_t mesh) const {
  int64_t m = Mesh(mesh);
  if (m < 0) return 0;
  // The stride measures both the copy and the mesh's start in the section, so it must be the
  // stored vertex size, 80, to land on this mesh's vertices. The caller provides room for vertex
  // count times stride bytes.
  uint64_t bytes = uint64_t(file_.U32(m + 16)) * stride;
  const uint8_t* src = file_.At(offset_[13] + uint64_t(file_.U32(m + 20)) * stride, bytes);
  if (!src) return 0;
  std::memcpy(dst, src, bytes);
  return 1;
}

int VX_CModel_MUA::CopyPartIndices(void* dst, uint32_t size, uint32_t mesh, uint32_t p) const {
  int64_t part = Part(mesh, p);
  if (part < 0) return 0;
  // As with the vertices, size also scales the start: indices are stored as two bytes each, so 2
  // matches the section.
  uint64_t bytes = uint64_t(file_.U32(part + 4)) * size;
  const uint8_t* src = file_.At(offset_[14] + uint64_t(file_.U32(part + 8)) * size, bytes);
  if (!src) return 0;
  std::memcpy(dst, src, bytes);
  return 1;
}

int VX_CModel_MUA::GetRecord12(uint32_t i, uint32_t* a, uint32_t* b, uint32_t* c) const {
  uint64_t at = Record(12, i, 32);
  // Only the first 12 of the record's 32 bytes are needed; on failure the outputs are left
  // untouched.
  if (!file_.Has(at, 12)) return 0;
  *a = file_.U32(at), *b = file_.U32(at + 4), *c = file_.U32(at + 8);
  return 1;
}

/*
 * Reads a sprite cell's image names, chunks and boxes straight from a file image. Attach walks the
 * header, works out where each table starts and stores the results only once everything fits, so
 * the getters need to check just their index before reading. Name pointers lead into the caller's
 * memory and die with it. The draw offset is added to destination rectangles and boxes, never to
 * source rectangles.
 */
#include "engine/asset/collision.h"

#include <cstring>

#include "engine/core/fatal_error.h"

namespace {

constexpr uint32_t kCollisionNameSize = 32;
constexpr uint32_t kSkippedRecordA = 52;
constexpr uint32_t kChunkSize = 80;
constexpr uint32_t kSkippedRecordB = 308;
constexpr uint32_t kBoxSize = 20;
// A chunk is 20 words: 0 to 3 are the source rectangle, 4 to 7 the destination, and the word
// getters reach 8 to 18 only.
constexpr uint32_t kFirstChunkWord = 8;
constexpr uint32_t kLastChunkWord = 18;

// The row number is the kind number in the file, and kCollisionHurtBox, kCollisionHitBox and
// kCollisionPushBox index the same order, so rows cannot be moved.
constexpr VX_BoxKindInfo kBoxKinds[kCollisionBoxKinds] = {
    {"CTYPE_DAMAGE", kBoxRectangle, 0xFF0000FF},
    {"CTYPE_ATTACK", kBoxRectangle, 0xFFFF0000},
    {"CTYPE_EXPOINT", kBoxPoint, 0xFFE000E0},
    {"CTYPE_EXRECT", kBoxRectangle, 0xFF2080FF},
    {"CTYPE_EXVECTOR", kBoxVector, 0xFF60FF40},
    {"CTYPE_PUSH", kBoxRectangle, 0xFF808060},
    {"CTYPE_TEMP_CENTER", kBoxPoint, 0xFFFFA0FF},
    {"CTYPE_NECK", kBoxPoint, 0xFF804000},
    {"CTYPE_ABDOMINAL", kBoxPoint, 0xFF008040},
    {"CTYPE_ATTACK_VS_PUSH", kBoxRectangle, 0xFFCF0080},
    {"CTYPE_SP_GUARD", kBoxRectangle, 0xFFFFFF00},
    {"CTYPE_R_LEG", kBoxPoint, 0xFFCF0080},
    {"CTYPE_L_LEG", kBoxPoint, 0xFFFFFF00},
    {"CTYPE_PRIVATE_POINT_0", kBoxPoint, 0xFF00FF00},
    {"CTYPE_PRIVATE_POINT_1", kBoxPoint, 0xFFFF0000},
    {"CTYPE_PRIVATE_POINT_2", kBoxPoint, 0xFFFFFF00},
    {"CTYPE_PRIVATE_POINT_3", kBoxPoint, 0xFF00FFFF},
};

struct DepthType {
  const char* name;
  float offset;
};

constexpr DepthType kDepthTypes[] = {
    {"ZTYPE_DEFAULT", 0.0f},   {"ZTYPE_MOST_FAR", 1.0f},  {"ZTYPE_FAR", 0.5f},       {"ZTYPE_LITTLE_FAR", 0.1f},
    {"ZTYPE_LITTLE_NEAR", -0.1f}, {"ZTYPE_NEAR", -0.5f}, {"ZTYPE_MOST_NEAR", -1.0f},
};
constexpr uint32_t kDepthTypeCount = sizeof(kDepthTypes) / sizeof(kDepthTypes[0]);

// Words of a chunk record that hold floats; the rest are integers.
bool IsFloatWord(uint32_t word) { return word <= 7 || word == 9 || word == 10 || (word >= 12 && word <= 14); }

}  // namespace

const VX_BoxKindInfo* VX_GetBoxKind(uint32_t kind) { return kind < kCollisionBoxKinds ? &kBoxKinds[kind] : nullptr; }

float VX_GetDepthOffset(uint32_t type) { return type < kDepthTypeCount ? kDepthTypes[type].offset : 0.0f; }

const char* VX_GetDepthTypeName(uint32_t type) { return type < kDepthTypeCount ? kDepthTypes[type].name : nullptr; }

void VX_CCollision_JON::Detach() {
  file_ = VX_ByteView();
  chunkTable_ = 0;
  chunkCount_ = 0;
  nameCount_ = 0;
  for (auto& name : names_) name = nullptr;
  for (uint32_t k = 0; k < kCollisionBoxKinds; ++k) boxList_[k] = boxCount_[k] = 0;
}

int VX_CCollision_JON::Attach(const void* image, size_t size) {
  Detach();
  if (!image) return 1;
  VX_ByteView view(image, size);
  uint32_t names = view.U16(4);
  if (names > kCollisionMaxImages) {
    VX_LogError("jonbin: %u image names, at most %u", names, kCollisionMaxImages);
    return 0;
  }
  // Names start at byte 6 and take 32 bytes each, so with two names the field count is at byte 70
  // and the box counts start at byte 77.
  uint64_t at = 6 + uint64_t(names) * kCollisionNameSize;
  if (!view.Has(0, at + 7)) {
    VX_LogError("jonbin: file of %zu bytes ends inside its header", size);
    return 0;
  }
  for (uint32_t i = 0; i < names; ++i) {
    // GetImageName hands out pointers into the file, so each name needs its terminator inside its
    // own 32 bytes.
    if (!std::memchr(view.At(6 + i * kCollisionNameSize, kCollisionNameSize), 0, kCollisionNameSize)) {
      VX_LogError("jonbin: image name %u is not terminated", i);
      return 0;
    }
  }
  uint32_t fields = view.U8(at);
  // Three of the fields are the 16-bit counts read below and the rest are box kinds, so 20 fields
  // mean all 17 kinds.
  if (fields < 3 || fields - 3 > kCollisionBoxKinds) {
    VX_LogError("jonbin: %u count fields, box kinds must number 0 to %u", fields, kCollisionBoxKinds);
    return 0;
  }
  uint32_t kinds = fields - 3;
  uint64_t skippedA = view.U16(at + 1);
  uint32_t chunks = view.U16(at + 3);
  uint64_t skippedB = view.U16(at + 5);
  uint64_t counts = at + 7;
  uint64_t chunkTable = counts + 2ull * kinds + skippedA * kSkippedRecordA;
  uint64_t list = chunkTable + uint64_t(chunks) * kChunkSize + skippedB * kSkippedRecordB;
  uint32_t boxCounts[kCollisionBoxKinds] = {};
  uint64_t boxLists[kCollisionBoxKinds] = {};
  // Box lists follow one another in kind order: with counts 2 and 1, kind 1 starts 40 bytes after
  // kind 0. Kinds the file lacks get a count of 0, which makes GetBox refuse them.
  for (uint32_t k = 0; k < kCollisionBoxKinds; ++k) {
    boxCounts[k] = k < kinds ? view.U16(counts + 2 * k) : 0;
    boxLists[k] = list;
    list += uint64_t(boxCounts[k]) * kBoxSize;
  }
  // By now list stands past the last box, so its bound covers the chunks, the skipped records and
  // every box.
  if (!view.Has(0, counts + 2ull * kinds) || !view.Has(0, list)) {
    VX_LogError("jonbin: tables need %llu bytes, the file has %zu", static_cast<unsigned long long>(list), size);
    return 0;
  }
  file_ = view;
  nameCount_ = static_cast<int32_t>(names);
  for (uint32_t i = 0; i < names; ++i) names_[i] = reinterpret_cast<const char*>(view.At(6 + i * kCollisionNameSize, kCollisionNameSize));
  chunkTable_ = chunkTable;
  chunkCount_ = chunks;
  for (uint32_t k = 0; k < kCollisionBoxKinds; ++k) {
    boxCount_[k] = boxCounts[k];
    boxList_[k] = boxLists[k];
  }
  // Only a successful Attach zeroes the offsets, so set them afterwards; a null or refused one
  // leaves the old values.
  offsetX_ = offsetY_ = 0;
  return 1;
}

const char* VX_CCollision_JON::GetImageName(uint32_t i) const {
  return i < static_cast<uint32_t>(nameCount_) ? names_[i] : nullptr;
}

VX_CollisionRect VX_CCollision_JON::RectAt(uint64_t offset) const {
  return {file_.F32(offset), file_.F32(offset + 4), file_.F32(offset + 8), file_.F32(offset + 12)};
}

int VX_CCollision_JON::GetChunkSource(VX_CollisionRect* out, uint32_t i) const {
  if (i >= chunkCount_) {
    *out = {};
    return 0;
  }
  *out = RectAt(chunkTable_ + uint64_t(i) * kChunkSize);
  return 1;
}

int VX_CCollision_JON::GetChunkDest(VX_CollisionRect* out, uint32_t i) const {
  if (i >= chunkCount_) {
    *out = {};
    return 0;
  }
  *out = RectAt(chunkTable_ + uint64_t(i) * kChunkSize + 16);
  out->x += static_cast<float>(offsetX_);
  out->y += static_cast<float>(offsetY_);
  return 1;
}

uint32_t VX_CCollision_JON::GetChunkWord(uint32_t i, uint32_t word) const {
  if (i >= chunkCount_ || word < kFirstChunkWord || word > kLastChunkWord) return 0;
  return file_.U32(chunkTable_ + uint64_t(i) * kChunkSize + word * 4);
}

// The integer words 8, 11 and 15 to 18 answer 0 here rather than their bits read as a float.
float VX_CCollision_JON::GetChunkFloat(uint32_t i, uint32_t word) const {
  if (i >= chunkCount_ || word < kFirstChunkWord || word > kLastChunkWord || !IsFloatWord(word)) return 0.0f;
  return file_.F32(chunkTable_ + uint64_t(i) * kChunkSize + word * 4);
}

// Cuts a chunk to a clip rectangle given in source coordinates and trims the destination by the
// same amounts times its scale. left and top are cuts of zero or more, right and bottom zero or
// less. Take source x 10, width 20, destination width 40 and a clip from 16 to 26: left is 6,
// right is -4 and fx is 2. The source becomes x 0, width 10, now relative to the clip's corner,
// and the destination moves by 12 and shrinks to 20.
int VX_CCollision_JON::GetClippedChunk(uint32_t i, VX_CollisionRect* source, VX_CollisionRect* dest, float clipX,
                                       float clipY, float clipWidth, float clipHeight) const {
  if (i >= chunkCount_) {
    *source = *dest = {};
    return 0;
  }
  VX_CollisionRect s = RectAt(chunkTable_ + uint64_t(i) * kChunkSize);
  VX_CollisionRect d = RectAt(chunkTable_ + uint64_t(i) * kChunkSize + 16);
  float fx = d.width / s.width;
  float fy = d.height / s.height;
  float left = s.x < clipX ? clipX - s.x : 0.0f;
  float right = (clipX + clipWidth) - (s.x + s.width);
  if (right > 0.0f) right = 0.0f;
  float top = s.y < clipY ? clipY - s.y : 0.0f;
  float bottom = (clipY + clipHeight) - (s.y + s.height);
  if (bottom > 0.0f) bottom = 0.0f;
  s.x = s.x + left - clipX;
  s.y = s.y + top - clipY;
  s.width = s.width + right - left;
  s.height = s.height + bottom - top;
  d.x += fx * left;
  d.y += fy * top;
  d.width += fx * right - fx * left;
  d.height += fy * bottom - fy * top;
  d.x += static_cast<float>(offsetX_);
  d.y += static_cast<float>(offsetY_);
  *source = s;
  *dest = d;
  return 1;
}

// The rectangle starts 4 bytes into each 20-byte box record.
int VX_CCollision_JON::GetBox(VX_CollisionRect* out, uint32_t kind, uint32_t i) const {
  if (kind >= kCollisionBoxKinds || i >= boxCount_[kind]) {
    *out = {};
    return 0;
  }
  *out = RectAt(boxList_[kind] + uint64_t(i) * kBoxSize + 4);
  out->x += static_cast<float>(offsetX_);
  out->y += static_cast<float>(offsetY_);
  return 1;
}

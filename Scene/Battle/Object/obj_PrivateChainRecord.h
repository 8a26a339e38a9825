// The chain object's record, kept in its 2048-byte work record: the links' parameters,
// targets, velocities and positions (thousandths of a pixel, single precision), the pull
// strength, the reset flag, the owner's hand point kind and the two ribbon layers. The
// record is copied in and out whole, so its bytes need no alignment.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class OBJ_CBase;

struct ChainPoint {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct ChainRecord {
  static constexpr int kMaxLinks = 15;
  // Link parameter A of the two anchors and of a free link; any other A hangs the link.
  static constexpr int32_t kAnchorObject = 7770;
  static constexpr int32_t kAnchorHand = 7771;
  static constexpr int32_t kFreeLink = 7772;

  int32_t count;  // n, 0 to 15
  int32_t pull;
  int32_t params[kMaxLinks][3];  // A, B, C
  ChainPoint targets[kMaxLinks];
  ChainPoint velocities[kMaxLinks];
  ChainPoint positions[kMaxLinks];
  int32_t reset;
  int32_t handPointKind;
  int32_t firstLayer;
  int32_t secondLayer;

  // The link count held to 0..15, whatever the record's bytes say.
  int Links() const { return count < 0 ? 0 : count > kMaxLinks ? kMaxLinks : count; }
  static ChainRecord Load(const uint8_t* bytes) {
    ChainRecord r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
  }
  void Store(uint8_t* bytes) const { std::memcpy(bytes, this, sizeof *this); }
};
static_assert(sizeof(ChainRecord) == 744);
static_assert(offsetof(ChainRecord, params) == 8);
static_assert(offsetof(ChainRecord, targets) == 188);
static_assert(offsetof(ChainRecord, velocities) == 368);
static_assert(offsetof(ChainRecord, positions) == 548);
static_assert(offsetof(ChainRecord, reset) == 728);
static_assert(offsetof(ChainRecord, secondLayer) == 740);

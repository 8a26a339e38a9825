// The small records a battle object is built from: the counted object reference, an
// event slot and an action request of the interpreter, the colour record ColorFade, the
// attack-data and hit-parameter records, an afterimage of the trail, an extra texture
// and the break (lifetime) record. Each is plain data with its own reset; the battle
// object (obj_Base.h) holds them in its record.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

class OBJ_CBase;

// A counted link to a battle object: while a slot holds an object, that object's reference
// count is one higher, so the pool never reuses it. Only AssignObjectRef and
// ReleaseObjectRef write a slot; slots are never copied.
class OBJ_CRef {
 public:
  OBJ_CRef() = default;
  OBJ_CRef(const OBJ_CRef&) = delete;
  OBJ_CRef& operator=(const OBJ_CRef&) = delete;

  OBJ_CBase* Get() const { return object_; }
  OBJ_CBase* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  friend void AssignObjectRef(OBJ_CRef& slot, OBJ_CBase* object);
  friend void ReleaseObjectRef(OBJ_CRef& slot);
  OBJ_CBase* object_ = nullptr;
};

// Drops the slot's object (count − 1), then holds the new one (count + 1) when not null.
void AssignObjectRef(OBJ_CRef& slot, OBJ_CBase* object);
// Drops the slot's object, if any.
void ReleaseObjectRef(OBJ_CRef& slot);

// What an event does when it is raised: run a bound block, request an action or a label.
struct OBJ_EventSlot {
  const uint8_t* block = nullptr;  // the InterruptBegin command of the bound block
  VX_String32 stateName;           // action requested on the event (empty: none)
  uint16_t label = 0xFFFF;         // label requested on the event (0xFFFF: none)
  uint32_t spare = 0;
  int32_t param1 = 0;  // command 30
  int32_t param2 = 0;  // command 31
};

// An action or label request; the object holds the pending one and a copy of the last
// named one applied.
struct OBJ_ActionRequest {
  VX_String32 name;    // empty for a label request
  uint32_t flags = 0;  // 0x40000 forced; the other bits belong to the fighter logic
  int32_t label = -1;  // low 16 bits used; -1 none
  int32_t priority = 0;
  int32_t extra = -1;

  void Clear() { *this = OBJ_ActionRequest(); }
};

// A colour that steps every frame: per-channel deltas with saturation, and a pulse that
// sweeps red, green and blue between two colours (alpha keeps stepping on its own).
struct ColorFade {
  uint8_t alpha = 0, red = 0, green = 0, blue = 0;
  int32_t alphaStep = 0, redStep = 0, greenStep = 0, blueStep = 0;
  uint32_t pulseTarget = 0;  // colour at the middle of a pulse cycle
  uint32_t pulseStart = 0;   // colour at its start
  int32_t pulseCounter = 0;  // frames since the pulse started
  int32_t pulsePeriod = 0;   // frames of one half-cycle
  int32_t pulseOn = 0;       // 0 none; n > 0 half-cycles left to run; negative endless
  uint32_t colourAnimOn = 0;  // non-zero: steps also while the object is stopped

  // Everything but the pulse period becomes 0.
  void Clear();
  // Alpha in the top byte.
  uint32_t GetColor() const;
  void SetColor(uint32_t argb);
  void Step();
};

// Attack-data record: 111 words, most of them unset (0x7fffffff) after a reset.
struct AttackData {
  static constexpr int kWords = 111;
  static constexpr int32_t kUnset = 0x7fffffff;
  // Word numbers the battle core reads.
  static constexpr int kKind = 0;
  static constexpr int kFlags = 3;
  static constexpr int kLevel = 1;
  static constexpr int kDamage = 2;

  AttackData();
  // Every word at its reset value; the five names empty.
  void Reset();

  // Byte n (0 = lowest address) of word w, unsigned and signed.
  uint8_t Byte(int w, int n) const { return static_cast<uint8_t>(static_cast<uint32_t>(words[w]) >> (8 * n)); }
  int8_t Level8(int w, int n) const { return static_cast<int8_t>(Byte(w, n)); }
  // The three attack heights: the greater of each level and its crush level.
  int32_t LowHeight() const;
  int32_t HighHeight() const;
  int32_t AirHeight() const;
  bool IsLowOnly() const { return LowHeight() > 0 && HighHeight() == 0; }
  bool IsOverheadOnly() const { return LowHeight() == 0 && HighHeight() > 0; }
  bool IsMidOnly() const { return LowHeight() == 0 && HighHeight() == 0; }
  bool IsAirUnblockable() const { return AirHeight() > 0 && (LowHeight() < 1 || HighHeight() < 1); }

  int32_t words[kWords] = {};
};

// Hit-parameter record: six header bytes, then words 2 to 24 (unset after a reset).
struct HitParams {
  static constexpr int kFirstWord = 2;
  static constexpr int kLastWord = 24;
  static constexpr int kPushBack = 12;  // k of the push-back a grounded reaction recoils by

  HitParams() { Reset(); }
  void Reset();
  // Fixed values in place of unset ones, for a reaction that has no attacker.
  void SetFixedDefaults();
  int32_t& Word(int n) { return words[n - kFirstWord]; }
  int32_t Word(int n) const { return words[n - kFirstWord]; }

  uint8_t header[6] = {};
  int32_t words[kLastWord - kFirstWord + 1] = {};
};

// One frame of the afterimage trail.
struct AfterimageRecord {
  const void* collisionData = nullptr;
  uint32_t collisionSize = 0;  // bytes of the collision file image
  int32_t x = 0, y = 0, z = 0;
  uint8_t facing = 0;
  int32_t boxOffsetX = 0, boxOffsetY = 0;
  int32_t layerWord = 0;
  uint32_t valid = 0;
  uint32_t frame = 0;
  int32_t rotation = 0;
  uint32_t textures[8] = {};
  uint32_t textureInfo[8] = {};
};

// One of the three extra textures a fighter command draws with the object.
struct ExtraTexture {
  VX_String32 name;
  int32_t x = 0, y = 0;
  int32_t speedX = 0, speedY = 0;
  int32_t word = -1;
  int32_t scaleX = 1000, scaleY = 1000;
  uint8_t flag = 2;

  void Reset() { *this = ExtraTexture(); }
};

// The break (lifetime) record: amounts added on contacts and owner changes until the
// value reaches the limit, when the object expires once (command 23090).
struct BreakRecord {
  int32_t breakDone = 0;  // the expired word
  int32_t breakValue = 0;
  int32_t breakLimit = 1;
  int32_t breakOnHit = 0;
  int32_t breakOnGuard = 0;
  int32_t breakOnObject = 0;
  int32_t breakOnCollision = 0;
  int32_t breakPerFrame = 0;
  int32_t breakOnOwnerStun = 0;
  int32_t breakOnOwnerFlag = 0;
};

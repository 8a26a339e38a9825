// The object and owner setters that share the cancel commands' id ranges: sole type, the
// first overlay with the work word, the random byte sequence of the extra work record,
// the drawn y offset, the automatic-action level, the contact cancels a fighter gives
// itself (14086, 14087) and the owner's button press counters. The cancel-permission
// words themselves are only a fighter's (char_CancelCommands.cpp).
#include <cstdint>
#include <cstring>

#include "Scene/Battle/Object/Char/char_CancelCommands.h"
#include "Scene/Battle/Object/obj_BattleRandom.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "engine/core/random.h"

using namespace ks_cmd_math;

namespace {

constexpr uint32_t kFeatureOverlayWork = 0x40;
constexpr uint32_t kFeatureByteSequence = 0x80;
constexpr uint32_t kFeatureDrawFlag = 0x20000;
constexpr uint32_t kBehaviourByteSequence = 0x8000;

void PutWord(uint8_t* record, int word, int32_t value) { std::memcpy(record + 4 * word, &value, 4); }

int32_t NextDraw() { return static_cast<int32_t>(VX_Random::Next(kBattleGenerator)); }

void ClearPressCounter(OBJ_CBase* o, int button) {
  if (OBJ_CCharBase* f = AsFighter(o->owner.Get())) f->buttonCounters.pressFrames[button] = 0;
}

}  // namespace

void OBJ_CBase::Command13039(uint32_t sole) {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->soleType = Signed(sole);
}

void OBJ_CBase::Command13040(VX_String32 sprite, uint32_t work, uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3,
                             uint32_t p4, uint32_t p5, uint32_t p6) {
  // Without a work record there is nowhere to keep the work word: nothing changes.
  uint8_t* record = GetExtraWork();
  if (!record) return;
  featureFlags |= kFeatureOverlayWork;
  PutWord(record, 0, Signed(work));
  // The first overlay record, the one commands 3060 to 3068 write as overlay 0.
  ExtraTexture& o = extraTextures[0];
  o.name = sprite;
  o.x = Signed(p0);
  o.y = Signed(p1);
  o.speedX = Signed(p2);
  o.speedY = Signed(p3);
  o.word = Signed(p4);
  o.scaleX = Signed(p5);
  o.scaleY = Signed(p6);
  o.flag = 1;
}

void OBJ_CBase::Command13041(uint32_t base, uint32_t range) {
  uint8_t* record = GetExtraWork();
  if (!record) return;
  // A range of 0 or below would divide by zero; it counts as 1.
  const int32_t r = Signed(range) > 0 ? Signed(range) : 1;
  featureFlags |= kFeatureByteSequence;
  behaviourFlags |= kBehaviourByteSequence;
  PutWord(record, 1, Signed(base));
  PutWord(record, 2, r);
  PutWord(record, 3, 0);
  for (int i = 16; i < 272; ++i) record[i] = static_cast<uint8_t>(NextDraw() % 4);
  // Only the low byte is kept: add without overflow, as two's complement would.
  for (int i = 272; i < 512; ++i) record[i] = static_cast<uint8_t>(base + static_cast<uint32_t>(NextDraw() % r));
}

void OBJ_CBase::Command13042() {
  featureFlags &= ~kFeatureByteSequence;
  behaviourFlags &= ~kBehaviourByteSequence;
}

void OBJ_CBase::Command13043(uint32_t thousandths) { drawOffsetY = static_cast<float>(Signed(thousandths)) / 1000.0f; }

void OBJ_CBase::Command13044(uint32_t on) { Switch(featureFlags, kFeatureDrawFlag, on); }

void OBJ_CBase::Command13054(uint32_t level) {
  if (!isFighter) return;
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->autoActionLevel = Signed(level);
}

#define KS_DASH_CONTACT_HANDLER(id, bit)                                          \
  void OBJ_CBase::Command##id(uint32_t on) {                                      \
    if (OBJ_CCharBase* f = AsFighter(this)) Switch(f->actionMoveFlags, bit, on); \
  }
KS_DASH_CONTACT_CANCEL_COMMANDS(KS_DASH_CONTACT_HANDLER)
#undef KS_DASH_CONTACT_HANDLER

void OBJ_CBase::Command14089() { ClearPressCounter(this, 0); }
void OBJ_CBase::Command14090() { ClearPressCounter(this, 1); }
void OBJ_CBase::Command14091() { ClearPressCounter(this, 2); }
void OBJ_CBase::Command14092() { ClearPressCounter(this, 3); }
void OBJ_CBase::Command14093() { ClearPressCounter(this, 4); }

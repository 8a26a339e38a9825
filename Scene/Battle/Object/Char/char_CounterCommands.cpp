// The fighter counter, face-script and state-bit commands, which act on the running
// object's owner fighter (18009 on the running fighter itself), and the depth motion
// commands, which act on the running object: z position, velocity and acceleration with
// their saved copies.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"

using namespace ks_cmd_math;

namespace {

constexpr uint32_t kCounters = 4;
constexpr uint32_t kPostureMarked = 0x9000000;

OBJ_CCharBase* OwnerFighter(OBJ_CBase* o) { return AsFighter(o->owner.Get()); }

// The owner's counter `index`, or null for no owner fighter or an index outside 0..3.
int32_t* OwnerCounter(OBJ_CBase* o, uint32_t index) {
  OBJ_CCharBase* f = OwnerFighter(o);
  return f && index < kCounters ? &f->fighterCounters[index] : nullptr;
}

// value x percent as a 32-bit product, then divided by 100 toward zero.
int32_t PercentOf32BitProduct(int32_t value, uint32_t percent) {
  return Wrap(int64_t(value) * Signed(percent)) / 100;
}

}  // namespace

void OBJ_CBase::Command18003(VX_String128 text) {
  if (OBJ_CCharBase* f = OwnerFighter(this)) f->LoadFaceScript(text);
}

void OBJ_CBase::Command18004(uint32_t index, uint32_t value) {
  if (int32_t* c = OwnerCounter(this, index)) *c = Signed(value);
}

void OBJ_CBase::Command18005(uint32_t index, uint32_t value) {
  if (int32_t* c = OwnerCounter(this, index)) *c = Add(*c, value);
}

void OBJ_CBase::Command18006(uint32_t index, uint32_t percent) {
  if (int32_t* c = OwnerCounter(this, index)) *c = PercentOf32BitProduct(*c, percent);
}

void OBJ_CBase::Command18007(uint32_t index, uint32_t a, uint32_t b) {
  if (int32_t* c = OwnerCounter(this, index)) *c = Add(*c, Word(RandomIn(a, b)));
}

void OBJ_CBase::Command18008() {
  if (OBJ_CCharBase* f = OwnerFighter(this)) f->charStateFlags &= ~OBJ_CCharBase::kPostureBusy;
}

void OBJ_CBase::Command18009(uint32_t on) {
  if (OBJ_CCharBase* f = AsFighter(this)) Switch(f->charStateFlags, OBJ_CCharBase::kPostureCrouching, on);
}

void OBJ_CBase::Command18010() {
  if (OBJ_CCharBase* f = OwnerFighter(this)) f->charStateFlags |= kPostureMarked;
}

void OBJ_CBase::Command18011(OBJ_String16 voice, VX_String128 script) {
  if (OBJ_CCharBase* f = OwnerFighter(this)) f->AddFaceScript(voice, script);
}

void OBJ_CBase::Command19000(uint32_t value) { posZ = Signed(value); }
void OBJ_CBase::Command19001(uint32_t value) { posZ = Add(posZ, value); }
void OBJ_CBase::Command19002() { savedPosZ = posZ; }
void OBJ_CBase::Command19003() { posZ = savedPosZ; }
void OBJ_CBase::Command19004(uint32_t a, uint32_t b) { posZ = Add(posZ, Word(RandomIn(a, b))); }
void OBJ_CBase::Command19005(uint32_t value) { velocityZ = Signed(value); }
void OBJ_CBase::Command19006(uint32_t value) { velocityZ = Add(velocityZ, value); }
void OBJ_CBase::Command19007() { savedVelocityZ = velocityZ; }
void OBJ_CBase::Command19008() { velocityZ = savedVelocityZ; }
void OBJ_CBase::Command19009(uint32_t percent) { velocityZ = PercentOf32BitProduct(velocityZ, percent); }
void OBJ_CBase::Command19010(uint32_t a, uint32_t b) { velocityZ = Add(velocityZ, Word(RandomIn(a, b))); }
void OBJ_CBase::Command19011(uint32_t value) { accelZ = Signed(value); }
void OBJ_CBase::Command19012(uint32_t value) { accelZ = Add(accelZ, value); }
void OBJ_CBase::Command19013() { savedAccelZ = accelZ; }
void OBJ_CBase::Command19014() { accelZ = savedAccelZ; }
void OBJ_CBase::Command19015(uint32_t percent) { accelZ = PercentOf32BitProduct(accelZ, percent); }
void OBJ_CBase::Command19016(uint32_t a, uint32_t b) { accelZ = Add(accelZ, Word(RandomIn(a, b))); }

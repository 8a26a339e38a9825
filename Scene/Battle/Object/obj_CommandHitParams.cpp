// The hit-parameter record commands: the normal-hit record's six header bytes, and each
// of the 23 words of the normal-hit and counter-hit records set or made unset again (an
// unset word resolves when the attack is received).
#include "Scene/Battle/Object/obj_AttackCommands.h"
#include "Scene/Battle/Object/obj_Base.h"

// Commands 9015 to 9020 fill header bytes 0 to 5 in order. Each keeps the low eight bits, so 256
// stores 0.
void OBJ_CBase::Command9015(uint32_t v) { normalHitParams.header[0] = static_cast<uint8_t>(v); }
void OBJ_CBase::Command9016(uint32_t v) { normalHitParams.header[1] = static_cast<uint8_t>(v); }
void OBJ_CBase::Command9017(uint32_t v) { normalHitParams.header[2] = static_cast<uint8_t>(v); }
void OBJ_CBase::Command9018(uint32_t v) { normalHitParams.header[3] = static_cast<uint8_t>(v); }
void OBJ_CBase::Command9019(uint32_t v) { normalHitParams.header[4] = static_cast<uint8_t>(v); }
void OBJ_CBase::Command9020(uint32_t v) { normalHitParams.header[5] = static_cast<uint8_t>(v); }

// Makes four handlers for one word: set and unset in the normal-hit record, then the same pair in
// the counter-hit record. k counts from kFirstWord. Unsetting writes the kUnset marker and not
// zero, so zero stays usable as a real value. Setting a word to the marker's own value has the
// same effect as unsetting it.
#define KS_HIT_WORD_HANDLERS(k, setNormal, unsetNormal, setCounter, unsetCounter)                                    \
  void OBJ_CBase::Command##setNormal(uint32_t v) {                                                                  \
    normalHitParams.Word(HitParams::kFirstWord + (k)) = static_cast<int32_t>(v);                                    \
  }                                                                                                                  \
  void OBJ_CBase::Command##unsetNormal() { normalHitParams.Word(HitParams::kFirstWord + (k)) = AttackData::kUnset; } \
  void OBJ_CBase::Command##setCounter(uint32_t v) {                                                                 \
    counterHitParams.Word(HitParams::kFirstWord + (k)) = static_cast<int32_t>(v);                                   \
  }                                                                                                                  \
  void OBJ_CBase::Command##unsetCounter() { counterHitParams.Word(HitParams::kFirstWord + (k)) = AttackData::kUnset; }
// The list macro applies the handler macro to each of its entries, so the command numbers live in
// that list and not here. A change to the handler macro's five parameters has to be matched there.
KS_HIT_WORD_COMMANDS(KS_HIT_WORD_HANDLERS)
#undef KS_HIT_WORD_HANDLERS

// Private interrupts: after every event an object raises, the routine named by its
// private-interrupt name (command 32) sees the event. One line of the table per routine;
// a routine that wants only some events lists them, the others filter for themselves.
#include <cstring>
#include <initializer_list>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"

namespace {

constexpr uint64_t kEveryEvent = ~uint64_t(0);
constexpr int32_t kBuiltInValue = 1;  // operand kind of a built-in value

// The events a routine is passed, one bit per event id.
constexpr uint64_t Events(std::initializer_list<int> ids) {
  uint64_t mask = 0;
  for (int id : ids) mask |= uint64_t(1) << id;
  return mask;
}

struct InterruptEntry {
  const char* name;
  OBJ_PrivateInterruptRoutine run;
  uint64_t events;
};

// Searched in order; the first name that matches runs.
constexpr InterruptEntry kInterrupts[] = {
    // trail ribbons
    {"DrainLine", DrainLine, kEveryEvent},
    {"MonoeyeLine", MonoeyeLine, kEveryEvent},
    // puppet companion, remote staff
    {"MordelleIntrpt", MordelleIntrpt, kEveryEvent},
    {"SM_Rod", SM_Rod, kEveryEvent},
    // random summons, bat familiar and wind requests
    {"QR_Intrpt", QR_Intrpt, kEveryEvent},
    {"PipControl", PipControl, kEveryEvent},
    {"IM_EasyModeWind", IM_EasyModeWind, kEveryEvent},
    // doll companion
    {"OvrixFollow", OvrixFollow, Events({3})},
    {"OvrixAttack", OvrixAttack, Events({3, 14, 43})},
    {"OvrixDamage", OvrixDamage, Events({0, 3})},
};

}  // namespace

OBJ_CCharBase* PrivateOwnerFighter(const OBJ_CBase& self) { return ks_cmd_math::AsFighter(self.owner.Get()); }

int32_t PrivateValue(OBJ_CBase& self, int id) { return self.GetOperandValue(kBuiltInValue, id); }

void SetPrivateValue(OBJ_CBase& self, int id, int32_t value) { self.Command41({kBuiltInValue, id}, {0, value}); }

int32_t PrivateOperand(OBJ_CBase& self, OBJ_PrivateArgs args, int k) {
  return self.GetOperandValue(static_cast<uint32_t>(args[2 * k - 2]), args[2 * k - 1]);
}

int OBJ_CBase::PrivateInterrupt(int eventId) {
  if (!privateInterruptName.text[0]) return 0;
  const OBJ_CCharBase* ownerFighter = PrivateOwnerFighter(*this);
  // Objects of that fighter never run one, whatever their name.
  if (ownerFighter && std::strcmp(ownerFighter->charCode.c_str(), "kd") == 0) return 0;
  for (const InterruptEntry& entry : kInterrupts) {
    if (std::strcmp(entry.name, privateInterruptName.c_str()) != 0) continue;
    if (eventId >= 0 && eventId < 64 && (entry.events >> eventId & 1)) entry.run(*this, eventId);
    return 0;
  }
  return 0;
}

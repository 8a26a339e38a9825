// The fighter's own cancel-permission words (13000 to 13038), contact-cancel word (14076
// to 14082) and the by-name cancel kinds of its moves (14068 to 14085). Other objects
// inherit the base handlers, which do nothing.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_CancelCommands.h"
#include "Scene/Battle/Object/obj_CommandMath.h"

using ks_cmd_math::Switch;

// Each handler macro defines one member function per list row, differing only in the flag word it
// switches. The bit is fixed by the row and the argument only says on or off.
#define KS_CANCEL_HANDLER(id, bit) \
  void OBJ_CCharBase::Command##id(uint32_t on) { Switch(cancelFlags, bit, on); }
#define KS_CANCEL2_HANDLER(id, bit) \
  void OBJ_CCharBase::Command##id(uint32_t on) { Switch(cancelFlags2, bit, on); }
#define KS_CONTACT_HANDLER(id, bit) \
  void OBJ_CCharBase::Command##id(uint32_t on) { Switch(actionMoveFlags, bit, on); }
// The lists in the header expand into the definitions here, so a new row also needs a matching
// declaration in the class. An id may appear in only one of the three lists, or its handler would
// be defined twice.
KS_CANCEL_FLAG_COMMANDS(KS_CANCEL_HANDLER)
KS_CANCEL_FLAG2_COMMANDS(KS_CANCEL2_HANDLER)
KS_CONTACT_CANCEL_COMMANDS(KS_CONTACT_HANDLER)
#undef KS_CANCEL_HANDLER
#undef KS_CANCEL2_HANDLER
#undef KS_CONTACT_HANDLER

void OBJ_CCharBase::Command13038(uint32_t on) { cancelFlags = cancelFlags2 = on ? 0xFFFFFFFFu : 0u; }

namespace {

// Sets and clears bits of the named move's cancel kinds; an unknown name changes nothing.
void ChangeCancelKinds(OBJ_CCharBase* f, const VX_String32& name, uint32_t set, uint32_t clear) {
  // The lookup gives an index into the fighter's own skill table, negative when no move has that
  // name.
  const int32_t n = f->FindSkillByName(name);
  if (n < 0) return;
  uint32_t& kinds = f->skillTable.records[n].cancelKinds;
  // Clearing comes after setting, so a bit in both masks ends up off. The change is written to the
  // record itself and stays until another write.
  kinds = (kinds | set) & ~clear;
}

}  // namespace

// Each handler sets or clears one fixed bit, leaving the move's other cancel kinds alone, except
// 14074, which clears several.
void OBJ_CCharBase::Command14068(VX_String32 name) { ChangeCancelKinds(this, name, 0x10, 0); }
void OBJ_CCharBase::Command14069(VX_String32 name) { ChangeCancelKinds(this, name, 0x1, 0); }
void OBJ_CCharBase::Command14070(VX_String32 name) { ChangeCancelKinds(this, name, 0x2, 0); }
void OBJ_CCharBase::Command14071(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0x2); }
void OBJ_CCharBase::Command14072(VX_String32 name) { ChangeCancelKinds(this, name, 0x4, 0); }
void OBJ_CCharBase::Command14073(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0x4); }
// Clears 0x2, 0x4 and 0x8 together: kinds of 0x17 become 0x11.
void OBJ_CCharBase::Command14074(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0xE); }
void OBJ_CCharBase::Command14080(VX_String32 name) { ChangeCancelKinds(this, name, 0x20, 0); }
void OBJ_CCharBase::Command14083(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0x10); }
void OBJ_CCharBase::Command14084(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0x1); }
void OBJ_CCharBase::Command14085(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0x20); }

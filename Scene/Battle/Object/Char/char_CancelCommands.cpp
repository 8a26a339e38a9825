// The fighter's own cancel-permission words (13000 to 13038), contact-cancel word (14076
// to 14082) and the by-name cancel kinds of its moves (14068 to 14085). Other objects
// inherit the base handlers, which do nothing.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"

using ks_cmd_math::Switch;

void OBJ_CCharBase::Command13000(uint32_t on) { Switch(cancelFlags, 0x1, on); }
void OBJ_CCharBase::Command13001(uint32_t on) { Switch(cancelFlags, 0x2, on); }
void OBJ_CCharBase::Command13002(uint32_t on) { Switch(cancelFlags, 0x4, on); }
void OBJ_CCharBase::Command13003(uint32_t on) { Switch(cancelFlags, 0x8, on); }
void OBJ_CCharBase::Command13004(uint32_t on) { Switch(cancelFlags, 0x10, on); }
void OBJ_CCharBase::Command13005(uint32_t on) { Switch(cancelFlags, 0x20, on); }
void OBJ_CCharBase::Command13006(uint32_t on) { Switch(cancelFlags, 0x40, on); }
void OBJ_CCharBase::Command13007(uint32_t on) { Switch(cancelFlags, 0x80, on); }
void OBJ_CCharBase::Command13008(uint32_t on) { Switch(cancelFlags, 0x100, on); }
void OBJ_CCharBase::Command13009(uint32_t on) { Switch(cancelFlags, 0x200, on); }
void OBJ_CCharBase::Command13010(uint32_t on) { Switch(cancelFlags, 0x400, on); }
void OBJ_CCharBase::Command13011(uint32_t on) { Switch(cancelFlags, 0x800, on); }
void OBJ_CCharBase::Command13012(uint32_t on) { Switch(cancelFlags, 0x40000, on); }
void OBJ_CCharBase::Command13013(uint32_t on) { Switch(cancelFlags, 0x4000000, on); }
void OBJ_CCharBase::Command13014(uint32_t on) { Switch(cancelFlags, 0x1000, on); }
void OBJ_CCharBase::Command13015(uint32_t on) { Switch(cancelFlags, 0x2000, on); }
void OBJ_CCharBase::Command13016(uint32_t on) { Switch(cancelFlags, 0x4000, on); }
void OBJ_CCharBase::Command13017(uint32_t on) { Switch(cancelFlags, 0x80000, on); }
void OBJ_CCharBase::Command13018(uint32_t on) { Switch(cancelFlags, 0x8000, on); }
void OBJ_CCharBase::Command13019(uint32_t on) { Switch(cancelFlags, 0x10000, on); }
void OBJ_CCharBase::Command13021(uint32_t on) { Switch(cancelFlags, 0x100000, on); }
void OBJ_CCharBase::Command13022(uint32_t on) { Switch(cancelFlags, 0x200000, on); }
void OBJ_CCharBase::Command13024(uint32_t on) { Switch(cancelFlags, 0x800000, on); }
void OBJ_CCharBase::Command13026(uint32_t on) { Switch(cancelFlags, 0x2000000, on); }
void OBJ_CCharBase::Command13027(uint32_t on) { Switch(cancelFlags, 0x8000000, on); }
void OBJ_CCharBase::Command13028(uint32_t on) { Switch(cancelFlags, 0x10000000, on); }
void OBJ_CCharBase::Command13029(uint32_t on) { Switch(cancelFlags, 0x20000000, on); }
void OBJ_CCharBase::Command13030(uint32_t on) { Switch(cancelFlags, 0x40000000, on); }
void OBJ_CCharBase::Command13031(uint32_t on) { Switch(cancelFlags, 0x80000000, on); }
void OBJ_CCharBase::Command13032(uint32_t on) { Switch(cancelFlags2, 0x1, on); }
void OBJ_CCharBase::Command13033(uint32_t on) { Switch(cancelFlags2, 0x2, on); }
void OBJ_CCharBase::Command13034(uint32_t on) { Switch(cancelFlags2, 0x4, on); }
void OBJ_CCharBase::Command13035(uint32_t on) { Switch(cancelFlags2, 0x8, on); }
void OBJ_CCharBase::Command13036(uint32_t on) { Switch(cancelFlags2, 0x10, on); }
void OBJ_CCharBase::Command13037(uint32_t on) { Switch(cancelFlags2, 0x20, on); }
void OBJ_CCharBase::Command14076(uint32_t on) { Switch(actionMoveFlags, 0x2, on); }
void OBJ_CCharBase::Command14077(uint32_t on) { Switch(actionMoveFlags, 0x1, on); }
void OBJ_CCharBase::Command14078(uint32_t on) { Switch(actionMoveFlags, 0x8, on); }
void OBJ_CCharBase::Command14079(uint32_t on) { Switch(actionMoveFlags, 0x4, on); }
void OBJ_CCharBase::Command14081(uint32_t on) { Switch(actionMoveFlags, 0x20, on); }
void OBJ_CCharBase::Command14082(uint32_t on) { Switch(actionMoveFlags, 0x10, on); }

void OBJ_CCharBase::Command13038(uint32_t on) { cancelFlags = cancelFlags2 = on ? 0xFFFFFFFFu : 0u; }

namespace {

// Sets and clears bits of the named move's cancel kinds; an unknown name changes nothing.
void ChangeCancelKinds(OBJ_CCharBase* f, const VX_String32& name, uint32_t set, uint32_t clear) {
  const int32_t n = f->FindSkillByName(name);
  if (n < 0) return;
  uint32_t& kinds = f->skillTable.records[n].cancelKinds;
  kinds = (kinds | set) & ~clear;
}

}  // namespace

void OBJ_CCharBase::Command14068(VX_String32 name) { ChangeCancelKinds(this, name, 0x10, 0); }
void OBJ_CCharBase::Command14069(VX_String32 name) { ChangeCancelKinds(this, name, 0x1, 0); }
void OBJ_CCharBase::Command14070(VX_String32 name) { ChangeCancelKinds(this, name, 0x2, 0); }
void OBJ_CCharBase::Command14071(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0x2); }
void OBJ_CCharBase::Command14072(VX_String32 name) { ChangeCancelKinds(this, name, 0x4, 0); }
void OBJ_CCharBase::Command14073(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0x4); }
void OBJ_CCharBase::Command14074(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0xE); }
void OBJ_CCharBase::Command14080(VX_String32 name) { ChangeCancelKinds(this, name, 0x20, 0); }
void OBJ_CCharBase::Command14083(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0x10); }
void OBJ_CCharBase::Command14084(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0x1); }
void OBJ_CCharBase::Command14085(VX_String32 name) { ChangeCancelKinds(this, name, 0, 0x20); }

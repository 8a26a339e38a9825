// Private functions (command 23030): the owner fighter's code chooses the list of names
// searched, and the first name that matches runs once with the command's eight words. In
// a fighter's own list an unknown name does nothing; in the general list it is a fault of
// the script data and ends in the fatal report. One line of the table per routine.
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"

namespace {

// The lists of names; a fighter's list is searched for the objects it owns.
enum class Group { kGeneral, kGh, kYsFighter, kYsObject, kKd, kVg };

struct FunctionEntry {
  Group group;
  const char* name;
  OBJ_PrivateFunctionRoutine run;
};

// Searched in order within the group; the first name that matches runs.
constexpr FunctionEntry kFunctions[] = {
    // palette lights and colour effects
    {Group::kGh, "GH_Copy", GH_Copy},
    {Group::kGh, "GH_Frame", GH_Frame},
    {Group::kYsFighter, "YS_Light", YS_Light},
    {Group::kKd, "kd_drive_flash", kd_drive_flash},
    {Group::kGeneral, "DV_EyeSwitch", DV_EyeSwitch},
    {Group::kGeneral, "IV_Light", IV_Light},
    {Group::kGeneral, "TW_LinkColor", TW_LinkColor},
    {Group::kGeneral, "TW_Light", TW_Light},
    // drive bits, extended laser and reflection shot
    {Group::kYsFighter, "CheckCreateRefrectionShot", CheckCreateRefrectionShot},
    {Group::kYsObject, "DriveBitAngleHoming", DriveBitAngleHoming},
    {Group::kYsObject, "DriveLaserExInit", DriveLaserExInit},
    {Group::kYsObject, "DriveLaserExIdling", DriveLaserExIdling},
    {Group::kYsObject, "DriveLaserExDraw", DriveLaserExDraw},
    {Group::kYsObject, "ReflectionShotInit", ReflectionShotInit},
    {Group::kYsObject, "ReflectionShotIdling", ReflectionShotIdling},
    // chain simulation, chain jump and drain field
    {Group::kVg, "BossVelgorDrainField", BossVelgorDrainField},
    {Group::kVg, "UltimateKusariAtkVectorX", UltimateKusariAtkVectorX},
    {Group::kVg, "KusariJumpIdling", KusariJumpIdling},
    {Group::kVg, "KusariJumpSpeed6", KusariJumpSpeed6},
    {Group::kVg, "KusariJumpSpeed4", KusariJumpSpeed4},
    {Group::kVg, "KusariDraw", KusariDraw},
    {Group::kVg, "KusariKansetsu", KusariKansetsu},
    {Group::kVg, "KusariRenderStage", KusariRenderStage},
    {Group::kVg, "KusariParam", KusariParam},
    {Group::kVg, "KusariMochite", KusariMochite},
    {Group::kVg, "KusariSpeed", KusariSpeed},
    {Group::kVg, "KusariFirstPosition", KusariFirstPosition},
    {Group::kVg, "KusariAngleByChain", KusariAngleByChain},
    {Group::kVg, "KusariIdling", KusariIdling},
    // remote staff, puppet companion
    {Group::kGeneral, "SM_JumpToRodSpeed", SM_JumpToRodSpeed},
    {Group::kGeneral, "SM_JumpToRodNearCheck1", SM_JumpToRodNearCheck1},
    {Group::kGeneral, "SM_JumpToRodNearCheck2", SM_JumpToRodNearCheck2},
    {Group::kGeneral, "OS_ExGageByMordelleHitPoint", OS_ExGageByMordelleHitPoint},
    {Group::kGeneral, "CheckMordelleAttackableSub", CheckMordelleAttackableSub},
    {Group::kGeneral, "ForceMordelleRest", ForceMordelleRest},
    {Group::kGeneral, "GetPP0Distance", GetPP0Distance},
    // random summons, bat familiar and wind requests
    {Group::kGeneral, "IM_FlogWindCheck", IM_FlogWindCheck},
    // drain field particles
    {Group::kGeneral, "DrainTubuKaihuku", DrainTubuKaihuku},
    {Group::kGeneral, "CreateDrainTsubu", CreateDrainTsubu},
};

// The line of the report, kept as the report's own.
constexpr int kUnknownFunctionLine = 1879;

Group GroupOf(const OBJ_CBase& self) {
  const OBJ_CCharBase* ownerFighter = PrivateOwnerFighter(self);
  const char* code = ownerFighter ? ownerFighter->charCode.c_str() : "";
  if (std::strcmp(code, "gh") == 0) return Group::kGh;
  if (std::strcmp(code, "ys") == 0) return self.isFighter ? Group::kYsFighter : Group::kYsObject;
  if (std::strcmp(code, "kd") == 0) return Group::kKd;
  if (std::strcmp(code, "vg") == 0) return Group::kVg;
  return Group::kGeneral;
}

}  // namespace

int OBJ_CBase::PrivateFunction(const VX_String32& name, OBJ_PrivateArgs args) {
  const Group group = GroupOf(*this);
  for (const FunctionEntry& entry : kFunctions) {
    if (entry.group != group || std::strcmp(entry.name, name.c_str()) != 0) continue;
    entry.run(*this, args);
    return 0;
  }
  if (group == Group::kGeneral)
    Assert("Scene/Battle/Object/obj_PrivateInterrupt", kUnknownFunctionLine, "プライベートファンクションエラー");
  return 0;
}

void OBJ_CBase::Command23030(VX_String32 name, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4,
                             uint32_t a5, uint32_t a6, uint32_t a7) {
  const int32_t args[8] = {static_cast<int32_t>(a0), static_cast<int32_t>(a1), static_cast<int32_t>(a2),
                           static_cast<int32_t>(a3), static_cast<int32_t>(a4), static_cast<int32_t>(a5),
                           static_cast<int32_t>(a6), static_cast<int32_t>(a7)};
  PrivateFunction(name, args);
}

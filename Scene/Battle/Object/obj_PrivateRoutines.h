// The built-in routines of particular fighters' objects, reached by name: private
// interrupts (command 32 names one; it runs after every event the object raises) and
// private functions (command 23030, run once with eight argument words). A routine is a
// free function here plus one line in the table of obj_PrivateInterrupt.cpp or
// obj_PrivateFunction.cpp; it changes objects only through their command handlers.
#pragma once
#include <cstdint>

class OBJ_CBase;
class OBJ_CCharBase;

// The eight argument words a0..a7 of command 23030.
using OBJ_PrivateArgs = const int32_t (&)[8];

using OBJ_PrivateInterruptRoutine = void (*)(OBJ_CBase& self, int eventId);
using OBJ_PrivateFunctionRoutine = void (*)(OBJ_CBase& self, OBJ_PrivateArgs args);

// The fighter whose code chooses the routines: the object's owner, null when it has none
// or the owner is not a fighter.
OBJ_CCharBase* PrivateOwnerFighter(const OBJ_CBase& self);
// Built-in value `id` of the object (work values 47 to 62 hold the routines' state); the
// write goes through command 41.
int32_t PrivateValue(OBJ_CBase& self, int id);
void SetPrivateValue(OBJ_CBase& self, int id, int32_t value);

// ----- trail ribbons (obj_PrivateTrail.cpp) -----
void DrainLine(OBJ_CBase& self, int eventId);
void MonoeyeLine(OBJ_CBase& self, int eventId);

// ----- random summons, bat familiar and wind requests -----

// ----- puppet companion -----

// ----- remote staff -----

// ----- doll companion -----

// ----- drive bits, extended laser and reflection shot -----

// ----- chain simulation, chain jump and drain field -----

// ----- palette lights and colour effects (obj_PrivatePaletteLights.cpp) -----
void GH_Copy(OBJ_CBase& self, OBJ_PrivateArgs args);
void GH_Frame(OBJ_CBase& self, OBJ_PrivateArgs args);
void YS_Light(OBJ_CBase& self, OBJ_PrivateArgs args);
void IV_Light(OBJ_CBase& self, OBJ_PrivateArgs args);
void kd_drive_flash(OBJ_CBase& self, OBJ_PrivateArgs args);
void DV_EyeSwitch(OBJ_CBase& self, OBJ_PrivateArgs args);
void TW_LinkColor(OBJ_CBase& self, OBJ_PrivateArgs args);
void TW_Light(OBJ_CBase& self, OBJ_PrivateArgs args);

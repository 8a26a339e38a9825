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
// Operand k (1..4) of a private function: the words (a[2k-2], a[2k-1]) read as a value operand.
int32_t PrivateOperand(OBJ_CBase& self, OBJ_PrivateArgs args, int k);

// ----- trail ribbons (obj_PrivateTrail.cpp) -----
void DrainLine(OBJ_CBase& self, int eventId);
void MonoeyeLine(OBJ_CBase& self, int eventId);

// ----- random summons, bat familiar and wind requests (obj_PrivateSummons.cpp) -----
void QR_Intrpt(OBJ_CBase& self, int eventId);
void PipControl(OBJ_CBase& self, int eventId);
void IM_EasyModeWind(OBJ_CBase& self, int eventId);
void IM_FlogWindCheck(OBJ_CBase& self, OBJ_PrivateArgs args);

// ----- puppet companion (obj_PrivateMordelle.cpp) -----
void MordelleIntrpt(OBJ_CBase& self, int eventId);
void OS_ExGageByMordelleHitPoint(OBJ_CBase& self, OBJ_PrivateArgs args);
void CheckMordelleAttackableSub(OBJ_CBase& self, OBJ_PrivateArgs args);
void ForceMordelleRest(OBJ_CBase& self, OBJ_PrivateArgs args);
void GetPP0Distance(OBJ_CBase& self, OBJ_PrivateArgs args);
// The puppet's attack code (0 to 14): a player's input, else the weighted random choice
// (one draw of generator 1) over the weights MordelleAttackWeights gives.
constexpr int kMordelleAttackCodes = 15;
int32_t ChooseMordelleAttack(OBJ_CBase& puppet);
void MordelleAttackWeights(OBJ_CBase& puppet, int32_t weights[kMordelleAttackCodes]);

// ----- remote staff (obj_PrivateRod.cpp) -----
void SM_Rod(OBJ_CBase& self, int eventId);
void SM_JumpToRodSpeed(OBJ_CBase& self, OBJ_PrivateArgs args);
void SM_JumpToRodNearCheck1(OBJ_CBase& self, OBJ_PrivateArgs args);
void SM_JumpToRodNearCheck2(OBJ_CBase& self, OBJ_PrivateArgs args);
// The angle offset of a flight direction code, thousandths of a degree (6 for 0 and 5).
int32_t RodDirectionOffset(int32_t code);
// The computer's recorded steps, pattern 0 to 6 (6 draws seven numbers), as words 0..6.
void WriteRodPattern(uint8_t* record, uint32_t pattern);

// ----- doll companion (obj_PrivateOvrix.cpp) -----
void OvrixFollow(OBJ_CBase& self, int eventId);
void OvrixAttack(OBJ_CBase& self, int eventId);
void OvrixDamage(OBJ_CBase& self, int eventId);

// ----- drive bits, extended laser and reflection shot (obj_PrivateDriveBits.cpp) -----
// On the fighter.
void CheckCreateRefrectionShot(OBJ_CBase& self, OBJ_PrivateArgs args);
// On a drive bit (current action "DriveBit"); on another object it does nothing.
void DriveBitAngleHoming(OBJ_CBase& self, OBJ_PrivateArgs args);
// On the fighter's other objects; on a drive bit they do nothing.
void DriveLaserExInit(OBJ_CBase& self, OBJ_PrivateArgs args);
void DriveLaserExIdling(OBJ_CBase& self, OBJ_PrivateArgs args);
void DriveLaserExDraw(OBJ_CBase& self, OBJ_PrivateArgs args);
void ReflectionShotInit(OBJ_CBase& self, OBJ_PrivateArgs args);
void ReflectionShotIdling(OBJ_CBase& self, OBJ_PrivateArgs args);

// ----- chain simulation, chain jump and drain field (obj_PrivateChain.cpp,
// obj_PrivateChainJump.cpp, obj_PrivateDrainTsubu.cpp) -----
void BossVelgorDrainField(OBJ_CBase& self, OBJ_PrivateArgs args);
void UltimateKusariAtkVectorX(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariJumpIdling(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariJumpSpeed6(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariJumpSpeed4(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariDraw(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariKansetsu(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariRenderStage(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariParam(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariMochite(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariSpeed(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariFirstPosition(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariAngleByChain(OBJ_CBase& self, OBJ_PrivateArgs args);
void KusariIdling(OBJ_CBase& self, OBJ_PrivateArgs args);
// General list: the drain particles.
void DrainTubuKaihuku(OBJ_CBase& self, OBJ_PrivateArgs args);
void CreateDrainTsubu(OBJ_CBase& self, OBJ_PrivateArgs args);

// ----- palette lights and colour effects (obj_PrivatePaletteLights.cpp) -----
void GH_Copy(OBJ_CBase& self, OBJ_PrivateArgs args);
void GH_Frame(OBJ_CBase& self, OBJ_PrivateArgs args);
void YS_Light(OBJ_CBase& self, OBJ_PrivateArgs args);
void IV_Light(OBJ_CBase& self, OBJ_PrivateArgs args);
void kd_drive_flash(OBJ_CBase& self, OBJ_PrivateArgs args);
void DV_EyeSwitch(OBJ_CBase& self, OBJ_PrivateArgs args);
void TW_LinkColor(OBJ_CBase& self, OBJ_PrivateArgs args);
void TW_Light(OBJ_CBase& self, OBJ_PrivateArgs args);

// The private functions of the drive-bit fighter ("ys": bits, extended laser, reflection
// shot) and of the chain fighter ("vg": chain simulation and drawing, chain jump, drain
// field), with the two general drain-particle functions. Each runs once on the calling
// object with the eight argument words of its call; it changes objects only through their
// command handlers, so a routine and a script step have the same effect.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/obj_Base.h"

using OBJ_PrivateArgs = const int32_t (&)[8];

// Operand k (1..4) of a call: the words (a[2k-2], a[2k-1]) read as a value operand.
inline int32_t PrivateOperand(OBJ_CBase& self, OBJ_PrivateArgs args, int k) {
  return self.GetOperandValue(static_cast<uint32_t>(args[2 * k - 2]), args[2 * k - 1]);
}

// "ys": on the fighter.
void CheckCreateRefrectionShot(OBJ_CBase& self, OBJ_PrivateArgs args);
// "ys": on a drive bit (current action "DriveBit"); on another object it does nothing.
void DriveBitAngleHoming(OBJ_CBase& self, OBJ_PrivateArgs args);
// "ys": on the fighter's other objects; on a drive bit they do nothing.
void DriveLaserExInit(OBJ_CBase& self, OBJ_PrivateArgs args);
void DriveLaserExIdling(OBJ_CBase& self, OBJ_PrivateArgs args);
void DriveLaserExDraw(OBJ_CBase& self, OBJ_PrivateArgs args);
void ReflectionShotInit(OBJ_CBase& self, OBJ_PrivateArgs args);
void ReflectionShotIdling(OBJ_CBase& self, OBJ_PrivateArgs args);

// "vg", in the order of its name list.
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

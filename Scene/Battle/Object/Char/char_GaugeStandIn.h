// The conditions of OBJ_CCharBase::CanBurst and OBJ_CCharBase::IsFinisherReady beyond the
// burst stock, until the fighter's gauge rules read them from the fight (stun, holds, the
// received attack, match point, the opponent's low health, the heat): a stand-in word
// per side that tests and the fuzz targets set. The fighter's gauge rules replace it.
#pragma once
#include <cstdint>

class OBJ_CCharBase;

struct CharGaugeStandIn {
  uint32_t burstBlocked = 0;  // a condition of CanBurst other than the stock holds
  uint32_t finisherReady = 0;
};

// The stand-in record of the fighter's side.
CharGaugeStandIn& Char_GaugeStandIn(const OBJ_CCharBase& fighter);
// Both sides' records back to their defaults.
void Char_ResetGaugeStandIns();

/*
 * Answers the burst and finisher queries from one record per side, picked by the low bit of the
 * player number; the stock is checked first on request, and a reset zeroes both records.
 */
#include "Scene/Battle/Object/Char/char_GaugeStandIn.h"

#include "Scene/Battle/Object/Char/char_Base.h"

namespace {

CharGaugeStandIn g_standIns[2];

}  // namespace

CharGaugeStandIn& Char_GaugeStandIn(const OBJ_CCharBase& fighter) { return g_standIns[uint32_t(fighter.player) & 1u]; }

void Char_ResetGaugeStandIns() {
  for (CharGaugeStandIn& s : g_standIns) s = CharGaugeStandIn();
}

bool OBJ_CCharBase::CanBurst(int needStock) const {
  if (needStock && CountBurstStock() == 0) return false;
  return !Char_GaugeStandIn(*this).burstBlocked;
}

bool OBJ_CCharBase::IsFinisherReady() const { return Char_GaugeStandIn(*this).finisherReady != 0; }

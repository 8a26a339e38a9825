// What the HUD asks of a side's fighter, under the fighter class's own query names. A
// stand-in until the fighter class answers these queries: then Cockpit_GetFighter answers
// the game work's fighter of the side and this record goes.
#pragma once
#include <cstdint>

// The scale of health and gauge ratios (the battle core's).
inline int32_t GetRatioScale() { return 10000; }

struct Cockpit_FighterStandIn {
  static constexpr int32_t kLowHealthRatio = 3000;

  uint32_t kind = 1;  // the object kind of the fighter record
  int32_t healthRatio = 10000;
  int32_t damageBarRatio = 0;  // the trailing damage, in 1/10000 of the health
  int32_t heatGauge = 0;
  int32_t gaugeValue = 0;
  int32_t gaugeMax = 10000;
  int32_t barrierGauge = 10000;
  int32_t barrierBreakTimer = 0;
  bool burstAllowed = true;  // CanBurst apart from its stock condition
  int32_t burstStock = 0;
  bool finisherReady = false;
  int32_t guardPrimer = 0;  // 10000 a primer
  int32_t guardPrimerCount = 0;
  int32_t specialStock = 0;  // stock of fighter 8, 0..5
  // The combo this fighter receives.
  int32_t comboCount = 0;
  int32_t comboShownFrames = 0;  // frames since the last hit, 1 on its frame
  int32_t comboFrames = 0;       // since the combo ended: 0 while it runs, -1 after a round reset
  int32_t comboDamageShown = 0;
  uint32_t comboBroken = 0;
  int32_t comboGapA = 0, comboGapB = 0, comboGapC = 0;  // hit counts at the last gaps, newest first

  int32_t GetHealthRatio() const { return healthRatio; }
  int32_t GetHeatGauge() const { return heatGauge; }
  int32_t GetGaugeValue() const { return gaugeValue; }
  int32_t GetGaugeMax() const { return gaugeMax; }
  bool IsBarrierEmpty() const { return barrierGauge < 1; }
  int32_t CountBurstStock() const { return burstStock; }
  bool CanBurst(int needStock) const { return burstAllowed && !(needStock && burstStock == 0); }
  bool IsHealthLow() const { return healthRatio <= kLowHealthRatio; }
  bool IsFinisherReady() const { return finisherReady; }
};

// The fighter of side 0 or 1; null for any other side and while the side has no fighter.
Cockpit_FighterStandIn* Cockpit_GetFighter(uint32_t side);
// Gives the side a fighter (all queries at their defaults) or takes it away.
void Cockpit_SetFighterPresent(uint32_t side, bool present);

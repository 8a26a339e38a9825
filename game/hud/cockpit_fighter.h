// What the HUD asks of a side's fighter, under the fighter class's own query names. A
// stand-in until the fighter class answers these queries: then Cockpit_GetFighter answers
// the game work's fighter of the side and this record goes.
#pragma once
#include <cstdint>

// The scale of health and gauge ratios (the battle core's).
inline int32_t GetRatioScale() { return 10000; }

// One of a fighter's five script-defined counters that the HUD draws.
struct CharCounterRecord {
  // flags.
  static constexpr uint32_t kHideEmpty = 0x1;
  static constexpr uint32_t kDigits = 0x2;
  static constexpr uint32_t kHideFull = 0x4;
  static constexpr uint32_t kPulseAll = 0x8;
  static constexpr uint32_t kNextCaption = 0x10;
  static constexpr uint32_t kNoPulse = 0x20;

  uint32_t kind = 0;  // 0: not shown
  uint32_t hudParam = 0;  // icon number
  int32_t segments = 0;
  int32_t maximum = 0;
  int32_t value = 0;
  float width = 0.0f;  // of the whole bar, pixels
  uint32_t colour = 0;     // segments not yet full
  uint32_t colourAlt = 0;  // full segments
  uint32_t flags = 0;
};

struct Cockpit_FighterStandIn {
  static constexpr int32_t kLowHealthRatio = 3000;
  static constexpr uint32_t kCounters = 5;
  static constexpr uint32_t kBurstMarks = 4;

  uint32_t kind = 1;  // the object kind of the fighter record
  int32_t healthRatio = 10000;
  int32_t damageBarRatio = 0;  // the trailing damage, in 1/10000 of the health
  int32_t heatGauge = 0;
  int32_t gaugeValue = 0;
  int32_t gaugeMax = 10000;
  int32_t barrierGauge = 10000;
  int32_t barrierBreakTimer = 0;
  bool burstAllowed = true;  // CanBurst apart from its stock condition
  uint32_t burstMarks[kBurstMarks] = {};  // 0 empty, 1 available, 2 used
  uint32_t burstMarkCount = 2;            // marks in play
  bool finisherReady = false;
  int32_t guardPrimer = 0;  // 10000 a primer
  int32_t guardPrimerCount = 0;
  int32_t specialStock = 0;  // stock of fighter 8, 0..5
  CharCounterRecord counters[kCounters];
  char charCode[16] = {};  // the fighter's two-letter file code
  int32_t scriptWords[3] = {};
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
  uint32_t GetBurstMarkCount() const { return burstMarkCount < kBurstMarks ? burstMarkCount : kBurstMarks; }
  uint32_t GetBurstMark(uint32_t k) const { return k < kBurstMarks ? burstMarks[k] : 0; }
  int32_t CountBurstStock() const {
    int32_t n = 0;
    for (uint32_t k = 0; k < GetBurstMarkCount(); ++k) n += burstMarks[k] == 1;
    return n;
  }
  bool CanBurst(int needStock) const { return burstAllowed && !(needStock && CountBurstStock() == 0); }
  bool IsHealthLow() const { return healthRatio <= kLowHealthRatio; }
  bool IsFinisherReady() const { return finisherReady; }
};

// The fighter of side 0 or 1; null for any other side and while the side has no fighter.
Cockpit_FighterStandIn* Cockpit_GetFighter(uint32_t side);
// Gives the side a fighter (all queries at their defaults) or takes it away.
void Cockpit_SetFighterPresent(uint32_t side, bool present);

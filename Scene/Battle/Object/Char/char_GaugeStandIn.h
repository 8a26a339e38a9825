// The fighter's gauge queries as the HUD reads them, and the fighter words behind them
// that the fighter class does not keep yet (damage trail, barrier, alternative gauge
// maximum, guard primers, the burst and finisher conditions, the received combo and the
// look of the counter records). Those words are a stand-in record per side: when the
// fighter class gains them, the queries read the class and the record goes.
#pragma once
#include <cstdint>

class OBJ_CCharBase;

struct CharGaugeStandIn {
  // The look of counter record n, beside its kind, icon, segments, maximum and value.
  struct CounterLook {
    static constexpr uint32_t kHideEmpty = 0x1;
    static constexpr uint32_t kDigits = 0x2;
    static constexpr uint32_t kHideFull = 0x4;
    static constexpr uint32_t kPulseAll = 0x8;
    static constexpr uint32_t kNextCaption = 0x10;
    static constexpr uint32_t kNoPulse = 0x20;
    float width = 0.0f;      // of the whole bar, pixels
    uint32_t colour = 0;     // segments not yet full
    uint32_t colourAlt = 0;  // full segments
    uint32_t flags = 0;
  };

  int32_t damageBarRatio = 0;  // the trailing damage, in 1/10000 of the health
  int32_t barrierGauge = 10000;
  int32_t barrierBreakTimer = 0;
  int32_t altGaugeMax = 0;
  int32_t guardPrimer = 0;  // 10000 a primer
  int32_t guardPrimerCount = 0;
  uint32_t burstBlocked = 0;   // a condition of CanBurst other than the stock holds
  uint32_t finisherReady = 0;
  // The combo this fighter receives.
  int32_t comboCount = 0;
  int32_t comboShownFrames = 0;  // frames since the last hit, 1 on its frame
  int32_t comboFrames = 0;       // since the combo ended: 0 while it runs, -1 after a round reset
  int32_t comboDamageShown = 0;
  uint32_t comboBroken = 0;
  int32_t comboGapA = 0, comboGapB = 0, comboGapC = 0;  // hit counts at the last gaps, newest first
  CounterLook counterLooks[5];
};

// The stand-in record of the fighter's side.
CharGaugeStandIn& Char_GaugeStandIn(const OBJ_CCharBase& fighter);
// Both sides' records back to their defaults.
void Char_ResetGaugeStandIns();

// The scale of health and gauge ratios.
inline int32_t GetRatioScale() { return 10000; }

// The fighter's gauge queries.
int32_t Char_GetHeatGauge(const OBJ_CCharBase& f);
// The alternative gauge while it holds at least 1, else the heat.
int32_t Char_GetGaugeValue(const OBJ_CCharBase& f);
int32_t Char_GetGaugeMax(const OBJ_CCharBase& f);
bool Char_IsBarrierEmpty(const OBJ_CCharBase& f);
// Health ratio at most 3000.
bool Char_IsHealthLow(const OBJ_CCharBase& f);
// Burst mark n (0..3) of the fighter's side: 0 empty, 1 available, 2 used; 0 for another n.
int32_t Char_GetBurstMark(const OBJ_CCharBase& f, uint32_t n);
// The marks in play: 2; in abyss mode 4 or 3 while the player's item 23 or 22 is in effect.
uint32_t Char_GetBurstMarksInPlay(const OBJ_CCharBase& f);
// Available marks among those in play.
int32_t Char_CountBurstStock(const OBJ_CCharBase& f);
bool Char_CanBurst(const OBJ_CCharBase& f, int needStock);
bool Char_IsFinisherReady(const OBJ_CCharBase& f);

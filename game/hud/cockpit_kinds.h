// The per-kind updates of the HUD elements: Cockpit_UpdateElement runs the update of the
// element's kind once a frame, after the element's commands; kinds without one change
// nothing. Each update is a plain function of the element record: its state lives in the
// element's fields only.
#pragma once
#include "game/ui/etc_object.h"

// The update of the element's kind; nothing for kinds 7, 32, 48, 57, 62 and for values
// outside 1..64.
void Cockpit_UpdateElement(GAME_CETCObjParam& o);

// Life, heat and barrier gauges (cockpit_gauges.cpp).
void Cockpit_UpdateLifeGauge(GAME_CETCObjParam& o);
void Cockpit_UpdateHeatGauge(GAME_CETCObjParam& o);
void Cockpit_UpdateHeatBlocks(GAME_CETCObjParam& o);
void Cockpit_UpdateBarrierGauge(GAME_CETCObjParam& o);
void Cockpit_UpdateTwoColourBar(GAME_CETCObjParam& o);
void Cockpit_UpdateHeatPercent(GAME_CETCObjParam& o);
void Cockpit_UpdateHeatPercentFull(GAME_CETCObjParam& o);
void Cockpit_UpdateLifeBand(GAME_CETCObjParam& o);
void Cockpit_UpdateBarrierBand(GAME_CETCObjParam& o);
void Cockpit_UpdateHeatGauge15(GAME_CETCObjParam& o);
void Cockpit_UpdateHeatPercent15(GAME_CETCObjParam& o);
void Cockpit_UpdateHeatBlockMark(GAME_CETCObjParam& o);

// Segmented, guard-primer and fighter-specific gauges (cockpit_unit_gauges.cpp).
void Cockpit_UpdateSegmentGauge(GAME_CETCObjParam& o);
void Cockpit_UpdateSegmentGauge15(GAME_CETCObjParam& o);
void Cockpit_UpdateJewelCount(GAME_CETCObjParam& o);
void Cockpit_UpdateJewelCount15(GAME_CETCObjParam& o);
void Cockpit_UpdateStockMarks(GAME_CETCObjParam& o);
void Cockpit_UpdatePrimerGauge(GAME_CETCObjParam& o);
void Cockpit_UpdatePrimerRow(GAME_CETCObjParam& o);
void Cockpit_UpdatePrimerPip(GAME_CETCObjParam& o);

// Clock, round number, win marks and combo counters (cockpit_counters.cpp).
void Cockpit_UpdateTimer(GAME_CETCObjParam& o);
void Cockpit_UpdateTimerDial(GAME_CETCObjParam& o);
void Cockpit_UpdateRoundNumber(GAME_CETCObjParam& o);
void Cockpit_UpdateWinMarks(GAME_CETCObjParam& o);
void Cockpit_UpdateWinMarks15(GAME_CETCObjParam& o);
void Cockpit_UpdateComboCounter(GAME_CETCObjParam& o);
void Cockpit_UpdateComboCounter15(GAME_CETCObjParam& o);

// Score, score tally and abyss figures (cockpit_score.cpp).
void Cockpit_UpdateScore(GAME_CETCObjParam& o);
void Cockpit_UpdateTallyLine(GAME_CETCObjParam& o);
void Cockpit_UpdateAbyssDepth(GAME_CETCObjParam& o);
void Cockpit_UpdateAbyssReward(GAME_CETCObjParam& o);

// Side messages, the tutorial window, faces and the camera scroll (cockpit_messages.cpp).
void Cockpit_UpdateInfoMessage(GAME_CETCObjParam& o);
void Cockpit_UpdateMessageWindow(GAME_CETCObjParam& o);
void Cockpit_UpdateTutorialWindow(GAME_CETCObjParam& o);
void Cockpit_UpdateMessageFace(GAME_CETCObjParam& o);
void Cockpit_UpdateTutorialFace(GAME_CETCObjParam& o);
void Cockpit_UpdateCameraScroll(GAME_CETCObjParam& o);

// The player-name label (cockpit_names.cpp): the name the side's label shows and its
// colour; nothing is shown in replay playback while the HUD is hidden.
struct Cockpit_PlayerName {
  bool shown = false;
  char name[32] = {};
  uint32_t colour = 0xFFFFFFFF;
};
Cockpit_PlayerName Cockpit_GetPlayerName(const GAME_CETCObjParam& o);
// Kind 32's draw, in place of the sprite draw.
void Cockpit_DrawPlayerName(const GAME_CETCObjParam& o);

// Off-screen markers (cockpit_markers.cpp).
void Cockpit_UpdateOffscreenMarker(GAME_CETCObjParam& o);
void Cockpit_UpdateMarkerFacing(GAME_CETCObjParam& o);

// Counter gauges and the burst-mark row (cockpit_counter_gauges.cpp).
void Cockpit_UpdateCounterGauge(GAME_CETCObjParam& o);
void Cockpit_UpdateCounterGauge2(GAME_CETCObjParam& o);
void Cockpit_UpdateBurstMark(GAME_CETCObjParam& o);
void Cockpit_UpdateBurstRow(GAME_CETCObjParam& o);

// The single-rule kinds (cockpit_kinds.cpp).
void Cockpit_UpdateGaugeFullMark(GAME_CETCObjParam& o);
void Cockpit_UpdateSideGlow(GAME_CETCObjParam& o);
void Cockpit_UpdateBarrierEmptyMark(GAME_CETCObjParam& o);
void Cockpit_UpdateBurstTint(GAME_CETCObjParam& o);
void Cockpit_UpdateBurstStockMark(GAME_CETCObjParam& o);
void Cockpit_UpdateBurstReadyMark(GAME_CETCObjParam& o);
void Cockpit_UpdateBurstBlockedMark(GAME_CETCObjParam& o);
void Cockpit_UpdateLowHealthFlash(GAME_CETCObjParam& o);
void Cockpit_ResetFlash(GAME_CETCObjParam& o);
void Cockpit_UpdateStageInfo(GAME_CETCObjParam& o);
void Cockpit_UpdateClockPulse(GAME_CETCObjParam& o);
void Cockpit_UpdateFinisherMark(GAME_CETCObjParam& o);
void Cockpit_UpdateBlockStyleMark(GAME_CETCObjParam& o);
void Cockpit_UpdateLowHealthMark(GAME_CETCObjParam& o);

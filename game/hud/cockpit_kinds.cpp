/*
 * Maps an element's kind to its update through a constant table and runs it, and implements the
 * kinds whose whole behaviour is one short rule. Those rules turn battle state into element
 * fields: visibility, colours, a switch or a signal. Updates that need a fighter get it from
 * hud::FighterOf and leave the element as it was when there is none. Nothing is remembered in this
 * unit, so an update that spans frames, such as the health pulse, reads its progress back from the
 * element's own fields.
 */
#include "game/hud/cockpit_kinds.h"

#include "Scene/Battle/Object/obj_ColorLerp.h"
#include "game/framework/game_work.h"
#include "game/hud/cockpit_element.h"

namespace {

using Updater = void (*)(GAME_CETCObjParam&);

// Both glow ends have a zero top byte: only the colour channels differ, and the blend between them
// is added colour with no alpha part.
constexpr uint32_t kGlowFrom = 0x00A000A0;
constexpr uint32_t kGlowTo = 0x00FF80FF;
constexpr uint32_t kAddColourWhite = 0x00FFFFFF;
constexpr uint32_t kBurstTintReady = 0xFFFFFFFF;
constexpr uint32_t kBurstTintBlocked = 0xFF7F7F7F;
constexpr float kFlashStep = 0.05f;
// The stage banner leaves this many frames before the introduction's camera motion ends.
constexpr int64_t kStageInfoLead = 90;
constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kClockPulseFrame = 8;
constexpr int32_t kCharacterFighterKind = 1;

// The table of kinds 0..64; null: nothing to do.
constexpr Updater kUpdaters[hud::kLastElementKind + 1] = {
    nullptr,                          // 0
    Cockpit_UpdateLifeGauge,          // 1
    Cockpit_UpdateHeatGauge,          // 2
    Cockpit_UpdateHeatBlocks,         // 3
    Cockpit_UpdateBarrierGauge,       // 4
    Cockpit_UpdateTwoColourBar,       // 5
    Cockpit_UpdateSegmentGauge,       // 6
    nullptr,                          // 7 segment mark: none
    Cockpit_UpdateJewelCount,         // 8
    Cockpit_UpdateGaugeFullMark,      // 9
    Cockpit_UpdateStockMarks,         // 10
    Cockpit_UpdateSideGlow,           // 11
    Cockpit_UpdateHeatPercent,        // 12
    Cockpit_UpdateHeatPercentFull,    // 13
    Cockpit_UpdateScore,              // 14
    Cockpit_UpdateTimer,              // 15
    Cockpit_UpdateTimerDial,          // 16
    Cockpit_UpdateComboCounter,       // 17
    Cockpit_UpdateWinMarks,           // 18
    Cockpit_UpdateBarrierEmptyMark,   // 19
    Cockpit_UpdateBurstTint,          // 20
    Cockpit_UpdateBurstStockMark,     // 21
    Cockpit_UpdateBurstStockMark,     // 22
    Cockpit_UpdateBurstReadyMark,     // 23
    Cockpit_UpdateBurstBlockedMark,   // 24
    Cockpit_UpdateLowHealthFlash,     // 25
    Cockpit_ResetFlash,               // 26
    Cockpit_UpdateStageInfo,          // 27
    Cockpit_UpdateRoundNumber,        // 28
    Cockpit_UpdateCounterGauge,       // 29
    Cockpit_UpdateOffscreenMarker,    // 30
    Cockpit_UpdateMarkerFacing,       // 31
    nullptr,                          // 32 player name: none
    Cockpit_UpdateInfoMessage,        // 33
    Cockpit_UpdateTallyLine,          // 34
    Cockpit_UpdateMessageWindow,      // 35
    Cockpit_UpdateTutorialWindow,     // 36
    Cockpit_UpdateMessageFace,        // 37
    Cockpit_UpdateTutorialFace,       // 38
    Cockpit_UpdateCameraScroll,       // 39
    Cockpit_UpdateClockPulse,         // 40
    Cockpit_UpdateLifeBand,           // 41
    Cockpit_UpdateBarrierBand,        // 42
    Cockpit_UpdatePrimerGauge,        // 43
    Cockpit_UpdatePrimerRow,          // 44
    Cockpit_UpdatePrimerPip,          // 45
    Cockpit_UpdateWinMarks15,         // 46
    Cockpit_UpdateBurstMark,          // 47
    nullptr,                          // 48: none
    Cockpit_UpdateBurstRow,           // 49
    Cockpit_UpdateFinisherMark,       // 50
    Cockpit_UpdateHeatGauge15,        // 51
    Cockpit_UpdateHeatPercent15,      // 52
    Cockpit_UpdateBlockStyleMark,     // 53
    Cockpit_UpdateHeatBlockMark,      // 54
    Cockpit_UpdateCounterGauge2,      // 55
    Cockpit_UpdateSegmentGauge15,     // 56
    nullptr,                          // 57 segment mark: none
    Cockpit_UpdateJewelCount15,       // 58
    Cockpit_UpdateGaugeFullMark,      // 59
    Cockpit_UpdateComboCounter15,     // 60
    Cockpit_UpdateLowHealthMark,      // 61
    nullptr,                          // 62: none
    Cockpit_UpdateAbyssDepth,         // 63
    Cockpit_UpdateAbyssReward,        // 64
};

}  // namespace

// The table has kLastElementKind + 1 entries, so the last kind still has a slot and the test must
// reject only larger values. A new kind needs its row at exactly its own index, because the lookup
// is purely positional.
void Cockpit_UpdateElement(GAME_CETCObjParam& o) {
  if (o.kind > hud::kLastElementKind) return;
  if (const Updater update = kUpdaters[o.kind]) update(o);
}

// Serves kinds 9 and 59. The test is equality with the fighter's maximum, so the mark goes out
// again as soon as the gauge drops by any amount.
void Cockpit_UpdateGaugeFullMark(GAME_CETCObjParam& o) {
  if (const OBJ_CCharBase* f = hud::FighterOf(o)) hud::ShowIf(o, f->GetGaugeValue() == f->GetGaugeMax());
}

// The side is checked first so that IsSideActive is asked only about 0 or 1. On an inactive side
// the last glow colour stays in place.
void Cockpit_UpdateSideGlow(GAME_CETCObjParam& o) {
  if (o.side > 1 || !GAME_GetGameWork().IsSideActive(int(o.side))) return;
  o.addColourFrom = LerpColorARGB(hud::Wave60(o), kGlowFrom, kGlowTo);
}

void Cockpit_UpdateBarrierEmptyMark(GAME_CETCObjParam& o) {
  if (const OBJ_CCharBase* f = hud::FighterOf(o)) hud::ShowIf(o, f->IsBarrierEmpty());
}

void Cockpit_UpdateBurstTint(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  hud::Hide(o);
  // The argument 1 is the same one the ready and blocked marks pass, so the tint and those two
  // marks change together.
  o.colourFrom = f->CanBurst(1) ? kBurstTintReady : kBurstTintBlocked;
}

// Kinds 21 and 22 share this rule, so both appear at a stock of 1; a larger stock makes no
// difference here.
void Cockpit_UpdateBurstStockMark(GAME_CETCObjParam& o) {
  if (const OBJ_CCharBase* f = hud::FighterOf(o)) hud::ShowIf(o, f->CountBurstStock() >= 1);
}

// Counterpart of the blocked mark: with stock in hand exactly one of the two conditions holds, and
// with a stock of 0 neither does. Change the two tests together.
void Cockpit_UpdateBurstReadyMark(GAME_CETCObjParam& o) {
  if (const OBJ_CCharBase* f = hud::FighterOf(o)) hud::ShowIf(o, f->CanBurst(1) && f->CountBurstStock() > 0);
}

void Cockpit_UpdateBurstBlockedMark(GAME_CETCObjParam& o) {
  if (const OBJ_CCharBase* f = hud::FighterOf(o)) hud::ShowIf(o, !f->CanBurst(1) && f->CountBurstStock() > 0);
}

// With the runner's clamping the additive blend runs 0 to 1 and back in 20-frame steps
// for as long as health stays low: a white pulse of 40 frames.
void Cockpit_UpdateLowHealthFlash(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  // The end colours are written every frame, so the pulse does not depend on what the element's
  // commands left in them.
  o.addColourFrom = 0;
  o.addColourTo = kAddColourWhite;
  // Recovery clears the velocity as well as the blend; with the velocity left at 0.05 the blend
  // would climb again from 0.
  if (!f->IsHealthLow()) {
    o.addColourT = 0.0f;
    o.addColourTVelocity = 0.0f;
  } else if (o.addColourT == 0.0f) {
    // The direction changes only at exactly 0 or 1; in between the velocity already set carries
    // on. The exact comparison with 1 relies on the clamping, since repeated additions of 0.05f
    // need not land on 1.
    o.addColourTVelocity = kFlashStep;
  } else if (o.addColourT == 1.0f) {
    o.addColourTVelocity = -kFlashStep;
  }
}

// Sets the blend to its dark end with the same two colours as the low-health flash. It does not
// write the blend's velocity.
void Cockpit_ResetFlash(GAME_CETCObjParam& o) {
  o.addColourT = 0.0f;
  o.addColourFrom = 0;
  o.addColourTo = kAddColourWhite;
}

// elementParam is the length of the introduction's camera motion; a motion of 90 frames
// or less signals at once.
void Cockpit_UpdateStageInfo(GAME_CETCObjParam& o) {
  const int64_t motion = hud::elementParam(o);
  // A motion of 300 frames first signals at frame 211, then again on each later frame this update
  // runs. The first test also covers a length of zero or less.
  if (motion <= kStageInfoLead || int64_t(o.frameCount) > motion - kStageInfoLead) hud::Signal(o);
}

// Fires on the frame of each displayed second reading 1, 11, 21 ... on which the frames
// left are 8 past a whole second.
void Cockpit_UpdateClockPulse(GAME_CETCObjParam& o) {
  const BATTLE_CSequence& sequence = hud::Sequence();
  const int32_t seconds = sequence.timer / kFramesPerSecond;
  const int32_t rest = sequence.timer % kFramesPerSecond;
  // The displayed second is the whole seconds left plus one. With timer at 608, seconds is 10 and
  // rest is 8, so the display reads 11 and the pulse fires; at 607 or 609 it does not. A super
  // flash or a decided round suppresses it.
  const bool trigger = (seconds + 1) % 10 == 1 && rest == kClockPulseFrame &&
                       !(sequence.flags & (BATTLE_CSequence::kSuperFlash | BATTLE_CSequence::kDecided));
  const int32_t variant = hud::elementParam(o);
  // Only variants 0 and 2 answer to the clock; an element with another parameter never signals
  // from here.
  if (trigger && (variant == 0 || variant == 2)) hud::Signal(o);
}

void Cockpit_UpdateFinisherMark(GAME_CETCObjParam& o) {
  // The switch is inverted: 0 while the finisher is ready, 1 while it is not.
  if (const OBJ_CCharBase* f = hud::FighterOf(o)) o.switches[0] = f->IsFinisherReady() ? 0 : 1;
}

void Cockpit_UpdateBlockStyleMark(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  // The parameter names the mark to hide, not the one to show. For a fighter of kind 1 the mark
  // with parameter 0 is hidden and parameter 1 is shown; for other kinds it is the reverse.
  const int32_t hiddenFor = f->kind == kCharacterFighterKind ? 0 : 1;
  hud::ShowIf(o, hud::elementParam(o) != hiddenFor);
}

// Uses the same IsHealthLow test as the kind 25 flash, so mark and pulse start and stop on the
// same condition.
void Cockpit_UpdateLowHealthMark(GAME_CETCObjParam& o) {
  if (const OBJ_CCharBase* f = hud::FighterOf(o)) hud::ShowIf(o, f->IsHealthLow());
}

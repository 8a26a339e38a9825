// A HUD element is a UI object of the battle HUD whose `kind` selects its per-frame
// update. Its per-kind numbers live in the object's user words; these accessors give them
// their element names: elementWords (eight signed words, the first three elementParam,
// elementParam2, elementParam3), partIndex, partFlag, partRow, partColumn, elementValue,
// elementInit and elementLatch. FighterOf and Sequence give the battle state every kind
// reads: the fighter of the element's side and the round sequence.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/ui/etc_object.h"

namespace hud {

// The element kinds, named after what their update shows.
enum ElementKind : uint32_t {
  kNoElement = 0,
  kLifeGauge = 1,
  kHeatGauge = 2,
  kHeatBlocks = 3,
  kBarrierGauge = 4,
  kTwoColourBar = 5,
  kSegmentGauge = 6,
  kSegmentMark = 7,
  kJewelCount = 8,
  kGaugeFullMark = 9,
  kStockMarks = 10,
  kSideGlow = 11,
  kHeatPercent = 12,
  kHeatPercentFull = 13,
  kScore = 14,
  kTimer = 15,
  kTimerDial = 16,
  kComboCounter = 17,
  kWinMarks = 18,
  kBarrierEmptyMark = 19,
  kBurstTint = 20,
  kBurstStockMark = 21,
  kBurstStockMark2 = 22,
  kBurstReadyMark = 23,
  kBurstBlockedMark = 24,
  kLowHealthFlash = 25,
  kResetFlash = 26,
  kStageInfo = 27,
  kRoundNumber = 28,
  kCounterGauge = 29,
  kOffscreenMarker = 30,
  kMarkerFacing = 31,
  kPlayerName = 32,
  kInfoMessage = 33,
  kTallyLine = 34,
  kMessageWindow = 35,
  kTutorialWindow = 36,
  kMessageFace = 37,
  kTutorialFace = 38,
  kCameraScroll = 39,
  kClockPulse = 40,
  kLifeBand = 41,
  kBarrierBand = 42,
  kPrimerGauge = 43,
  kPrimerRow = 44,
  kPrimerPip = 45,
  kWinMarks15 = 46,
  kBurstMark = 47,
  kUnusedKind48 = 48,
  kBurstRow = 49,
  kFinisherMark = 50,
  kHeatGauge15 = 51,
  kHeatPercent15 = 52,
  kBlockStyleMark = 53,
  kHeatBlockMark = 54,
  kCounterGauge2 = 55,
  kSegmentGauge15 = 56,
  kSegmentMark15 = 57,
  kJewelCount15 = 58,
  kGaugeFullMark15 = 59,
  kComboCounter15 = 60,
  kLowHealthMark = 61,
  kInertElement = 62,
  kAbyssDepth = 63,
  kAbyssReward = 64,
  kLastElementKind = kAbyssReward,
};

// The fighter of the element's side; null (the update is skipped) for a side other than 0
// or 1 and while the side has no fighter.
inline const OBJ_CCharBase* FighterOf(const GAME_CETCObjParam& o) {
  return BATTLE_CObjectManager::GetInstance()->GetPlayer(int(o.side));
}
inline BATTLE_CSequence& Sequence() { return BATTLE_CObjectManager::GetInstance()->sequence; }

// Bits of the round sequence's flag words as the clock and the win marks read them.
constexpr uint32_t kNoClockDigits = BATTLE_CSequence::kNoTimer;  // flags
constexpr uint32_t kSpecialClock = 0x8000;                       // flags: no win marks either
constexpr uint32_t kThreeDigitClock = 0x1;                       // flags2

inline int32_t* elementWords(GAME_CETCObjParam& o) { return reinterpret_cast<int32_t*>(o.userInt); }
inline int32_t& elementParam(GAME_CETCObjParam& o) { return elementWords(o)[0]; }
inline int32_t& elementParam2(GAME_CETCObjParam& o) { return elementWords(o)[1]; }
inline int32_t& elementParam3(GAME_CETCObjParam& o) { return elementWords(o)[2]; }
inline uint8_t& partIndex(GAME_CETCObjParam& o) { return o.userByte[0]; }
inline uint8_t& partFlag(GAME_CETCObjParam& o) { return o.userByte[1]; }
inline uint8_t& partRow(GAME_CETCObjParam& o) { return o.userByte[2]; }
inline uint8_t& partColumn(GAME_CETCObjParam& o) { return o.userByte[3]; }
inline float& elementValue(GAME_CETCObjParam& o) { return o.userFloat[0]; }
inline uint32_t& elementInit(GAME_CETCObjParam& o) { return o.userState[0]; }
inline uint32_t& elementLatch(GAME_CETCObjParam& o) { return o.userState[1]; }

// What every kind's update does to show or hide its element, or to signal its script
// (which waits on switch 0 and sets it back itself).
inline void Show(GAME_CETCObjParam& o) { o.flags &= ~GAME_CETCObjParam::kHidden; }
inline void Hide(GAME_CETCObjParam& o) { o.flags |= GAME_CETCObjParam::kHidden; }
inline void ShowIf(GAME_CETCObjParam& o, bool shown) { shown ? Show(o) : Hide(o); }
inline void Signal(GAME_CETCObjParam& o) { o.switches[0] = 0; }

// The flashing waves that run 0 to 1 and back to 0 over 60 and 80 frames of the element.
inline float Wave60(const GAME_CETCObjParam& o) {
  uint32_t u = o.frameCount % 60;
  if (u > 30) u = 60 - u;
  return float(u) / 30.0f;
}
inline float Wave80(const GAME_CETCObjParam& o) {
  const float u = float(o.frameCount % 80);
  return u < 40.0f ? u / 40.0f : 2.0f - u / 40.0f;
}

// A bar width that shows a value: raised from 0 to 1 while the value is not 0.
inline int32_t AtLeast1(int32_t width, int32_t value) { return width == 0 && value != 0 ? 1 : width; }

// Quad 0 shows the left w texels of the element's image, at (x, y) and at their own size;
// only the quads are drawn. Its other fields keep their values.
inline KS_ColorQuad& BarQuad(GAME_CETCObjParam& o, int32_t w, float x, float y) {
  KS_ColorQuad& q = o.quads[0];
  q.kind = KS_ColorQuad::kImageRect;
  q.imageSlot = 0;
  q.points[0] = q.uvPoints[0] = {x, y};
  q.points[1] = q.uvPoints[1] = {float(w), float(o.images.height[0])};
  o.quadCount = 1;
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
  return q;
}

// Quad n as a flat rectangle in the colour.
inline KS_ColorQuad& FlatQuad(GAME_CETCObjParam& o, uint32_t n, VX_Vector2 at, VX_Vector2 size, uint32_t colour) {
  KS_ColorQuad& q = o.quads[n];
  q.kind = KS_ColorQuad::kFilledRect;
  q.points[0] = at;
  q.points[1] = size;
  q.colour = colour;
  return q;
}

}  // namespace hud

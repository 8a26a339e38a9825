// The round clock (digits and dial), the round number, the round-win marks and the combo
// counters with their hit count, "HEAT" caption and damage.
#include "game/framework/game_work.h"
#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_kinds.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kShown = GAME_CETCObjParam::kVisible;
constexpr uint32_t kFontBeat = 0;
constexpr uint32_t kFontTime = 3;
constexpr uint32_t kFontCombo = 4;
constexpr uint32_t kFontBrokenCombo = 5;
constexpr uint32_t kFontSparringTime = 7;
// The win marks' handles live in the element's eight words.
constexpr uint32_t kMaxWinMarks = 8;
constexpr int32_t kComboShownFor = 120;
constexpr int32_t kComboSlideFrames = 5;

char Digit(uint32_t v) { return char('0' + v % 10); }

// Strings written one after another into the element's text, each with its label.
class Labels {
 public:
  explicit Labels(GAME_CETCObjParam& o) : o_(o) {}

  char* Begin() { return &o_.text[at_]; }
  // A character that would take the text's last byte is dropped without notice, so a string that
  // is too long is cut short.
  void Put(char c) {
    if (at_ + 1 < GAME_CETCObjParam::kTextBytes) o_.text[at_++] = c;
  }
  // Ends the string begun at `text` and gives it the next label.
  ETCTextSlot& Label(const char* text, uint32_t font, uint32_t flags, VX_Vector2 at) {
    // Moving past the terminator keeps this string apart from the next one. Slots are taken by
    // appending, so an update must set textSlotCount to 0 before it adds labels.
    o_.text[at_++] = 0;
    ETCTextSlot& label = o_.textSlots[o_.textSlotCount++];
    label.Reset();
    label.text = text;
    label.fontSelector = font;
    label.flags = flags;
    label.offset = at;
    return label;
  }
  // The last three, two or one digits of a hit count.
  ETCTextSlot& Count(int32_t n, uint32_t font, VX_Vector2 at, float alpha) {
    const char* text = Begin();
    const uint32_t u = uint32_t(n);
    // Each place is tested against the whole count, so zeros inside it stay: 1005 gives "005", 42
    // gives "42" and 7 gives "7".
    if (n >= 100) Put(Digit(u % 1000 / 100));
    if (n >= 10) Put(Digit(u % 100 / 10));
    Put(Digit(u));
    ETCTextSlot& label = Label(text, font, 0x101, at);
    label.colour = AlphaWhite(alpha);
    return label;
  }
  void Heat(VX_Vector2 at) {
    const char* text = Begin();
    for (char c : {'H', 'E', 'A', 'T'}) Put(c);
    Label(text, kFontBeat, 0x101, at);
  }

 private:
  static uint32_t AlphaWhite(float alpha) {
    // Clamped because a value outside 0 to 255 would not fit the top byte; an alpha of 0.2 gives
    // 51 and the colour 0x33FFFFFF.
    const int32_t a = int32_t(alpha * 255.0f);
    return uint32_t(a < 0 ? 0 : a > 255 ? 255 : a) << 24 | 0x00FFFFFF;
  }

  GAME_CETCObjParam& o_;
  uint32_t at_ = 0;
};

// Shown from the combo's first hit until the count has rested 120 frames; never in the
// title demo.
void ShowCombo(GAME_CETCObjParam& o, int32_t shownFrames, uint32_t restFrames) {
  // Only a shownFrames of exactly 1 turns the element on; the two tests below can turn it off
  // again in the same call.
  if (shownFrames == 1) o.flags |= kShown;
  if ((o.flags & kShown) && restFrames > uint32_t(kComboShownFor)) o.flags &= ~kShown;
  if (GAME_GetGameWork().GameMode == kModeTitleDemo) o.flags &= ~kShown;
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
  // Cleared on each call, so labels start at slot 0 and a caller that returns early for fewer than
  // 2 hits leaves no old number behind.
  o.quadCount = 0;
  o.textSlotCount = 0;
}

struct WinMarkStyle {
  const char* entry;
  float step;
  bool litAtCreation;  // marks of rounds already won light at once
};

// Creates the marks as children on the first call that passes the mode, clock and side tests, then
// signals them as rounds are won. elementInit guards the creation; partIndex counts the marks
// already dealt with.
void WinMarks(GAME_CETCObjParam& o, const WinMarkStyle& style) {
  const BATTLE_CSequence& sequence = hud::Sequence();
  if (GAME_GetGameWork().GameMode == kModeTraining || (sequence.flags & hud::kSpecialClock)) return;
  if (o.side > 1) return;
  const uint32_t toWin = sequence.roundsToWin < 0 ? 0 : uint32_t(sequence.roundsToWin);
  const uint32_t n = toWin < kMaxWinMarks ? toWin : kMaxWinMarks;
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  if (hud::elementInit(o) == 0) {
    const uint32_t won = style.litAtCreation ? sequence.roundWins[o.side] : 0;
    for (uint32_t i = 0; i < n; ++i) {
      GAME_CETCObjParam* mark = manager->CreateObjectByName(style.entry, o.handle, 0);
      // Word i belongs to mark i, so a failed creation leaves a hole and does not shift the later
      // marks.
      if (!mark) continue;
      if (style.litAtCreation) mark->side = o.side;
      mark->position.x = style.step * float(i);
      hud::elementWords(o)[i] = int32_t(mark->handle);
      ++o.childCount;
      if (i < won) hud::Signal(*mark);
    }
    hud::partIndex(o) = uint8_t(won);
    hud::elementInit(o) = 1;
  }
  // The next unlit mark, so that rounds won together light one after another.
  const uint32_t won = sequence.roundWins[o.side];
  const uint32_t next = hud::partIndex(o);
  // With 2 wins and partIndex 0, this call signals mark 0 and the next call mark 1. The index
  // advances even when the mark is not found, so a lost mark does not hold up the rest.
  if (won > next && won <= n) {
    if (GAME_CETCObjParam* mark = manager->FindObjectByHandle(uint32_t(hud::elementWords(o)[next]), o.layer))
      hud::Signal(*mark);
    ++hud::partIndex(o);
  }
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
}

// A digit cell of the round-number image: 80 x 128 texels in a row at y 640.
void RoundDigit(GAME_CETCObjParam& o, uint32_t quad, float x, uint32_t digit) {
  KS_ColorQuad& q = o.quads[quad];
  q.Reset();
  // The second point is a size, so y -64 with a height of 128 centres the digit vertically.
  q.points[0] = {x, -64};
  q.points[1] = q.uvPoints[1] = {80, 128};
  q.uvPoints[0] = {80.0f * float(digit), 640};
}

}  // namespace

void Cockpit_UpdateTimer(GAME_CETCObjParam& o) {
  const BATTLE_CSequence& sequence = hud::Sequence();
  if (sequence.flags & hud::kNoClockDigits) {
    o.flags &= ~GAME_CETCObjParam::kQuadsOnly;
    o.textSlotCount = 0;
    return;
  }
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
  const uint32_t t = uint32_t(sequence.secondsShown);
  const bool twoDigits = !(sequence.flags & hud::kSpecialClock) &&
                         !(sequence.flags2 & hud::kThreeDigitClock);
  o.textSlotCount = 0;
  Labels labels(o);
  const char* text = labels.Begin();
  // Leading zeros are kept and higher places dropped: 7 shows as "07" or "007", and 105 in the
  // two-digit form as "05".
  if (!twoDigits) labels.Put(Digit(t % 1000 / 100));
  labels.Put(Digit(t % 100 / 10));
  labels.Put(Digit(t));
  labels.Label(text, twoDigits ? kFontTime : kFontSparringTime, 0x10101, {0, 0});
}

// The dial turns 45 degrees a second, moving in the last 10 frames of each second.
void Cockpit_UpdateTimerDial(GAME_CETCObjParam& o) {
  const BATTLE_CSequence& sequence = hud::Sequence();
  // roundTime counts seconds, timer frames. While timer holds the full time, run is -1, which
  // truncates to s 0 and r -1, so the dial rests at 0. A run of 115 gives s 1 and r 55: 45 x 1.5 =
  // 67.5 degrees.
  const int32_t run = sequence.roundTime * 60 - sequence.timer - 1;
  const int32_t s = run / 60, r = run - 60 * s;
  o.rotationZ = r < 50 ? 45.0f * float(s) : 45.0f * (float(s) + float(r - 50) / 10.0f);
}

// Every round from 10 on shows as 10.
void Cockpit_UpdateRoundNumber(GAME_CETCObjParam& o) {
  const uint32_t n = hud::Sequence().roundNumber;
  if (n < 10) {
    RoundDigit(o, 0, -40, n);
    o.quadCount = 1;
  } else {
    o.quadCount = 0;
    // The 80-wide cells start 40 apart and overlap: they cover -60 to 20 and -20 to 60, which
    // keeps the pair centred.
    RoundDigit(o, 0, -60, 1);
    RoundDigit(o, 1, -20, 0);
    o.quadCount = 2;
  }
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
}

void Cockpit_UpdateWinMarks(GAME_CETCObjParam& o) { WinMarks(o, {"WinMark", 32.0f, false}); }

void Cockpit_UpdateWinMarks15(GAME_CETCObjParam& o) { WinMarks(o, {"UpGage15_WinMark", 48.0f, true}); }

void Cockpit_UpdateComboCounter(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  const OBJ_CCharBase& combo = *f;
  constexpr uint32_t kBrokenTint = 0xFF7F7F7F;
  const int32_t c = combo.comboCount, sf = combo.comboShownFrames;
  // comboShownFrames also serves as the rest time, so the counter goes at 121; negative values
  // count as 0.
  ShowCombo(o, sf, sf < 0 ? 0 : uint32_t(sf));
  if (c < 2) return;
  o.colourT = 0.0f;
  o.colourFrom = combo.comboBroken ? kBrokenTint : 0xFFFFFFFF;
  Labels labels(o);
  if (sf > kComboSlideFrames) {
    labels.Count(c, kFontCombo, {0, 0}, 1.0f);
  } else {
    // At frame 1, a is 0.2 and the new count stands at (40, 40); it reaches the origin at frame 5.
    // A count of 2 has no former number to move away, because 1 is never shown.
    const float a = float(sf) / float(kComboSlideFrames);
    labels.Count(c, kFontCombo, {50.0f * (1.0f - a), 50.0f * (1.0f - a)}, a);
    if (c != 2) labels.Count(c - 1, kFontCombo, {-50.0f * a, -50.0f * a}, a);
  }
  labels.Heat({-208, 0});
  const char* damage = labels.Begin();
  const uint32_t d = uint32_t(combo.comboDamageShown);
  // Ten places hold any 32-bit number. Leading zeros stay, so 350 is written as 0000000350.
  for (uint32_t place = 1000000000; place; place /= 10) labels.Put(Digit(d / place));
  labels.Label(damage, kFontBeat, 0x1, {0, 48});
}

// Keeps the last combo on display after the fighter's record has moved on.
void Cockpit_UpdateComboCounter15(GAME_CETCObjParam& o) {
  const OBJ_CCharBase* f = hud::FighterOf(o);
  if (!f) return;
  const OBJ_CCharBase& combo = *f;
  constexpr int32_t kMaxDamage = 99999;
  constexpr int32_t kFlashFrames = 20;
  int32_t& lastShown = hud::elementParam(o);
  int32_t& lastCount = hud::elementParam2(o);
  int32_t& lastDamage = hud::elementParam3(o);
  // elementInit holds the kept combo's broken flag in this kind, so elementLatch marks the first
  // call instead.
  uint32_t& lastBroken = hud::elementInit(o);
  if (hud::elementLatch(o) == 0) {
    lastShown = lastCount = lastDamage = 0;
    lastBroken = 0;
    hud::elementLatch(o) = 1;
  }
  const int32_t cf = combo.comboFrames;
  int32_t shown = 0;
  if (combo.comboCount > 0) {
    lastShown = combo.comboShownFrames;
    lastCount = combo.comboCount;
    lastDamage = combo.comboDamageShown;
    lastBroken = combo.comboBroken;
    shown = lastShown;
  } else {
    // Counting on from the last kept frame lets the slide finish after the combo has ended:
    // lastShown 3 and comboFrames 1 give 4.
    shown = cf != 0 && cf != -1 ? lastShown + cf : combo.comboShownFrames;
  }
  if (lastDamage > kMaxDamage) lastDamage = kMaxDamage;
  // A comboFrames of -1 becomes the largest unsigned number here and hides the counter at once.
  ShowCombo(o, combo.comboShownFrames, uint32_t(cf));
  const int32_t n = lastCount;
  if (n < 2) return;
  // Brightness added to the count while comboFrames runs from 1 to 19, falling from 242 to 12.
  const uint32_t v = cf >= 1 && cf <= kFlashFrames - 1 ? uint32_t(float(kFlashFrames - cf) / 20.0f * 255.0f) : 0;
  const uint32_t font = lastBroken ? kFontBrokenCombo : kFontCombo;
  Labels labels(o);
  auto number = [&](int32_t count, VX_Vector2 at, float alpha) {
    ETCTextSlot& label = labels.Count(count, font, at, alpha);
    if (v) label.addColour = v << 16 | v << 8 | v;
  };
  if (shown > kComboSlideFrames) {
    number(n, {0, 0}, 1.0f);
  } else {
    const float a = float(shown) / float(kComboSlideFrames);
    number(n, {-64.0f * (1.0f - a), 0}, a);
    if (n != 2) number(n - 1, {0, 0}, 1.0f - a);
  }
  labels.Heat({-96, -64});
  const char* damage = labels.Begin();
  const uint32_t d = lastDamage < 0 ? 0 : uint32_t(lastDamage);
  // The cap of 99999 makes five places enough. Leading zeros are left out, and a damage of 0 gives
  // an empty string that still takes a label.
  for (uint32_t place : {10000u, 1000u, 100u, 10u})
    if (d >= place) labels.Put(Digit(d / place));
  if (d != 0) labels.Put(Digit(d));
  labels.Label(damage, kFontBeat, 0x2, {120, 72});
  const char* marks = labels.Begin();
  bool any = false;
  // The first 0 ends the list: gaps of 12, 5 and 0 give "@12@5". They come from the fighter's
  // record on each call and are not kept as the count and damage are.
  for (int32_t gap : {combo.comboGapA, combo.comboGapB, combo.comboGapC}) {
    if (gap == 0) break;
    const uint32_t g = uint32_t(gap);
    labels.Put('@');
    if (gap >= 100) labels.Put(Digit(g % 1000 / 100));
    if (gap >= 10) labels.Put(Digit(g % 100 / 10));
    labels.Put(Digit(g));
    any = true;
  }
  if (any) labels.Label(marks, kFontBeat, 0x10002, {144, 32});
}

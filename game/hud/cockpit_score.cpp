// The score of a human player, the lines of the score tally (each bonus earned and the
// total, captioned in the save's language) and the abyss depth and reward counters.
#include <cstdio>

#include "game/framework/game_work.h"
#include "game/hud/cockpit_element.h"
#include "game/hud/cockpit_kinds.h"
#include "game/modes/abyss_mode.h"

namespace {

constexpr uint32_t kScoreFontBeat = 0;
constexpr uint32_t kFontScore = 2;
constexpr uint32_t kBonuses = 6;
// Equal to kBonuses on purpose: the total's line number is also the index of its caption, one past
// the last bonus.
constexpr uint32_t kTotalLine = 6;
// Splits the element's text buffer: the caption owns bytes 0 to 31, the amount starts at 32 and
// takes 18 characters plus a terminator.
constexpr uint32_t kAmountAt = 32;
constexpr int32_t kLanguageSpanish = 7;
constexpr int32_t kFirstEuropeanLanguage = 4;

// Captions of the six bonuses and the total, by language (4 French, 5 Italian, 6 German,
// 7 Spanish; any other the English row). Some characters stand in for letters font 0 lacks.
constexpr const char* kCaptions[5][kBonuses + 1] = {
    {"BattleBonus ", "TimeBonus ", "LifeBonus ", "PerfectBonus ", "StraightBonus ", "NoDamageBonus ", "Total "},
    {"BONUS COMBAT ", "BONUS TEMPS ", "BONUS VIE RESTANTE ", "BONUS PARFAIT ", "BONUS INVAINCU ", "BONUS SANS D!G&T ",
     "TOTAL "},
    {"BONUS BATTAGLIA ", "BONUS TEMPO ", "BONUS VITA ", "BONUS PERFETTO ", "BONUS IMBATTUTO ", "NO BONUS DANNO ",
     "TOTALE "},
    {"KAMPF-BONUS ", "ZEIT-BONUS ", "LEBENS-BONUS ", "PERFEKT-BONUS ", "UNBESIEGT-BONUS ", "KEIN-SCHADEN-BONUS ",
     "GESAMT "},
    {"BONIFICACI\\N POR COMBATE ", "BONIFICACI\\N POR TIEMPO ", "BONIFICACI\\N POR SALUD ",
     "BONIFICACI\\N \"PERFECTO\" ", "BONIFICACI\\N \"IMBATIDO\" ", "BONIFICACI\\N \"SIN DA=O\" ", "TOTAL "},
};

const char* const* CaptionsOf(int32_t language) {
  // Languages 4 to 7 map to rows 1 to 4, hence the subtraction of 3.
  return language >= kFirstEuropeanLanguage && language <= kLanguageSpanish ? kCaptions[language - 3] : kCaptions[0];
}

// Takes the next free slot without a bounds check, so callers zero textSlotCount first; otherwise
// labels would pile up frame after frame.
ETCTextSlot& NextLabel(GAME_CETCObjParam& o, const char* text, uint32_t font, uint32_t flags) {
  ETCTextSlot& label = o.textSlots[o.textSlotCount++];
  label.Reset();
  label.text = text;
  label.fontSelector = font;
  label.flags = flags;
  return label;
}

// The 14 digits of an amount with thousands separators, blank-padded to 18 characters.
void WriteAmount(char* out, uint64_t amount) {
  uint64_t power = 10000000000000ull;  // 10^13
  uint32_t at = 0;
  // The power is always 10 to the number of digits still to follow, so a separator belongs after a
  // digit when that number divides by 3. For 1234567 the places above the million are blank, then
  // come 1 and a comma, 234 and a comma, and 56.
  for (uint32_t digits = 13; digits > 0; --digits, power /= 10) {
    out[at++] = amount >= power ? char('0' + amount / power % 10) : ' ';
    if (digits % 3 == 0) out[at++] = amount >= power ? ',' : ' ';
  }
  // The units digit is written outside the loop without a blank test, so an amount of 0 still
  // shows a 0.
  out[at++] = char('0' + amount % 10);
  out[at] = 0;
}

// Kinds 63 and 64: the text every frame, the label once.
void AbyssFigure(GAME_CETCObjParam& o, const char* format, int32_t value) {
  if (GAME_GetGameWork().GameMode != kModeAbyss) return;
  std::snprintf(o.text, sizeof(o.text), format, int(value));
  // The label is built once and refers to o.text, which the line above refreshes each frame; the
  // text must therefore stay in that buffer.
  if (hud::elementInit(o)) return;
  hud::elementInit(o) = 1;
  o.textSlotCount = 0;
  NextLabel(o, o.text, kScoreFontBeat, 0x101);
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
}

}  // namespace

void Cockpit_UpdateScore(GAME_CETCObjParam& o) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  uint64_t total = 0;
  // The side test comes first because the side then indexes PlayerRecord. A side that fails any of
  // the tests shows a score of zero.
  if (o.side <= 1 && work.IsPlayerHuman(int(o.side)) && IsMode0or1(work.GameMode))
    total = work.PlayerRecord[o.side].Score.GetTotal();
  uint64_t power = 10000000000000ull;
  // Fixed width with leading zeros: 1500 becomes 00000000001500.
  for (uint32_t k = 0; k < 14; ++k, power /= 10) o.text[k] = char('0' + total / power % 10);
  o.text[14] = 0;
  // In abyss mode the digits are still written to the text, but no label is set up for them.
  if (work.GameMode == kModeAbyss) return;
  o.textSlotCount = 0;
  NextLabel(o, o.text, kFontScore, 0x101);
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
  if (o.side == 0) o.mirror = 1;
}

void Cockpit_UpdateTallyLine(GAME_CETCObjParam& o) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const CScoreBonus& score = work.PlayerRecord[work.GetCurrentSide() & 1].Score;
  // Cleared before the early return below, so a line with no bonus to show carries no text.
  o.textSlotCount = 0;
  // The order must match the columns of kCaptions, since one index selects both the amount and its
  // caption.
  const uint64_t amounts[kBonuses] = {score.battleBonus, score.timeBonus,  score.healthBonus,
                                      score.roundBonus,  score.matchBonus, score.noDamageBattleBonus};
  uint32_t earned[kBonuses], k = 0;
  for (uint32_t i = 0; i < kBonuses; ++i)
    if (amounts[i]) earned[k++] = i;
  const int32_t language = GAME_GetLanguageIndex();
  const char* const* captions = CaptionsOf(language);
  const uint32_t line = hud::partIndex(o);
  const char* caption = nullptr;
  uint64_t amount = 0;
  if (line == kTotalLine) {
    caption = captions[kBonuses];
    amount = score.GetBonusSum();
  } else if (line < k) {
    caption = captions[earned[line]];
    amount = amounts[earned[line]];
  } else {
    return;
  }
  // Bounded by kAmountAt, not the buffer's size, so a long caption is cut before it can reach the
  // amount.
  std::snprintf(o.text, kAmountAt, "%s", caption);
  ETCTextSlot& captionLabel = NextLabel(o, o.text, kScoreFontBeat, 0x102);
  WriteAmount(&o.text[kAmountAt], amount);
  ETCTextSlot& amountLabel = NextLabel(o, &o.text[kAmountAt], kScoreFontBeat, 0x100);
  // Spanish is tested first because it would also pass the European test below. Caption and amount
  // shift by the same distance, which keeps the gap between them.
  if (language == kLanguageSpanish) {
    captionLabel.offset.x = amountLabel.offset.x = 150;
    captionLabel.flags = 0x10102;
    captionLabel.scale.x = 0.95f;
    captionLabel.shader = 1;
  } else if (language >= kFirstEuropeanLanguage) {
    captionLabel.offset.x = amountLabel.offset.x = 110;
    captionLabel.flags = 0x10102;
  }
}

void Cockpit_UpdateAbyssDepth(GAME_CETCObjParam& o) {
  constexpr int32_t kMaxDepth = 99999;
  const uint32_t depth = GetAbyssState()->depth;
  // The comparison is unsigned and comes before the cast, so a huge depth becomes 99999 instead of
  // a negative number, and the figure fits its five places.
  AbyssFigure(o, "DEPTH %5d", depth > uint32_t(kMaxDepth) ? kMaxDepth : int32_t(depth));
}

// Six digits is a minimum width: 1234 reads 001234, while a larger sum simply takes more room.
void Cockpit_UpdateAbyssReward(GAME_CETCObjParam& o) { AbyssFigure(o, "REWARD %06d", int32_t(GetAbyssState()->money)); }

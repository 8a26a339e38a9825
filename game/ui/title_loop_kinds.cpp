/*
 * Turns ranking data into what the title's objects show: positions, text, images and quads.
 * TitleLoop_UpdateKind looks the object's kind up in kUpdates and calls that handler, which finds
 * its row, column, table or place in userInt. The title state says which page is open, how many
 * rows it has and in what order the fighters stand; the play record gives the values. Handlers for
 * one-time kinds see that state only on their first update, so the page and its orders must be in
 * place before then.
 */
#include "game/ui/title_loop_kinds.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "game/framework/game_work.h"
#include "game/framework/roster.h"
#include "game/framework/shared_services.h"
#include "game/ui/etc_manager.h"

namespace {

using title::Kind;

constexpr uint32_t kTextFlags = 0x101;
constexpr uint32_t kSmallTextFlags = 0x10101;
constexpr uint32_t kQueueFont1 = 17;
enum : uint32_t { kValueFont = 0, kDiagramFont = 1, kInitialsFont = 2, kTitleFont = 3, kLabelFont = 4, kRecordFont = 5 };
constexpr int32_t kTablePlaces = 3;
constexpr int32_t kTopRanks = 10;
constexpr int32_t kRecordTables = 3;
// Ratings are counted in tenths, so these bounds are 3.0 and 7.0 as the diagram prints them.
constexpr uint32_t kRedRating = 30, kCyanRating = 70;
constexpr uint32_t kRed = 0xFFFF0000u, kCyan = 0xFF00FFFFu, kYellow = 0xFFFFFF00u;
constexpr float kOffScreen = 2000.0f;

const char* const kPageTitles[] = {"NORMAL MODE RANKING", "SCORE ATTACK MODE RANKING", "WINS RECORD",
                                   "CHARACTER USED RANKING", "CHARACTER RECORD", "DIAGRAM",
                                   "ZARNITH MODE RANKING"};
const char* const kRecordLabels[kRecordTables] = {"NORMAL MODE RANKING", "SCORE ATTACK MODE RANKING",
                                                  "WINS RECORD"};
// Language indices 4 to 7; "@" and "#" stand for the fonts' accented letters 8 and 9.
const char* const kStartLines[] = {"Appuyer sur la touche START", "Premi START per continuare",
                                   "START-Taste dr@cken", "Pulsa el bot#n START"};

struct Layout {
  // More rows mean smaller steps and a higher start: 10 rows end at 154 + 9 * 56 = 658, 19 rows at
  // 76 + 18 * 35 = 706. The header stays 36 above the first row in each entry.
  int32_t columnStep, rowStep, firstY, headerY;
};
// By row count 10 to 19.
constexpr Layout kLayouts[] = {{87, 56, 154, 118}, {81, 52, 154, 118}, {75, 48, 154, 118}, {64, 44, 154, 118},
                               {64, 40, 154, 118}, {60, 40, 146, 110}, {56, 36, 126, 90},  {52, 36, 106, 70},
                               {48, 36, 86, 50},   {46, 35, 76, 40}};
constexpr uint32_t kFirstLayoutRows = 10;

struct Offset {
  // int8_t holds -128 to 127, and the widest offset in the table is already -120; a larger shift
  // needs a wider type.
  int8_t x, y;
};
constexpr Offset kPortraitOffsets[kRosterSize] = {{0, 0},   {0, 0},    {-50, 0},   {-50, -14}, {-85, 20},
                                                  {0, -15}, {-50, 0},  {0, -40},   {-100, 0},  {-50, -40},
                                                  {0, -40}, {-120, 0}, {0, 0},     {0, 0},     {0, 0},
                                                  {0, 0},   {0, 0},    {0, 0},     {0, 0}};

const TitleLoopState& TitleState() { return GAME_CETCManager::GetInstance()->titleLoopState; }
const GAME_CPlayRecord& Record() { return GAME_GetGameWork().PlayRecord; }

bool IsFighter(int32_t f) { return f >= 0 && f < kRosterSize; }

const Layout& LayoutFor(uint32_t rows) {
  const uint32_t last = sizeof(kLayouts) / sizeof(kLayouts[0]) - 1;
  // Counts under 10 take the first layout, as the unsigned subtraction would wrap; counts over 19
  // take the last. 12 rows give index 2, with steps 75 and 48.
  const uint32_t i = rows < kFirstLayoutRows ? 0 : rows - kFirstLayoutRows;
  return kLayouts[i < last ? i : last];
}

// The rank table of the page (0, 1, 2 and 6), or null.
const GAME_CRankingEntry* RankTable(int32_t page) {
  switch (page) {
    case 0: return Record().TableA;
    case 1: return Record().TableB;
    case 2: return Record().TableC;
    case 6: return Record().TableD;
    default: return nullptr;
  }
}

// Entry `place` (1 to 3) of fighter f in per-fighter table t, or null.
const GAME_CRankingEntry* RecordEntry(int32_t t, int32_t f, int32_t place) {
  if (!IsFighter(f) || place < 1 || place > kTablePlaces) return nullptr;
  const GAME_CRankingEntry* tables[kRecordTables] = {Record().TableE, Record().TableF, Record().TableG};
  if (t < 0 || t >= kRecordTables) return nullptr;
  // Each fighter owns three entries in a row and places count from 1: fighter 3, place 2 is entry
  // 3 * 3 + 2 - 1 = 10.
  return &tables[t][kTablePlaces * f + place - 1];
}

// The fighter at 0-based index i of the title's fighter list, or -1.
int32_t ListedFighter(const int32_t (&list)[TitleLoopState::kFighters], uint32_t i) {
  // A negative index arrives here as a huge unsigned number, so this one test also turns it into
  // -1.
  return i < uint32_t(TitleLoopState::kFighters) ? list[i] : -1;
}

// A rank r counted from 1 that the page shows.
bool ShowsRank(int32_t r) { return r >= 1 && int64_t(r) <= int64_t(TitleState().GetRowCount()); }

// Appends a slot for what o.text holds, so callers write the text first. It returns null when the
// slots are used up, and a caller that sets a colour or offset must test for that.
ETCTextSlot* AddText(GAME_CETCObjParam& o, uint32_t font, uint32_t flags) {
  if (o.textSlotCount >= GAME_CETCObjParam::kTextSlots) return nullptr;
  ETCTextSlot& slot = o.textSlots[o.textSlotCount++];
  slot.Reset();
  slot.text = o.text;
  slot.fontSelector = font;
  slot.flags = flags;
  return &slot;
}

ETCTextSlot* ShowText(GAME_CETCObjParam& o, const char* text, uint32_t font, uint32_t flags) {
  // The "%s" keeps a percent sign in the text from being read as a format, and text too long for
  // the buffer is cut.
  std::snprintf(o.text, sizeof(o.text), "%s", text);
  return AddText(o, font, flags);
}

// Image slot 0 from the registered name (unchanged for an unknown name); 1 when known.
int SetImage(GAME_CETCObjParam& o, const std::string& name, uint32_t width, uint32_t height) {
  ETCImageSlots& i = o.images;
  // The sizes are written before the look-up, so they change even when the name turns out to be
  // unknown.
  i.width[0] = width;
  i.height[0] = height;
  return GAME_CETCManager::GetInstance()->GetTextureInfo(name.c_str(), &i.textureList[0], &i.textureNo[0],
                                                         &i.paletteList[0], &i.paletteNo[0]);
}

KS_ColorQuad* AddQuad(GAME_CETCObjParam& o, float x, float y, float w, float h, float u = 0, float v = 0) {
  if (o.quadCount >= GAME_CETCObjParam::kQuads) return nullptr;
  KS_ColorQuad& quad = o.quads[o.quadCount++];
  quad.Reset();
  quad.points[0] = {x, y};
  // The second point is a size, not the far corner: x -128 with w 256 centres the quad. The image
  // part gets the same size, so u and v only choose where it starts.
  quad.points[1] = {w, h};
  quad.uvPoints[0] = {u, v};
  quad.uvPoints[1] = {w, h};
  return &quad;
}

void StartLine(GAME_CETCObjParam& o) {
  // This kind runs every frame and AddText appends, so without the reset the slots would fill up
  // and the line could never go dark.
  o.textSlotCount = 0;
  // The line shows for 60 frames and hides for 60: frame 130 is 10 into its cycle and shows, frame
  // 190 is 70 in and does not.
  if (o.frameCount % 120 >= 60) return;
  const int language = GAME_GetLanguageIndex();
  const char* line = language < 4 ? "PRESS START BUTTON" : kStartLines[language - 4];
  size_t n = 0;
  // The bound n + 1 keeps one byte free for the closing zero.
  for (; line[n] && n + 1 < sizeof(o.text); ++n) o.text[n] = line[n] == '@' ? '\x08' : line[n] == '#' ? '\x09' : line[n];
  o.text[n] = 0;
  if (ETCTextSlot* slot = AddText(o, kQueueFont1, kTextFlags)) slot->offset = {0, 50};
}

void RowScroller(GAME_CETCObjParam& o) {
  // Each row takes 80, the row step RankPlace uses on page 3. With 19 rows, and the parameter
  // taken as 0, the end is 600 - 1520 = -920.
  const float end = float(600 + GetGlobalParam(173) - 80 * int32_t(TitleState().GetRowCount()));
  const uint32_t f = o.frameCount;
  // The list rests for 140 frames, moves evenly for 220 and then stays. With an end of -920, frame
  // 250 gives 110 * -920 / 220 = -460.
  o.position.y = f <= 140 ? 0.0f : f <= 360 ? float(f - 140) * end / 220.0f : end;
}

void RankPlace(GAME_CETCObjParam& o) {
  const int32_t r = int32_t(o.userInt[0]);
  // Ranks past the row count are parked off the screen. Page 3 is a single column; other pages put
  // ranks 1 to 5 on the left and the rest on the right, 40 lower: rank 2 lands at y 282, rank 7 at
  // y 322.
  if (int64_t(r) > int64_t(TitleState().GetRowCount()))
    o.position = {3000, -1500};
  else if (TitleState().pageType == 3)
    o.position = {640, float(150 + 80 * (r - 1))};
  else if (r > 5)
    o.position = {926, float(222 + 100 * (r - 6))};
  else
    o.position = {354, float(182 + 100 * (r - 1))};
}

void RankFighter(GAME_CETCObjParam& o) {
  const int32_t r = int32_t(o.userInt[0]);
  if (!ShowsRank(r)) return;
  int32_t f = -1;
  if (TitleState().pageType == 3) {
    f = ListedFighter(TitleState().usageOrder, uint32_t(r - 1));
  } else if (const GAME_CRankingEntry* table = RankTable(TitleState().pageType)) {
    // The table is read for ten ranks at most, so a higher rank keeps f at -1 and gets no image.
    if (r <= kTopRanks) f = table[r - 1].fighter;
  }
  // A damaged record's fighter has no image.
  if (!IsFighter(f)) return;
  SetImage(o, title::FighterFile("cmn_ch_o_", f), 256, 64);
  // Quads the object already had are dropped, so that the fighter's image stands alone.
  o.quadCount = 0;
  AddQuad(o, -128, -32, 256, 64);
}

void RankValue(GAME_CETCObjParam& o) {
  const int32_t r = int32_t(o.userInt[0]);
  const int32_t page = TitleState().pageType;
  if (!ShowsRank(r)) return;
  if (page == 3) {
    const int32_t f = ListedFighter(TitleState().usageOrder, uint32_t(r - 1));
    const uint32_t total = TitleState().usageTotal;
    // The share is a percentage of all uses: 37 of 250 prints as 14.80. A total of zero gives 0.00
    // instead of a division by zero.
    const double share = total && IsFighter(f) ? 100.0 * Record().ResultsByFighter[f] / total : 0.0;
    std::snprintf(o.text, sizeof(o.text), "%4.2f", share);
  } else {
    const GAME_CRankingEntry* table = RankTable(page);
    if (!table || r > kTopRanks) return;
    if (page == 2) {
      // This page prints its score as a plain number, without the commas and padding of
      // FormatScore, and from the low 32 bits only.
      std::snprintf(o.text, sizeof(o.text), "%d", int32_t(uint32_t(table[r - 1].score)));
    } else {
      char score[19];
      title::FormatScore(table[r - 1].score, score);
      ShowText(o, score, kValueFont, kTextFlags);
      return;
    }
  }
  AddText(o, kValueFont, kTextFlags);
}

void RankInitials(GAME_CETCObjParam& o) {
  const int32_t r = int32_t(o.userInt[0]);
  const GAME_CRankingEntry* table = RankTable(TitleState().pageType);
  if (!ShowsRank(r) || !table || r > kTopRanks) return;
  const char* i = table[r - 1].initials;
  // Blanks spread the letters, "ABC" becoming "A B C"; RecordInitials sets them close together.
  const char text[] = {i[0], ' ', i[1], ' ', i[2], 0};
  ShowText(o, text, kInitialsFont, kTextFlags);
}

void RankNumber(GAME_CETCObjParam& o) {
  const int32_t r = int32_t(o.userInt[0]);
  if (!ShowsRank(r)) return;
  auto digit = [&o](int32_t d, float x) {
    // Digits lie in a grid of 64 by 64 cells, four to a line: 7 is at u 192, v 64.
    AddQuad(o, x, -32, 64, 64, float(64 * (d % 4)), float(64 * (d / 4)));
  };
  if (r >= 10) {
    // Two digits start 30 apart, less than the cell width, so their cells overlap. Hundreds would
    // be dropped.
    digit(r / 10 % 10, -47);
    digit(r % 10, -17);
  } else {
    digit(r, -32);
  }
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
}

void PageTitle(GAME_CETCObjParam& o) {
  const int32_t page = TitleState().pageType;
  if (page >= 0 && page < int32_t(sizeof(kPageTitles) / sizeof(kPageTitles[0])))
    ShowText(o, kPageTitles[page], kTitleFont, kTextFlags);
}

void UseRow(GAME_CETCObjParam& o) {
  const uint32_t rows = TitleState().GetRowCount();
  const uint32_t r = o.userInt[0];
  const Layout& l = LayoutFor(rows);
  // Rows past the count move below the screen. With 12 rows, row 3 stands at 154 + 3 * 48 = 298.
  o.position.y = r >= rows ? kOffScreen : float(l.firstY + int32_t(r) * l.rowStep);
}

void DiagramColumnName(GAME_CETCObjParam& o) {
  const int32_t f = ListedFighter(TitleState().diagramOrder, o.userInt[0]);
  if (!IsFighter(f)) return;
  SetImage(o, title::FighterFile("cmn_ch_n_", f), 256, 32);
  if (KS_ColorQuad* quad = AddQuad(o, -128, -16, 256, 32)) quad->priority = -20.0f;
}

// Tenths as "d.x": the digit of (v mod 100) div 10, a point and the small digit "a" + v mod 10.
void Tenths(char* out, uint32_t v) {
  // The last digit becomes a letter so the font can draw it small: 57 gives "5.h". The buffer
  // needs four bytes.
  out[0] = char('0' + v % 100 / 10);
  out[1] = '.';
  out[2] = char('a' + v % 10);
  out[3] = 0;
}

// Neither index is checked here, so callers test both with IsFighter first.
uint32_t Rating(int32_t row, int32_t column) {
  return Record().Matchup[row].rating[column];
}

// One handler serves four sorts of cell: the header icons at row -1, the totals at column -1, a
// dash where a fighter meets itself, and the ratings. The edges must be handled before the list
// look-ups, which know no -1.
void DiagramCell(GAME_CETCObjParam& o) {
  const TitleLoopState& t = TitleState();
  const int32_t r = int32_t(o.userInt[0]), c = int32_t(o.userInt[1]);
  const int32_t n = int32_t(t.GetRowCount());
  // Cells beyond the row count and the empty corner, where header row and total column meet, are
  // moved off the screen.
  if (r >= n || c >= n || r < title::kDiagramEdge || c < title::kDiagramEdge ||
      (r == title::kDiagramEdge && c == title::kDiagramEdge)) {
    o.position = {kOffScreen, kOffScreen};
    return;
  }
  const Layout& l = LayoutFor(uint32_t(n));
  // The total column has a fixed x, while the others follow the layout: with 12 rows, column 2 is
  // at 290 + 2 * 75 = 440.
  o.position.x = float(c == title::kDiagramEdge ? 1195 : 290 + c * l.columnStep);
  o.position.y = float(r == title::kDiagramEdge ? l.headerY : l.firstY + r * l.rowStep);
  o.flags |= GAME_CETCObjParam::kQuadsOnly;
  if (r == title::kDiagramEdge) {
    const int32_t f = ListedFighter(t.diagramOrder, uint32_t(c));
    if (IsFighter(f)) AddQuad(o, -16, -16, 32, 32, float(32 * (f % 4)), float(32 * (f / 4)));
    return;
  }
  const int32_t rowFighter = ListedFighter(t.diagramOrder, uint32_t(r));
  if (c == title::kDiagramEdge) {
    uint32_t s = 0;
    for (int32_t j = 0; j < n; ++j) {
      const int32_t f = ListedFighter(t.diagramOrder, uint32_t(j));
      // The fighter's own match-up and list entries without a fighter add nothing to the total.
      if (j != r && IsFighter(rowFighter) && IsFighter(f)) s += Rating(rowFighter, f);
    }
    char* text = o.text;
    // The sum is in tenths too, so these are its hundreds, tens and ones, with blanks for leading
    // zeros: 1234 gives "123.e", 57 gives "  5.h".
    for (uint32_t power : {1000u, 100u, 10u}) *text++ = s < power ? ' ' : char('0' + s / power % 10);
    *text++ = '.';
    *text++ = char('a' + s % 10);
    *text = 0;
    if (ETCTextSlot* slot = AddText(o, kDiagramFont, kSmallTextFlags)) slot->colour = kYellow;
    return;
  }
  if (r == c) {
    ShowText(o, "-", kDiagramFont, kTextFlags);
    return;
  }
  const int32_t columnFighter = ListedFighter(t.diagramOrder, uint32_t(c));
  // A missing fighter counts as rating 0, which falls in the red range below.
  const uint32_t v = IsFighter(rowFighter) && IsFighter(columnFighter) ? Rating(rowFighter, columnFighter) : 0;
  Tenths(o.text, v);
  if (ETCTextSlot* slot = AddText(o, kDiagramFont, kSmallTextFlags))
    slot->colour = v <= kRedRating ? kRed : v >= kCyanRating ? kCyan : 0xFFFFFFFFu;
}

void RecordLabel(GAME_CETCObjParam& o) {
  const uint32_t t = o.userInt[0];
  if (t < uint32_t(kRecordTables)) ShowText(o, kRecordLabels[t], kLabelFont, kTextFlags);
}

// userInt holds the place in the fighter list, the table and the rank from 1, in that order; null
// when one of them is out of range.
const GAME_CRankingEntry* RecordOf(const GAME_CETCObjParam& o) {
  const int32_t f = ListedFighter(TitleState().fighterList, o.userInt[0]);
  return RecordEntry(int32_t(o.userInt[1]), f, int32_t(o.userInt[2]));
}

void RecordValue(GAME_CETCObjParam& o) {
  const GAME_CRankingEntry* entry = RecordOf(o);
  if (!entry) return;
  if (o.userInt[1] == 2) {
    std::snprintf(o.text, sizeof(o.text), "%d", int32_t(uint32_t(entry->score)));
    AddText(o, kValueFont, kTextFlags);
    return;
  }
  char score[19];
  title::FormatScore(entry->score, score);
  ShowText(o, score, kValueFont, kTextFlags);
}

void RecordInitials(GAME_CETCObjParam& o) {
  const GAME_CRankingEntry* entry = RecordOf(o);
  if (!entry) return;
  const char text[] = {entry->initials[0], entry->initials[1], entry->initials[2], 0};
  ShowText(o, text, kRecordFont, kSmallTextFlags);
}

// One of the four copies of a fighter image list, picked by the row.
void FighterListImage(GAME_CETCObjParam& o, const char* list, int32_t f, uint32_t width, uint32_t height) {
  // The row picks the copy, so neighbouring rows use different lists: row 6 takes copy 2, such as
  // "chimg2.hip".
  const std::string name = std::string(list) + char('0' + o.userInt[0] % 4) + ".hip";
  // The look-up finds the whole list; the fighter's number then selects the image within it.
  if (SetImage(o, name, width, height)) o.images.textureNo[0] = uint32_t(f);
}

void FighterPortrait(GAME_CETCObjParam& o) {
  const int32_t f = ListedFighter(TitleState().fighterList, o.userInt[0]);
  if (!IsFighter(f)) return;
  FighterListImage(o, "chimg", f, 1024, 1024);
  o.quadCount = 0;
  AddQuad(o, -512, -512, 1024, 1024);
  o.offset = {float(kPortraitOffsets[f].x), float(kPortraitOffsets[f].y)};
}

void FighterBackground(GAME_CETCObjParam& o) {
  const int32_t f = ListedFighter(TitleState().fighterList, o.userInt[0]);
  if (!IsFighter(f)) return;
  FighterListImage(o, "bgimg", f, 512, 1024);
  o.quadCount = 0;
  AddQuad(o, 128, -384, 512, 1024);
  // Even rows are mirrored and odd rows are not, so the backgrounds alternate down the page.
  o.mirror = o.userInt[0] % 2 == 0 ? 1 : 0;
}

void FighterName(GAME_CETCObjParam& o) {
  const int32_t f = ListedFighter(TitleState().fighterList, o.userInt[0]);
  if (!IsFighter(f)) return;
  SetImage(o, title::FighterFile("cmn_nm_g_", f), 256, 32);
  o.quadCount = 0;
  AddQuad(o, -128, -16, 256, 32);
}

using KindUpdate = void (*)(GAME_CETCObjParam&);
// By kind; the start line and the row scroller work every frame, the others once.
constexpr KindUpdate kUpdates[] = {nullptr,          StartLine,         RowScroller,    RankPlace,  RankFighter,
                                   RankValue,        RankInitials,      RankNumber,     PageTitle,  UseRow,
                                   DiagramColumnName, DiagramCell,      RecordLabel,    RecordValue, RecordInitials,
                                   FighterPortrait,  FighterBackground, FighterName};

}  // namespace

std::string title::FighterFile(const char* prefix, int32_t fighter) {
  std::string name(prefix);
  // The code table is indexed unchecked, so callers must rule out -1 first. The cast matters
  // because tolower is undefined for negative characters.
  for (const char* c = kRosterCodes[fighter]; *c; ++c) name += char(std::tolower(static_cast<unsigned char>(*c)));
  return name + ".hip";
}

void title::FormatScore(uint64_t score, char (&out)[19]) {
  // Digit positions from the left and the power of ten each shows; commas at 2, 6, 10, 14.
  uint64_t power = 10000000000000ull;  // 10^13
  // 14 digits and 4 commas fill the 18 places: 1234567 comes out as nine blanks and "1,234,567".
  for (int i = 0; i < 18; ++i) {
    // A comma leaves power alone, so power already belongs to the digit on its right and power *
    // 10 to the one on its left.
    if (i % 4 == 2) {
      // A comma stands only after a written digit (the one on its left).
      out[i] = score >= power * 10 ? ',' : ' ';
      continue;
    }
    // The units digit is written even for a score of 0, which would otherwise be all blanks.
    const bool units = power == 1;
    out[i] = score >= power || units ? char('0' + score / power % 10) : ' ';
    // After the units digit power becomes 0, but the loop ends there and never divides by it.
    power /= 10;
  }
  out[18] = 0;
}

void TitleLoop_UpdateKind(GAME_CETCObjParam& o) {
  if (o.kind >= sizeof(kUpdates) / sizeof(kUpdates[0]) || !kUpdates[o.kind]) return;
  if (o.kind != title::kStartLine && o.kind != title::kRowScroller) {
    // The mark is set before the handler runs, so one that returns early is not tried again.
    // Running once also keeps handlers that append from adding their text and quads every frame.
    if (o.userState[0]) return;
    o.userState[0] = 1;
  }
  kUpdates[o.kind](o);
}

// The kinds of the title's ranking objects and their per-frame update: the blinking start
// line, the scrolling row list, ranks (place, fighter, value, initials, number), the page
// title, the use rows, the match-up diagram and the per-fighter records. Kinds 1 and 2
// work every frame, the others once (userState[0] marks it); all read the ranking data of
// the game work's play record and the UI manager's TitleLoopState, never write them.
#pragma once
#include <cstdint>
#include <string>

class GAME_CETCObjParam;

namespace title {

enum Kind : uint32_t {
  kNone = 0,
  kStartLine = 1,
  kRowScroller = 2,
  kRankPlace = 3,
  kRankFighter = 4,
  kRankValue = 5,
  kRankInitials = 6,
  kRankNumber = 7,
  kPageTitle = 8,
  kUseRow = 9,
  kDiagramColumnName = 10,
  kDiagramCell = 11,
  kRecordLabel = 12,
  kRecordValue = 13,
  kRecordInitials = 14,
  kFighterPortrait = 15,
  kFighterBackground = 16,
  kFighterName = 17,
};

// userInt[0] or userInt[1] of a diagram cell that stands for the header row or the total column.
constexpr int32_t kDiagramEdge = -1;

// prefix + the fighter's two-letter code in lower case + ".hip"; the fighter is 0 to 18.
std::string FighterFile(const char* prefix, int32_t fighter);

// The 18-character score form: the 14 lowest decimal digits in groups of three, right
// aligned, with blanks before the first digit and its comma; `out` ends in a zero byte.
void FormatScore(uint64_t score, char (&out)[19]);

}  // namespace title

// The per-kind update of one title-loop object.
void TitleLoop_UpdateKind(GAME_CETCObjParam& o);

/*
 * Draws a player's profile card one page at a time: page 0 is the summary, 1 to 3 are rankings,
 * and from 4 on there is one page per fighter. DrawPlayerCardPage lets Prepare turn a valid
 * profile into CardFigures, then hands them to the page's function, which draws through a Card
 * holding the corner, depth and layer. The page number is a single shared state, so all cards turn
 * together. Drawing sets a flag that UpdatePlayerCardPage needs before it reads the keys, and that
 * update also wraps the page.
 */
#include "Scene/Consumer/cons_PlayerCard.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <initializer_list>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuFont.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/application.h"
#include "engine/core/save_util.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/roster.h"
#include "game/framework/system_manager.h"
#include "game/online/player_levels.h"

namespace {

constexpr int32_t kFighters = GAME_CPlayerProfile::kFighters;
// The summary and the three rankings; a fighter's page is this plus the fighter number.
constexpr int32_t kSummaryPages = 4;
constexpr int32_t kCardRows = 8;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kFontScale = 0.5f;
constexpr int32_t kTitleWidth = 333;
// These index CardFigures::order and equal the ranking page number minus 1, so the ranking headers
// must keep the same order.
enum : int32_t { kByUse = 0, kByRanked = 1, kByPSR = 2 };

// The rank titles: series s (by the top fighter) and grade g give entry s x 20 + g.
const char* const kTitleSeries[4] = {"RANK_Library", "RANK_SectionSeven", "RANK_Hunter", "RANK_Criminal"};
// Indexed by fighter number; each value picks an entry of kTitleSeries and must stay within 0 to
// 3.
constexpr int32_t kSeriesOfFighter[kFighters] = {3, 0, 0, 3, 2, 1, 1, 3, 2, 2, 1, 1, 0, 0, 0, 0, 1, 2, 0};

// The count arrays are indexed by fighter number, while order[o] lists fighter numbers by rank, so
// order[o][0] leads ordering o. Prepare adds to the totals without clearing them, so it needs a
// fresh object each time.
struct CardFigures {
  int32_t psr[kFighters], ranked[kFighters], wins[kFighters], player[kFighters];
  int32_t order[3][kFighters];
  int32_t level = 1;
  uint64_t next = 0;
  int64_t rankedTotal = 0, playerTotal = 0;
};

int64_t OrderValue(const CardFigures& c, int32_t ordering, int32_t f) {
  switch (ordering) {
    // Widened before the addition so that two large counts cannot overflow 32 bits.
    case kByUse: return int64_t(c.ranked[f]) + c.player[f];
    case kByRanked: return c.ranked[f];
    default: return c.psr[f];
  }
}

// The exchange sort, descending; ties keep the order the exchanges leave.
void Prepare(const PlayerCardData& card, CardFigures* c) {
  const GAME_CPlayerProfile& p = card.profile;
  for (int32_t f = 0; f < kFighters; ++f) {
    c->psr[f] = p.GetCharacterPSR(f);
    c->ranked[f] = p.GetRankedPlayed(f);
    c->wins[f] = p.GetRankedWins(f);
    c->player[f] = p.GetPlayerMatchPlayed(f);
    c->rankedTotal += c->ranked[f];
    c->playerTotal += c->player[f];
  }
  for (int32_t o = 0; o < 3; ++o) {
    int32_t* order = c->order[o];
    for (int32_t f = 0; f < kFighters; ++f) order[f] = f;
    // Values 5, 9, 7 become 9, 5, 7 in the first pass and 9, 7, 5 in the second. Equal values are
    // not exchanged with each other, so with nothing played fighter 0 stays first.
    for (int32_t i = 0; i < kFighters; ++i)
      for (int32_t j = i + 1; j < kFighters; ++j)
        if (OrderValue(*c, o, order[i]) < OrderValue(*c, o, order[j])) std::swap(order[i], order[j]);
  }
  const uint64_t points = p.GetPoints();
  c->level = GetLevelFromPoints(points);
  // This is the figure for the following level as GetPointsForLevel gives it, with the points
  // already held not subtracted. Level 100 has no following level and shows 0.
  c->next = c->level < 100 ? GetPointsForLevel(c->level + 1) : 0;
}

// L and T are the card's top left corner. Font takes screen positions, while the other helpers
// take offsets from that corner, so a page's layout is independent of where the card stands.
struct Card {
  float L, T, z;
  int32_t layer;

  void Font(const char* text, float x, float y, int32_t align, uint32_t colour = kWhite) const {
    DrawFontTextCore(text, x, y, z, colour, kBlendNormal, layer, align, 0, kFontScale, kFontScale, 1);
  }
  void Left(const char* text, float dx, float dy) const { Font(text, L + dx, T + dy, 0); }
  void Right(const char* text, float dx, float dy) const { Font(text, L + dx, T + dy, 2); }
  void RightNumber(int64_t value, float dx, float dy) const {
    // The longest 64-bit value takes 20 characters with its sign, so 24 bytes leave room for the
    // terminator.
    char s[24];
    std::snprintf(s, sizeof s, "%lld", static_cast<long long>(value));
    Right(s, dx, dy);
  }
  void Line(float dx, float dy, float length) const {
    DrawFrameWindow(kFrameWindowRowLine, L + dx, T + dy, length, 0.0f, z, layer, kWhite, -1, 0, 0);
  }
  void Image(const char* name, float dx, float dy) const {
    DrawUISprite(MenuImage(nullptr, name), L + dx, T + dy, z, kWhite, kBlendNormal, uint32_t(layer), 1, 1.0f, 1.0f, nullptr, 0);
  }
  // The temporary string lives until the whole call has ended, so its c_str() stays valid inside
  // Image.
  void Icon(int32_t fighter, float dx, float dy) const { Image(FighterColourIcon(fighter).c_str(), dx, dy); }
  // 250 is the middle of the 500 wide card frame.
  void Header(const char* text) const { Font(text, L + 250.0f, T + 46.0f, 1); }
};

void PersonalData(const Card& k, const PlayerCardData& card, const CardFigures& c) {
  k.Header("Personal Data");
  const int32_t top = c.order[kByUse][0];
  k.Left("Top Used", 0, 85);
  k.Icon(top, 192, 98);
  char s[64];
  std::snprintf(s, sizeof s, "(Played %lld)", static_cast<long long>(int64_t(c.ranked[top]) + c.player[top]));
  k.Right(s, 500, 85);
  k.Left("Level", 0, 124);
  std::snprintf(s, sizeof s, "%d", c.level);
  k.Right(s, 160, 124);
  // The key and the identity transform are locals because title is handed pointers to them; both
  // must live until DrawLocalizeText returns.
  const std::string titleKey = PlayerCardTitleKey(top, c.level);
  KS_SpriteDrawParam title;
  KS_TextTransform identity;
  title.textGroup = GetResidentGroup_Johchu();
  title.text = titleKey.c_str();
  title.x = k.L + 171.0f, title.y = k.T + 121.0f, title.z = k.z;
  title.renderLayer = uint32_t(k.layer);
  title.transform = &identity;
  title.maxWidth = kTitleWidth;
  DrawLocalizeText(&title);
  k.Left("RP", 0, 163);
  std::snprintf(s, sizeof s, "%llu", static_cast<unsigned long long>(card.profile.GetPoints()));
  k.Right(s, 245, 163);
  k.Left("Next", 255, 163);
  std::snprintf(s, sizeof s, "%llu", static_cast<unsigned long long>(c.next));
  k.Right(s, 500, 163);
  k.Image("ks15dcode_rank.hip", 250, 204);
  const int32_t best = c.order[kByPSR][0];
  k.Left("Top PSR", 0, 221);
  k.Icon(best, 192, 234);
  std::snprintf(s, sizeof s, "(PSR %d)", c.psr[best]);
  k.Right(s, 500, 221);
  k.Left("Played", 0, 260);
  k.RightNumber(c.rankedTotal, 500, 260);
  k.Left("Incomplete Games", 0, 299);
  k.RightNumber(card.profile.GetIncompleteGames(), 500, 299);
  k.Image("ks15dcode_pm.hip", 250, 341);
  k.Left("Played", 0, 358);
  k.RightNumber(c.playerTotal, 500, 358);
  k.Line(14, 96, 472);
  k.Line(14, 135, 129);
  k.Line(187, 135, 299);
  k.Line(14, 174, 214);
  k.Line(272, 174, 214);
  // Each rule lies 11 below its row's text position: rows at 221, 260, 299 and 358 give 232, 271,
  // 310 and 369.
  for (float y : {232.0f, 271.0f, 310.0f, 369.0f}) k.Line(14, y, 472);
}

void Ranking(const Card& k, int32_t page, const CardFigures& c) {
  static const char* const kHeaders[3] = {"Total Used Ranking", "Ranked Match Used Ranking", "PSR Ranking"};
  // Page must be 1 to 3, giving orderings 0 to 2; other values would index outside the headers and
  // orders.
  const int32_t ordering = page - 1;
  k.Header(kHeaders[ordering]);
  const int32_t* order = c.order[ordering];
  const int64_t maximum = OrderValue(c, ordering, order[0]);
  // Both bars of the ranked page are scaled by the leader's games played, so wins and games can be
  // compared along one length.
  const int32_t firstRanked = c.ranked[order[0]];
  for (int32_t i = 0; i < kCardRows; ++i) {
    const int32_t f = order[i];
    // Rows are 39 apart, from 57 for the first to 330 for the eighth.
    const float b = 57.0f + 39.0f * float(i);
    k.Line(14, b + 39, 341);
    k.Line(399, b + 39, 87);
    char s[24];
    std::snprintf(s, sizeof s, "%d", i + 1);
    k.Left(s, 0, b + 28);
    k.Icon(f, 57, b + 2);
    auto bar = [&](int32_t kind, int64_t value, int64_t of) {
      // Returning here avoids a division by zero when even the leader has no games; no bar is
      // drawn then.
      if (of <= 0) return;
      DrawFrameWindow(kind, k.L + 106.0f, k.T + b + 8.0f, float(value * 258 / of), 1.0f, k.z, k.layer, kWhite, -1, 0, 0);
    };
    if (ordering == kByRanked) {
      // The games bar goes first and the wins bar second, from the same start. With 80 games for
      // the leader, 40 played and 10 won give lengths of 129 and 32.
      bar(kFrameWindowRedBar, c.ranked[f], firstRanked);
      bar(kFrameWindowBar, c.wins[f], firstRanked);
      // The division truncates, so 2 wins in 3 games read 66%; a fighter without ranked games
      // reads 0% instead of dividing by zero.
      std::snprintf(s, sizeof s, "Win %d%%", c.ranked[f] ? int32_t(int64_t(c.wins[f]) * 100 / c.ranked[f]) : 0);
      k.Left(s, 106, b + 28);
    } else {
      bar(kFrameWindowBar, OrderValue(c, ordering, f), maximum);
    }
    k.RightNumber(OrderValue(c, ordering, f), 500, b + 28);
  }
}

void FighterPage(const Card& k, int32_t f, const CardFigures& c) {
  // A locked fighter's page stays without contents; the caller still draws the frame, the name and
  // the page number.
  if (!GAME_IsCharacterUnlocked(f)) return;
  k.Header("Character Data");
  k.Line(14, 96, 472);
  k.Icon(f, 52, 98);
  k.Left(f < kFighters ? kRosterCodes[f] : "Unknown", 101, 85);
  // Each tag brings its own leading space, so a fighter leading both orderings gets the two joined
  // on one line.
  std::string tags;
  if (c.order[kByUse][0] == f) tags += " [Top Used]";
  if (c.order[kByPSR][0] == f) tags += " [Top PSR]";
  if (!tags.empty()) k.Right(tags.c_str(), 500, 85);
  // S and S2 are the tops of the ranked and player match blocks, at 136 and 311; both blocks use
  // the same offsets for image, first row and rule.
  const float S = 136.0f, S2 = S + 175.0f;
  k.Image("ks15dcode_rank.hip", 250, S + 19);
  for (float y : {S + 57, S + 96, S + 135}) k.Line(14, y, 472);
  k.Left("PSR", 0, S + 46);
  k.RightNumber(c.psr[f], 500, S + 46);
  k.Left("Played", 0, S + 85);
  k.RightNumber(c.ranked[f], 500, S + 85);
  k.Left("Win Ratio", 0, S + 124);
  char s[24];
  std::snprintf(s, sizeof s, "%d%%", c.ranked[f] ? int32_t(int64_t(c.wins[f]) * 100 / c.ranked[f]) : 0);
  k.Right(s, 500, S + 124);
  k.Image("ks15dcode_pm.hip", 250, S2 + 19);
  k.Line(14, S2 + 57, 472);
  k.Left("Played", 0, S2 + 46);
  k.RightNumber(c.player[f], 500, S2 + 46);
}

}  // namespace

std::string FighterColourIcon(int32_t fighter) {
  static const char* const kExtra[5] = {"x0", "x1", "x2", "x3", "x0"};
  // Numbers outside the roster fall back to the extra codes: kFighters + 1 gives "x1", while a
  // negative number is clamped to the first entry and a large one to the last.
  std::string code = fighter >= 0 && fighter < kFighters ? kRosterCodes[fighter] : kExtra[std::clamp(fighter - kFighters, 0, 4)];
  // std::tolower needs a value that fits an unsigned char, hence the cast from a possibly signed
  // char.
  for (char& ch : code) ch = char(std::tolower(uint8_t(ch)));
  return "icon2_" + code + "_color.hip";
}

int32_t GetPlayerCardPageCount() {
  // A maximum of 18 gives 18 + 1 + 4 = 23 pages, numbered 0 to 22.
  return GAME_CGameEnv::GetMaxCharacter(GAME_GetCurrentSystemSettings()) + 1 + kSummaryPages;
}

PlayerCardPageState* GetPlayerCardPageState() {
  static PlayerCardPageState state;
  return &state;
}

void CopyPlayerData(PlayerCardData* out, const GAME_CPlayerProfile& in) {
  out->profile = in;
  GAME_CReplaySummary summary;
  // Proves at build time that the copy below stays inside the profile's bytes.
  static_assert(GAME_CPlayerProfile::kSummaryOffset + sizeof summary <= GAME_CPlayerProfile::kSize);
  // Copied into a real object, since the bytes at that offset need not be aligned for the
  // structure.
  std::memcpy(&summary, in.bytes + GAME_CPlayerProfile::kSummaryOffset, sizeof summary);
  out->replaySummary = ReplayListEntryOf(summary);
}

void DrawPlayerCardPage(float x, float y, float z, int32_t layer, const PlayerCardData* card, int32_t side,
                        int32_t isYou, int32_t isReady) {
  CardFigures figures;
  // The connecting and error pages below draw without these figures.
  if (card->state == PlayerCardData::kValid) Prepare(*card, &figures);
  // x and y are the centre of a 512 square. The integer cast drops fractions so the card's corner
  // sits on whole units: x 640.5 gives 384.
  const Card k{float(int32_t(x - 256.0f)), float(int32_t(y - 256.0f)), z, layer};
  PlayerCardPageState* state = GetPlayerCardPageState();
  const int32_t page = state->page;
  // Tells UpdatePlayerCardPage that a card is on screen, which lets the page keys count.
  state->drawnThisFrame = 1;
  if (isYou) {
    const uint32_t you = MenuImage(GetResidentGroup("gr_network"), "you.hip");
    const float yx = k.L + (side == 1 ? 36.0f : 453.0f), yy = k.T - 43.0f;
    VX_SystemManager* manager = VX_GetSystemManager();
    // Without a manager or application the frame is 0, which leaves the glow at a steady half
    // strength.
    const float frame = manager && manager->application ? float(manager->application->Frame()) : 0.0f;
    DrawUISprite(you, yx, yy, z, kWhite, kBlendNormal, uint32_t(layer), 1, 1.0f, 1.0f, nullptr, 0);
    // The same image is added over itself with an alpha swinging between 0 and 1, one pulse taking
    // about 63 frames (2 pi / 0.1).
    DrawUISprite(you, yx, yy, z, WithAlpha(kWhite, 0.5f + 0.5f * std::sin(0.1f * frame)), kBlendAdditive, uint32_t(layer), 1,
                 1.0f, 1.0f, nullptr, 0);
  }
  DrawFrameWindow(kFrameWindowCardBack, k.L, k.T, 500.0f, 390.0f, z, layer, kWhite, -1, 0, 0);
  // The stored name may fill its whole array without a terminator; the extra zeroed byte supplies
  // one.
  char name[sizeof card->name + 1] = {};
  std::memcpy(name, card->name, sizeof card->name);
  k.Font(name, k.L, k.T + 7.0f, 0, card->profile.IsLowCompletion() ? 0xFFFF0000 : kWhite);
  DrawTextIcon(nullptr, LookupDeviceKeyword("LeftRight"), k.L + 469.0f, k.T + 5.0f, z,
               layer, kWhite, 1, nullptr, int32_t(kBlendNormal));
  char number[24];
  std::snprintf(number, sizeof number, "% 2d/% 2d", page + 1, GetPlayerCardPageCount());
  k.Right(number, 460, 7);
  if (page >= 0) {
    if (card->state == PlayerCardData::kFetching) {
      k.Font("Now Connecting...", x, y - 75.0f, 1);
    } else if (card->state == PlayerCardData::kFailed) {
      KS_SpriteDrawParam error;
      error.textGroup = GetResidentGroup_Johchu();
      error.text = "NTWK_InfomationError";
      error.x = x, error.y = y - 75.0f, error.z = z;
      error.align = KS_SpriteDrawParam::kAlignCentre;
      error.renderLayer = uint32_t(layer);
      DrawLocalizeText(&error);
    } else if (page == 0) {
      PersonalData(k, *card, figures);
    } else if (page < kSummaryPages) {
      Ranking(k, page, figures);
    } else {
      FighterPage(k, page - kSummaryPages, figures);
    }
  }
  DrawFrameWindow(kFrameWindowCardTop, k.L, k.T, 500.0f, 390.0f, z, layer, kWhite, -1, 0, 0);
  // Any other side value leaves out the player tag.
  if (side == 0 || side == 1)
    DrawTextIcon(nullptr, LookupTextKeyword(VX_String32::Of(side == 0 ? "Player1" : "Player2"), nullptr), k.L,
                 k.T - 27.0f, z, layer, kWhite, 1, nullptr, int32_t(kBlendNormal));
  if (isReady)
    DrawTextIcon(nullptr, LookupTextKeyword(VX_String32::Of("Ready"), nullptr), k.L + 42.0f, k.T - 27.0f, z, layer,
                 kWhite, 1, nullptr, int32_t(kBlendNormal));
}

std::string PlayerCardTitleKey(int32_t topFighter, int32_t level) {
  char key[32];
  // Top fighter 0 has series 3, so grade 7 gives "RANK_Criminal07". The clamp keeps an out of
  // range fighter number inside the table.
  std::snprintf(key, sizeof key, "%s%02d", kTitleSeries[kSeriesOfFighter[std::clamp(topFighter, 0, kFighters - 1)]],
                GetGradeFromLevel(level));
  return key;
}

void UpdatePlayerCardPage(PlayerCardPageState* state) {
  // With no card drawn since the last update the keys are ignored and the page is kept; clearing
  // the flag makes the next update depend on a new draw.
  if (!state->drawnThisFrame) return;
  state->drawnThisFrame = 0;
  static const char* const kOwners[4] = {"PlayerSpecMenu", "RankedMatchPreBattleWindow", "PlayerMatchRoomInnerMenu", ""};
  for (const char* owner : kOwners) {
    const VX_String32 focus = VX_String32::Of(owner);
    if (GAME_IsKeyRepeat(kCurrentSidePlayer, 9, focus)) --state->page;
    if (GAME_IsKeyRepeat(kCurrentSidePlayer, 10, focus)) ++state->page;
  }
  const int32_t count = GetPlayerCardPageCount();
  // The remainder of a negative number is negative in C++, so count is added before a second
  // modulo: of 23 pages, -1 becomes 22 and 23 becomes 0. This also pulls the page back into range
  // if the count has shrunk.
  state->page = ((state->page % count) + count) % count;
}

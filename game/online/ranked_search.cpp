/*
 * Turns the player's rating and search settings into a rating window, then uses that window to
 * look for ranked rooms, to open the player's own room and to weigh the rooms found. The state
 * passed between the calls is GAME_CRankedSearch: the search starts write its window and filters,
 * and GAME_CreateRankedRoom only reads them, so a start has to run first or the room gets whatever
 * the state held. Results stay in the network server, and the candidates kept in the search state
 * are indexes into them, valid only until those results are cleared.
 */
#include "game/online/ranked_search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/online/network_mode.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/network_session.h"
#include "game/online/profile_transfer.h"
#include "game/online/room_settings.h"
#include "game/online/search_results.h"

namespace {

using Search = GAME_CRankedSearch;

constexpr uint8_t kRankedMatchType = 0;
constexpr int32_t kListNear = 100, kListStronger = 50;
constexpr int32_t kCueStrength = 4, kCueFrames = 25;

// Clamps before narrowing, because the server's fields are 16 bits wide: 40000 becomes 32767,
// where a plain cast would wrap to -25536.
int16_t Rating16(int32_t v) { return int16_t(std::clamp(v, int32_t(INT16_MIN), int32_t(INT16_MAX))); }
uint16_t RankedOwnArea() { return GAME_GetNetworkSession()->signInWords[0]; }
int OwnIncompleter() { return GAME_IsPairLowCompletion(*GAME_GetNetworkSession()->GetStatusBlock()); }

// Each bound is limited on its own outer side: own rating 60 with a width of 100 gives -40..160,
// cut to 0..160.
void ClampWindow(Search& s) {
  s.upper = std::min(s.upper, Search::kRatingMax);
  s.lower = std::max(s.lower, 0);
}

void CopyFilters(Search& s, uint32_t rttFilter) {
  const GAME_CNetworkModeWork::RankSearch& settings = GAME_GetNetworkModeWork()->rankSearch;
  s.areaFilter = settings.areaOnly == 1 ? 1 : 0;
  s.rttFilter = rttFilter;
  s.incompleterFilter = settings.incompleterFilter == 1 ? 1 : 0;
  s.catalogVersion = int16_t(GAME_GetGameEnv()->GetDefaultIndex());
}

uint32_t RttChoice() {
  const uint32_t choice = GAME_GetNetworkModeWork()->rankSearch.rttChoice;
  // A choice outside 1..4 becomes 0, which GAME_ChooseRankedResult treats as no round-trip filter.
  return choice >= 1 && choice <= 4 ? choice : 0;
}

// The conditions carry no round-trip byte of their own: a room's filter is weighed when
// a result is chosen and shown in the list.
int StartRankedConditions(const Search& s) {
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  // The candidates in `s` index these results and are not touched here, so candidateCount has to
  // be zeroed, by Reset for example, before the next choice.
  server->ClearResults();
  GAME_CNetworkServer::SearchConditions& c = server->search;
  // Starts from fresh conditions so that no field left unset below keeps a value from the previous
  // search.
  c = GAME_CNetworkServer::SearchConditions();
  c.gameVersion = GAME_kNetworkVersion;
  c.value = uint16_t(GAME_GetGameWork().ControllingPad);
  c.matchType = kRankedMatchType;
  c.area = RankedOwnArea();
  c.areaOnly = uint16_t(s.areaFilter);
  c.psr = Rating16(GAME_GetOwnRankedRating());
  c.psrMax = Rating16(s.upper);
  c.psrMin = Rating16(s.lower);
  c.catalogVersion = s.catalogVersion;
  c.excludeIncompleters = uint16_t(s.incompleterFilter);
  // Carries the check on the own status block, not the setting; the player's wish to avoid such
  // opponents travels in excludeIncompleters above.
  c.incompleterFilter = uint16_t(OwnIncompleter());
  return GAME_StartSearchRooms();
}

// The candidate's distance: rating apart, recent opponents pushed back.
int32_t RankedDistance(const GAME_CSearchResultNode& result, int32_t own) {
  // With own rating 3000 a host rated 2800 is 200 away, or 10200 if met recently. Ratings within
  // 0..10000 are never more than 10000 apart, so a recent opponent never comes out nearer than
  // anyone else.
  int32_t d = std::abs(own - int32_t(result.PlayerPsr()));
  char host[32] = {};
  // The zeroed buffer and the limit of 31 characters keep the name terminated, and they cut it to
  // the length GAME_NoteRecentOpponent stores.
  std::strncpy(host, result.HostName(), sizeof host - 1);
  if (GAME_IsRecentOpponent(host)) d += Search::kRecentPenalty;
  return d;
}

}  // namespace

void GAME_CRankedSearch::Reset() {
  // The count alone empties the list; old indexes stay in the array but are not read.
  candidateCount = 0;
  frames = 0;
  searchState = kSearchIdle;
  roomState = kNoRoom;
  joining = 0;
  // 0 is a valid result index, so -1 stands for nothing chosen.
  chosen = -1;
  level = 0;
}

void GAME_CRankedSearch::ReadEnvironment() {
  const GAME_CEnvPac* env = GAME_GetTextTable();
  nearBase = env->GetNetPSRNearBase();
  quickStart = env->GetNetPSRQuickStart();
  quickAdd = env->GetNetPSRQuickAdd();
  DrawNextEventTime();
  DrawPhaseUpCount();
}

void GAME_CRankedSearch::DrawNextEventTime() {
  const GAME_CEnvPac* env = GAME_GetTextTable();
  nextEventTime = DrawRange(env->GetValue0(), env->GetValue1());
}

void GAME_CRankedSearch::DrawPhaseUpCount() {
  const GAME_CEnvPac* env = GAME_GetTextTable();
  phaseUpCount = DrawRange(env->GetValue2(), env->GetValue3());
}

int32_t GAME_CRankedSearch::DrawRange(int32_t lo, int32_t hi) {
  // Seeds on the first draw only, so a seed given earlier through SeedGenerator stays in force and
  // makes the draws repeatable.
  if (!random.Seeded()) random.Seed(std::random_device{}());
  if (hi <= lo) return lo;
  // The subtraction is done in 64 bits so that it cannot overflow. For 30..60 the modulus is 31,
  // which makes both ends reachable.
  return lo + int32_t(random.Next32() % uint32_t(int64_t(hi) - lo + 1));
}

void GAME_RankedWindow(GAME_CRankedSearch& s, uint32_t mode, int32_t level, int32_t own) {
  constexpr int32_t kStrongerSteps[] = {400, 300, 200, 100};
  if (mode == 1) {
    s.upper = own + s.nearBase;
    s.lower = own - s.nearBase;
  } else if (mode == 2) {
    s.upper = Search::kRatingMax;
    // Here the window grows downwards: level 0 asks for at least own + 400, level 3 for own + 100,
    // and from level 4 on the own rating is the floor.
    s.lower = own + (level >= 0 && level < 4 ? kStrongerSteps[level] : 0);
  } else if (mode == 3 && level >= 0 && level <= 9) {
    // With a start of 100 and a step of 50, level 3 gives 250 to either side, so a rating of 1500
    // searches 1250..1750. Level 10 fails the condition above and opens the whole range.
    const int32_t width = s.quickStart + s.quickAdd * level;
    s.upper = own + width;
    s.lower = own - width;
  } else {
    s.upper = Search::kRatingMax;
    s.lower = 0;
  }
  ClampWindow(s);
}

int32_t GAME_GetOwnRankedRating() {
  const int32_t fighter = CSaveDataManager::GetSaveData()->GetI32(kSaveQuickSelectFighter);
  return GAME_GetNetworkSession()->OwnProfileBlock()->GetCharacterPSR(fighter);
}

int GAME_StartRankedSearch(GAME_CRankedSearch& s, int32_t level) {
  GAME_RankedWindow(s, GAME_GetNetworkModeWork()->rankSearch.mode, level, GAME_GetOwnRankedRating());
  CopyFilters(s, RttChoice());
  return StartRankedConditions(s);
}

int GAME_StartRankedListSearch(GAME_CRankedSearch& s) {
  const int32_t own = GAME_GetOwnRankedRating();
  switch (GAME_GetNetworkModeWork()->rankSearch.mode) {
    case 1:
      s.upper = own + kListNear;
      s.lower = own - kListNear;
      break;
    case 2:
      s.upper = Search::kRatingMax;
      s.lower = own + kListStronger;
      break;
    default:
      s.upper = Search::kRatingMax;
      s.lower = 0;
      break;
  }
  ClampWindow(s);
  CopyFilters(s, RttChoice());
  return StartRankedConditions(s);
}

int GAME_CreateRankedRoom(const GAME_CRankedSearch& s) {
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  GAME_CNetworkServer::RoomSettings& r = server->roomSettings;
  // Cleared as a whole for the same reason as the search conditions: a setting not written below
  // must not come from an earlier room.
  r = GAME_CNetworkServer::RoomSettings();
  r.playerId = GAME_GetNetworkSession()->playerId;
  r.flags = GAME_CNetworkServer::kRanked | (OwnIncompleter() ? GAME_CNetworkServer::kIncompleter : 0);
  r.gameVersion = GAME_kNetworkVersion;
  r.memberMax = 2, r.privateMax = 0, r.spectatorMax = 0;
  r.rounds = 2, r.roundTime = 99;
  r.area = RankedOwnArea();
  r.areaFilter = uint16_t(s.areaFilter);
  r.rttFilter = uint16_t(s.rttFilter);
  r.psr = Rating16(GAME_GetOwnRankedRating());
  r.psrMax = Rating16(s.upper);
  r.psrMin = Rating16(s.lower);
  r.catalogVersion = s.catalogVersion;
  r.incompleterFilter = uint16_t(s.incompleterFilter);
  // The host checks join requests against its own version words: those this copy sends.
  GAME_FillVersionWords(server->join.versions);
  GAME_GetNetworkSession()->ReadSideOption();
  return GAME_StartCreateRoom();
}

int GAME_ChooseRankedResult(GAME_CRankedSearch& s) {
  return GAME_ChooseRankedResult(s, *GAME_GetNetworkServer(), GAME_GetOwnRankedRating());
}

// Works over two calls, with candidateCount telling them apart. The first gathers up to ten
// candidates and usually answers -1; the next finds the count above zero and picks from the kept
// list without looking at the other results.
int GAME_ChooseRankedResult(GAME_CRankedSearch& s, const GAME_CNetworkServer& server, int32_t own) {
  const int32_t count = int32_t(server.ResultCount());
  if (count == 0) return -1;
  if (s.candidateCount > 0) {
    // The platform measures nothing more: the nearest candidate, the earliest on a tie.
    int32_t best = -1, bestDistance = 0;
    for (int32_t n = 0; n < s.candidateCount; ++n) {
      const GAME_CSearchResultNode* result = server.Result(uint32_t(s.candidates[n]));
      if (!result) continue;
      const int32_t d = RankedDistance(*result, own);
      // The strict comparison keeps the earlier slot on a tie: distances 50, 30, 30 choose the
      // second.
      if (best < 0 || d < bestDistance) best = s.candidates[n], bestDistance = d;
    }
    return best;
  }
  int32_t distance[Search::kCandidates] = {};
  for (int32_t i = 0; i < count; ++i) {
    const int32_t d = RankedDistance(*server.Result(uint32_t(i)), own);
    if (s.candidateCount < Search::kCandidates) {
      distance[s.candidateCount] = d;
      s.candidates[s.candidateCount++] = i;
      continue;
    }
    // Once ten are held, a nearer result replaces the first slot that is farther away, not
    // necessarily the farthest. Since only a nearer result can displace an entry, the nearest of
    // all results stays in the list. The break keeps one result from filling several slots.
    for (int32_t n = 0; n < Search::kCandidates; ++n)
      if (distance[n] > d) {
        distance[n] = d;
        s.candidates[n] = i;
        break;
      }
  }
  if (s.candidateCount == 0) return -1;
  // Both sides must be without a filter, the player's and the room's; otherwise even a lone
  // candidate waits for the next call.
  if (s.candidateCount == 1 && s.rttFilter == 0 && server.Result(uint32_t(s.candidates[0]))->RttFilter() == 0)
    return s.candidates[0];
  return -1;
}

void GAME_PlayMatchFoundCue() {
  PlaySoundCue(kSoundOwnerSystem, 2, "start.wav", nullptr, nullptr, 0);
  const VX_SystemManager* system = VX_GetSystemManager();
  // The sound has already been started, so a missing system manager or pad costs only the pad's
  // feedback.
  if (!system) return;
  if (GAME_KeyControler* pad = system->GetMenuKeyControler(GAME_GetGameWork().ControllingPad)) {
    pad->feedbackStrength = kCueStrength;
    pad->feedbackFrames = kCueFrames;
  }
}

void GAME_NoteRecentOpponent(const char* name, size_t length) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  // The modulo keeps the index inside the ring whatever recentNext holds. Names are not compared,
  // so meeting the same opponent twice uses two slots.
  char* slot = session->recentOpponents[session->recentNext % GAME_CNetworkSession::kRecentOpponents];
  std::memset(slot, 0, sizeof session->recentOpponents[0]);
  // Copies by length, so the source needs no terminator; the cleared slot and the byte left free
  // at its end supply one.
  std::memcpy(slot, name, std::min(length, sizeof session->recentOpponents[0] - 1));
  session->recentNext = (session->recentNext + 1) % GAME_CNetworkSession::kRecentOpponents;
}

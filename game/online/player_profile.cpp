#include "game/online/player_profile.h"

#include <algorithm>

#include "Scene/Consumer/cons_PlayerCard.h"
#include "game/online/network_mode.h"

namespace {

constexpr float kFullRating = 2645.0f;
constexpr float kFullMatches = 100.0f;
constexpr int32_t kTopPSR = 999;
constexpr int32_t kCompletionPercent = 86;

}  // namespace

void GAME_CPlayerProfile::SetCounters(int fighter, int32_t rankedPlayed, int32_t rankedWins, int32_t playerMatches) {
  if (fighter < 0 || fighter >= kFighters) return;
  Set32(kRankedPlayedOffset + 4 * uint32_t(fighter), Capped(rankedPlayed));
  Set32(kRankedWinsOffset + 4 * uint32_t(fighter), Capped(rankedWins));
  Set32(kPlayerMatchOffset + 4 * uint32_t(fighter), Capped(playerMatches));
}

void GAME_CPlayerProfile::SetRating(int fighter, float rating) {
  if (fighter >= 0 && fighter < kFighters) std::memcpy(bytes + kRatingsOffset + 16 * uint32_t(fighter), &rating, 4);
}

int32_t GAME_CPlayerProfile::GetCharacterPSR(int fighter) const {
  if (fighter < 0 || fighter >= kFighters) return 0;
  float rating;
  std::memcpy(&rating, bytes + kRatingsOffset + 16 * uint32_t(fighter), 4);
  const float a = std::min(float(GetRankedPlayed(fighter)) / kFullMatches, 1.0f);
  const float b = std::clamp(rating / kFullRating, 0.0f, 1.0f);
  return int32_t(a * float(kTopPSR) * b);
}

int32_t GAME_CPlayerProfile::GetBestCharacterPSR(int* fighter) const {
  int32_t best = 0;
  int at = 0;
  for (int f = 0; f < kFighters; ++f)
    if (GetCharacterPSR(f) > best) best = GetCharacterPSR(f), at = f;
  if (fighter) *fighter = at;
  return best;
}

int GAME_CPlayerProfile::IsLowCompletion() const {
  int64_t played = 0;
  for (int f = 0; f < kFighters; ++f) played += GetRankedPlayed(f);
  return (played + 10) * 100 / (GetIncompleteGames() + played + 10) < kCompletionPercent ? 1 : 0;
}

void GAME_GetPlayerCardData(int32_t peer, PlayerCardData* card) {
  *card = PlayerCardData{};
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  const bool present = session && peer >= 0 && peer < GAME_CNetworkSession::kPeers &&
                       session->peers[peer].state == GAME_CPeerRecord::kPresent;
  card->state = present ? PlayerCardData::kFetching : PlayerCardData::kFailed;
}

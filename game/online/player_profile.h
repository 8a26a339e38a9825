// What the front end reads of a player's online profile: the 1,024-byte profile block with
// its points, incomplete games and per-fighter rating records and counters, and the card
// data of a room's peer. A stand-in until online play exists: the block's fields and
// getters only (no checksums, fetches or rating updates), and no peer has a profile yet.
#pragma once
#include <cstdint>
#include <cstring>

class GAME_CPlayerProfile {
 public:
  static constexpr int kFighters = 19;
  static constexpr uint32_t kSize = 1024;
  static constexpr uint32_t kPointsOffset = 96;
  static constexpr uint32_t kIncompleteOffset = 120;
  static constexpr uint32_t kRatingsOffset = 248;  // 16 bytes a fighter, the rating first (f32)
  static constexpr uint32_t kRankedPlayedOffset = 556;
  static constexpr uint32_t kRankedWinsOffset = 632;
  static constexpr uint32_t kPlayerMatchOffset = 708;
  static constexpr uint32_t kCounterCap = 999999999;

  uint64_t GetPoints() const { return Get64(kPointsOffset); }
  void SetPoints(uint64_t points) { std::memcpy(bytes + kPointsOffset, &points, 8); }
  int32_t GetIncompleteGames() const { return int32_t(Get32(kIncompleteOffset)); }
  void SetIncompleteGames(int32_t n) { Set32(kIncompleteOffset, Capped(n)); }
  int32_t GetRankedPlayed(int fighter) const { return Counter(kRankedPlayedOffset, fighter); }
  int32_t GetRankedWins(int fighter) const { return Counter(kRankedWinsOffset, fighter); }
  int32_t GetPlayerMatchPlayed(int fighter) const { return Counter(kPlayerMatchOffset, fighter); }
  void SetCounters(int fighter, int32_t rankedPlayed, int32_t rankedWins, int32_t playerMatches);
  void SetRating(int fighter, float rating);
  // The fighter's rating from its record and its ranked matches, 0 to 999.
  int32_t GetCharacterPSR(int fighter) const;
  // The highest rating of the 19 fighters (ties keep the lower fighter); its fighter in out.
  int32_t GetBestCharacterPSR(int* fighter) const;
  // 1 when (ranked played + 10) x 100 / (incomplete + ranked played + 10) < 86.
  int IsLowCompletion() const;

  uint8_t bytes[kSize] = {};

 private:
  uint32_t Get32(uint32_t at) const {
    uint32_t v;
    std::memcpy(&v, bytes + at, 4);
    return v;
  }
  uint64_t Get64(uint32_t at) const {
    uint64_t v;
    std::memcpy(&v, bytes + at, 8);
    return v;
  }
  void Set32(uint32_t at, uint32_t v) { std::memcpy(bytes + at, &v, 4); }
  static uint32_t Capped(int32_t n) { return n < 0 ? 0 : n > int32_t(kCounterCap) ? kCounterCap : uint32_t(n); }
  int32_t Counter(uint32_t base, int fighter) const {
    return fighter >= 0 && fighter < kFighters ? int32_t(Get32(base + 4 * uint32_t(fighter))) : 0;
  }
};

struct PlayerCardData;

// Fills a peer's card: state 0 while its profile is fetched, 2 when fetching failed, else 1
// with the profile, the peer's name and its replay entry. No profile is fetched yet: a
// present peer's card says fetching, any other index failed.
void GAME_GetPlayerCardData(int32_t peer, PlayerCardData* card);

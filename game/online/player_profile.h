// A player's online profile: the 1,024-byte block of points, penalty count, per-fighter
// rating records and match, win and team-match counters, kept valid by a marker, a byte
// sum and a word sum. Blocks arrive from other machines, so every count read from one is
// clamped to its cap and a block is taken only when it verifies. The front end reads it
// for the player card; profile_transfer.h fetches blocks from user storage.
#pragma once
#include <cstdint>
#include <cstring>

class GAME_CPlayerProfile {
 public:
  static constexpr int kFighters = 19;
  static constexpr uint32_t kSize = 1024;
  static constexpr uint8_t kMarker = 0xFC;
  static constexpr uint32_t kFormat = 0x20000;
  static constexpr uint32_t kFormatOffset = 4;
  static constexpr uint32_t kMustBeZeroOffset = 39;
  static constexpr uint32_t kStampOffset = 40;
  static constexpr uint32_t kPointsOffset = 96;
  static constexpr uint32_t kBitSetOffset = 108;
  static constexpr uint32_t kIncompleteOffset = 120;
  static constexpr uint32_t kSummaryOffset = 128;
  static constexpr uint32_t kRatingsOffset = 248;  // one 16-byte rating record a fighter
  static constexpr uint32_t kRankedPlayedOffset = 556;
  static constexpr uint32_t kRankedWinsOffset = 632;
  static constexpr uint32_t kPlayerMatchOffset = 708;
  static constexpr uint32_t kCounterCap = 999999999;

  // Makes the block valid: a block without the marker is cleared first; byte 39 is
  // cleared; both sums are stored.
  void UpdateChecksum();
  // Stores the time of the last update and makes the block valid.
  void Stamp(int64_t now) {
    std::memcpy(bytes + kStampOffset, &now, sizeof now);
    UpdateChecksum();
  }
  // The marker, both sums and byte 39 hold.
  bool Verify() const;
  // An empty block: new rating records stamped now, the format word, valid sums.
  void MakeFresh(int64_t now);
  // Copies a block received from another machine when it verifies and has this format;
  // answers 1 when it was taken, and leaves this block alone otherwise.
  int TakeReceived(const uint8_t* block);

  uint64_t GetPoints() const;
  void SetPoints(uint64_t points);
  void AddPoints(uint64_t amount);
  int32_t GetIncompleteGames() const { return int32_t(Capped(Get32(kIncompleteOffset))); }
  void SetIncompleteGames(int32_t n) { Set32(kIncompleteOffset, Capped(n)); }
  void AddIncompleteGames(int32_t n) { Set32(kIncompleteOffset, Capped(int64_t(GetIncompleteGames()) + n)); }
  uint32_t GetBitSet() const { return Get32(kBitSetOffset); }
  void SetBit(uint32_t n) { Set32(kBitSetOffset, GetBitSet() | 1u << (n % 32)); }
  int32_t GetRankedPlayed(int fighter) const { return Counter(kRankedPlayedOffset, fighter); }
  int32_t GetRankedWins(int fighter) const { return Counter(kRankedWinsOffset, fighter); }
  int32_t GetPlayerMatchPlayed(int fighter) const { return Counter(kPlayerMatchOffset, fighter); }
  void CountMatch(int fighter) { Increment(kRankedPlayedOffset, fighter); }
  void CountWin(int fighter) { Increment(kRankedWinsOffset, fighter); }
  void CountTeamMatch(int fighter) { Increment(kPlayerMatchOffset, fighter); }
  void SetCounters(int fighter, int32_t rankedPlayed, int32_t rankedWins, int32_t playerMatches);
  // The fighter's rating record (null for a fighter out of range).
  uint8_t* RatingRecord(int fighter);
  const uint8_t* RatingRecord(int fighter) const;
  // Gives the fighter's record that rating (a record that was not valid starts new).
  void SetRating(int fighter, float rating, int64_t now = 0);
  // The fighter's PSR from its rating record and its match count, 0 to 999.
  int32_t GetCharacterPSR(int fighter) const;
  // The highest PSR of the 19 fighters (ties keep the lower fighter); its fighter in out.
  int32_t GetBestCharacterPSR(int* fighter) const;
  // 1 when (matches + 10) x 100 / (penalties + matches + 10) < 86.
  int IsLowCompletion() const;
  // The level of the block's points; 1 for a block that does not verify.
  int GetLevel() const;

  uint8_t bytes[kSize] = {};

 private:
  uint32_t Get32(uint32_t at) const {
    uint32_t v;
    std::memcpy(&v, bytes + at, 4);
    return v;
  }
  void Set32(uint32_t at, uint32_t v) { std::memcpy(bytes + at, &v, 4); }
  static uint32_t Capped(int64_t n) { return n < 0 ? 0 : n > int64_t(kCounterCap) ? kCounterCap : uint32_t(n); }
  int32_t Counter(uint32_t base, int fighter) const {
    return fighter >= 0 && fighter < kFighters ? int32_t(Capped(Get32(base + 4 * uint32_t(fighter)))) : 0;
  }
  void Increment(uint32_t base, int fighter) {
    if (fighter >= 0 && fighter < kFighters) Set32(base + 4 * uint32_t(fighter), Capped(int64_t(Counter(base, fighter)) + 1));
  }
};

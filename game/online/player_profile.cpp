/*
 * Keeps a player's profile as a raw byte block whose fields are read and written at fixed offsets,
 * with limits applied. The setters change only their own bytes and leave the sums stale, so
 * UpdateChecksum, or Stamp, which calls it, must run after the last change; until then Verify can
 * fail and GetLevel then answers 1.
 */
#include "game/online/player_profile.h"

#include "Scene/Consumer/cons_FrontEndFormat.h"
#include "game/online/player_levels.h"
#include "game/online/rating_record.h"

namespace {

// Bytes 0 to 3 hold the marker and the sums themselves, so storing a sum does not change what is
// summed.
constexpr uint32_t kSummedFrom = 4;

uint8_t ByteSum(const uint8_t* b) {
  uint32_t sum = 0;
  for (uint32_t i = kSummedFrom; i < GAME_CPlayerProfile::kSize; ++i) sum += b[i];
  return uint8_t(sum);
}

uint16_t WordSum(const uint8_t* b) {
  uint32_t sum = 0;
  // Adds little-endian pairs, which shows a swap the byte sum misses: bytes 4 and 5 as 1, 2 add
  // 0x0201, but as 2, 1 they add 0x0102.
  for (uint32_t i = kSummedFrom; i < GAME_CPlayerProfile::kSize; i += 2) sum += uint32_t(b[i] | b[i + 1] << 8);
  return uint16_t(sum);
}

}  // namespace

void GAME_CPlayerProfile::UpdateChecksum() {
  if (bytes[0] != kMarker) {
    std::memset(bytes, 0, kSize);
    bytes[0] = kMarker;
  }
  // Cleared before summing, because byte 39 lies in the summed range.
  bytes[kMustBeZeroOffset] = 0;
  bytes[1] = ByteSum(bytes);
  const uint16_t words = WordSum(bytes);
  bytes[2] = uint8_t(words), bytes[3] = uint8_t(words >> 8);
}

bool GAME_CPlayerProfile::Verify() const {
  return bytes[0] == kMarker && bytes[kMustBeZeroOffset] == 0 && bytes[1] == ByteSum(bytes) &&
         uint32_t(bytes[2] | bytes[3] << 8) == WordSum(bytes);
}

void GAME_CPlayerProfile::MakeFresh(int64_t now) {
  std::memset(bytes, 0, kSize);
  bytes[0] = kMarker;
  for (int f = 0; f < kFighters; ++f) InitRatingRecord(RatingRecord(f), now);
  Set32(kFormatOffset, kFormat);
  UpdateChecksum();
}

int GAME_CPlayerProfile::TakeReceived(const uint8_t* block) {
  GAME_CPlayerProfile received;
  std::memcpy(received.bytes, block, kSize);
  // The format needs its own test: a block that UpdateChecksum cleared for want of a marker
  // verifies, but its format is 0.
  if (!received.Verify() || received.Get32(kFormatOffset) != kFormat) return 0;
  std::memcpy(bytes, block, kSize);
  return 1;
}

uint64_t GAME_CPlayerProfile::GetPoints() const {
  uint64_t v;
  std::memcpy(&v, bytes + kPointsOffset, 8);
  return v > GAME_kPointCap ? GAME_kPointCap : v;
}

void GAME_CPlayerProfile::SetPoints(uint64_t points) {
  if (points > GAME_kPointCap) points = GAME_kPointCap;
  std::memcpy(bytes + kPointsOffset, &points, 8);
}

void GAME_CPlayerProfile::AddPoints(uint64_t amount) {
  const uint64_t total = GetPoints();
  // Compares with the room left so that the addition cannot wrap; with 300 points left, adding 500
  // gives the cap.
  SetPoints(amount > GAME_kPointCap - total ? GAME_kPointCap : total + amount);
}

void GAME_CPlayerProfile::SetCounters(int fighter, int32_t rankedPlayed, int32_t rankedWins, int32_t playerMatches) {
  if (fighter < 0 || fighter >= kFighters) return;
  Set32(kRankedPlayedOffset + 4 * uint32_t(fighter), Capped(rankedPlayed));
  Set32(kRankedWinsOffset + 4 * uint32_t(fighter), Capped(rankedWins));
  Set32(kPlayerMatchOffset + 4 * uint32_t(fighter), Capped(playerMatches));
}

uint8_t* GAME_CPlayerProfile::RatingRecord(int fighter) {
  return fighter >= 0 && fighter < kFighters ? bytes + kRatingsOffset + GAME_kRatingRecordSize * uint32_t(fighter)
                                             : nullptr;
}

const uint8_t* GAME_CPlayerProfile::RatingRecord(int fighter) const {
  return const_cast<GAME_CPlayerProfile*>(this)->RatingRecord(fighter);
}

void GAME_CPlayerProfile::SetRating(int fighter, float rating, int64_t now) {
  uint8_t* record = RatingRecord(fighter);
  if (!record) return;
  InitRatingRecord(record, now);
  // Written after InitRatingRecord, so that setting up the record cannot overwrite the rating.
  std::memcpy(record + 4, &rating, 4);
}

int32_t GAME_CPlayerProfile::GetCharacterPSR(int fighter) const {
  const uint8_t* record = RatingRecord(fighter);
  return record ? CalcPSR(record, GetRankedPlayed(fighter)) : 0;
}

int32_t GAME_CPlayerProfile::GetBestCharacterPSR(int* fighter) const {
  int32_t best = 0;
  int at = 0;
  // Only a PSR above 0 replaces the start values, so fighter 0 is reported when all are 0.
  for (int f = 0; f < kFighters; ++f)
    if (GetCharacterPSR(f) > best) best = GetCharacterPSR(f), at = f;
  if (fighter) *fighter = at;
  return best;
}

int GAME_CPlayerProfile::IsLowCompletion() const {
  // Nineteen counters of up to 999,999,999 can exceed 32 bits when summed.
  int64_t played = 0;
  for (int f = 0; f < kFighters; ++f) played += GetRankedPlayed(f);
  return IsRatioBelow86(int64_t(GetIncompleteGames()) + played, played);
}

int GAME_CPlayerProfile::GetLevel() const { return Verify() ? GetLevelFromPoints(GetPoints()) : 1; }

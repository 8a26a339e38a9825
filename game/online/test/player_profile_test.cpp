/*
 * Checks the 1024-byte player profile block: a marker in byte 0, a byte sum in byte 1, a word sum
 * in bytes 2 and 3, and the data they cover from byte 4 on. After its bytes are edited,
 * UpdateChecksum has to stamp the block again before Verify or another profile's TakeReceived
 * accepts it. The tests start from fresh blocks, change bytes or counters, and look at what
 * verification, the caps and the PSR make of them.
 */
#include "game/online/player_profile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/online/rating_record.h"

namespace {

// Fixed, so that the results don't depend on the clock.
constexpr int64_t kNow = 1700000000;

GAME_CPlayerProfile Fresh() {
  GAME_CPlayerProfile p;
  p.MakeFresh(kNow);
  return p;
}

TEST(PlayerProfileBlock, AFreshBlockByHand) {
  GAME_CPlayerProfile p = Fresh();
  EXPECT_EQ(p.bytes[0], 0xFC);
  EXPECT_EQ(p.bytes[4] | p.bytes[5] << 8 | p.bytes[6] << 16, 0x20000);
  EXPECT_TRUE(p.Verify());
  // Byte sum and word sum over bytes 4 to 1023, computed here the long way.
  uint32_t bytes = 0, words = 0;
  for (int i = 4; i < 1024; ++i) bytes += p.bytes[i];
  for (int i = 4; i < 1024; i += 2) words += uint32_t(p.bytes[i] | p.bytes[i + 1] << 8);
  // The block keeps the low 8 bits of the byte sum and the low 16 of the word sum.
  EXPECT_EQ(p.bytes[1], uint8_t(bytes));
  EXPECT_EQ(p.bytes[2] | p.bytes[3] << 8, int(uint16_t(words)));
  for (int f = 0; f < GAME_CPlayerProfile::kFighters; ++f) {
    EXPECT_TRUE(IsRatingRecordValid(p.RatingRecord(f)));
    EXPECT_EQ(GetRatingValue(p.RatingRecord(f)), 1500.0f);
  }
  EXPECT_EQ(p.GetLevel(), 1);
  EXPECT_EQ(p.IsLowCompletion(), 0);  // (10 x 100) / 10 = 100
  int best = -1;
  // With no matches played the PSR is 0 throughout, and the tie goes to fighter 0.
  EXPECT_EQ(p.GetBestCharacterPSR(&best), 0);
  EXPECT_EQ(best, 0);
}

TEST(PlayerProfileBlock, VerificationCatchesEachFault) {
  GAME_CPlayerProfile p = Fresh();
  p.bytes[39] = 1;
  EXPECT_FALSE(p.Verify());
  p.UpdateChecksum();  // stamping clears the byte
  EXPECT_TRUE(p.Verify());
  EXPECT_EQ(p.bytes[39], 0);
  p.bytes[500] ^= 1;
  EXPECT_FALSE(p.Verify());
  p.UpdateChecksum();
  // Two changes that keep the byte sum still break the word sum.
  p.bytes[600] += 1, p.bytes[601] -= 1;
  // The word's low byte gains 1 and its high byte loses 1, a net change of -255, while the byte
  // sum stays the same modulo 256.
  EXPECT_FALSE(p.Verify());
  // A block without the marker is cleared when stamped.
  GAME_CPlayerProfile q = Fresh();
  q.bytes[0] = 0;
  q.UpdateChecksum();
  EXPECT_EQ(q.bytes[0], 0xFC);
  EXPECT_EQ(q.bytes[4], 0);
  EXPECT_TRUE(q.Verify());
}

TEST(PlayerProfileBlock, AReceivedBlockIsTakenOnlyWhenSound) {
  GAME_CPlayerProfile mine = Fresh(), theirs = Fresh();
  theirs.SetPoints(250);
  theirs.UpdateChecksum();
  GAME_CPlayerProfile broken = theirs;
  broken.bytes[97] ^= 0x10;
  EXPECT_EQ(mine.TakeReceived(broken.bytes), 0);
  EXPECT_EQ(mine.GetPoints(), 0u);
  GAME_CPlayerProfile otherFormat = theirs;
  otherFormat.bytes[6] = 3;
  // The sums are right again, so the refusal comes from the format number, now 0x30000.
  otherFormat.UpdateChecksum();
  EXPECT_EQ(mine.TakeReceived(otherFormat.bytes), 0);
  EXPECT_EQ(mine.TakeReceived(theirs.bytes), 1);
  EXPECT_EQ(mine.GetLevel(), 2);
}

TEST(PlayerProfileBlock, CountsStopAtTheirCaps) {
  GAME_CPlayerProfile p = Fresh();
  // After the fighter come ranked matches, ranked wins and player matches. Wins start one below
  // the cap, so the first CountWin reaches it and the second changes nothing.
  p.SetCounters(3, 999999999, 999999998, 5);
  p.CountMatch(3);
  p.CountWin(3);
  p.CountWin(3);
  p.CountTeamMatch(3);
  p.CountMatch(19);
  EXPECT_EQ(p.GetRankedPlayed(3), 999999999);
  EXPECT_EQ(p.GetRankedWins(3), 999999999);
  EXPECT_EQ(p.GetPlayerMatchPlayed(3), 6);
  p.SetPoints(7812997000ull);
  p.AddPoints(1000);
  EXPECT_EQ(p.GetPoints(), 7812997300ull);
  // Plain 64-bit addition would wrap to 7812997299, one below the cap, so the limit has to hold
  // without relying on the sum.
  p.AddPoints(~0ull);
  EXPECT_EQ(p.GetPoints(), 7812997300ull);
  p.SetIncompleteGames(999999990);
  p.AddIncompleteGames(100);
  EXPECT_EQ(p.GetIncompleteGames(), 999999999);
  // 999999999 - 2000000000 is negative, so the count stops at 0.
  p.AddIncompleteGames(-2000000000);
  EXPECT_EQ(p.GetIncompleteGames(), 0);
  // Bit 33 lands on bit 1 of a 32-bit word, which is the value 2.
  p.SetBit(33);
  EXPECT_EQ(p.GetBitSet(), 2u);
  // A peer's block may hold anything: reads are clamped all the same.
  std::memset(p.bytes + GAME_CPlayerProfile::kRankedPlayedOffset, 0xFF, 4);
  std::memset(p.bytes + GAME_CPlayerProfile::kPointsOffset, 0xFF, 8);
  std::memset(p.bytes + GAME_CPlayerProfile::kIncompleteOffset, 0x7F, 4);
  EXPECT_EQ(p.GetRankedPlayed(0), 999999999);
  EXPECT_EQ(p.GetPoints(), 7812997300ull);
  EXPECT_EQ(p.GetIncompleteGames(), 999999999);
}

TEST(PlayerProfileBlock, PSRFromRecordAndMatches) {
  GAME_CPlayerProfile p = Fresh();
  p.SetCounters(4, 50, 0, 0);
  p.SetCounters(7, 100, 0, 0);
  // With equal ratings the PSR grows with ranked matches: 50 give 283 and 100 give twice that.
  EXPECT_EQ(p.GetCharacterPSR(4), 283);
  EXPECT_EQ(p.GetCharacterPSR(7), 566);
  EXPECT_EQ(p.GetCharacterPSR(19), 0);
  p.SetCounters(2, 100, 0, 0);  // the same PSR as fighter 7: the lower fighter is best
  int best = -1;
  EXPECT_EQ(p.GetBestCharacterPSR(&best), 566);
  EXPECT_EQ(best, 2);
  // A damaged record shows 0, whatever its count.
  p.RatingRecord(2)[0] = 0;
  EXPECT_EQ(p.GetCharacterPSR(2), 0);
}

}  // namespace

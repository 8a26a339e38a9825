/*
 * Checks the rules by which a profile block moves into a pair, using pairs built in memory and no
 * network. Pairs start out valid, and a test sets the transfer state by hand where another one is
 * needed. The points act as a marker that tells whose block a pair holds after a call. An answer
 * is written from one block and offered to pairs in different states, so the order of the offers
 * matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/online/profile_transfer.h"

namespace {

GAME_CProfilePair Pair(uint64_t id, const char* name, uint64_t points) {
  GAME_CProfilePair p;
  p.transfer.key.playerId = id;
  std::strcpy(p.transfer.key.name, name);
  p.block.MakeFresh(0);
  p.block.SetPoints(points);
  p.block.UpdateChecksum();
  p.transfer.state = GAME_CProfileTransfer::kValid;
  return p;
}

TEST(ProfilePair, TheOwnPairTakesOverOnlyAnotherPlayerOrName) {
  GAME_CProfilePair own = Pair(1, "alba", 5);
  // Same id and name, so nothing is taken and the 5 points stay, although the offered block
  // differs.
  EXPECT_EQ(GAME_TakeOverProfile(&own, Pair(1, "alba", 9)), 0);
  EXPECT_EQ(own.block.GetPoints(), 5u);
  EXPECT_EQ(GAME_TakeOverProfile(&own, Pair(2, "alba", 9)), 1);
  EXPECT_EQ(own.block.GetPoints(), 9u);
  // The state is set by the takeover and not copied: the offered pair was kValid.
  EXPECT_EQ(own.transfer.state, GAME_CProfileTransfer::kReceived);
  // The id is still 2 and only the name has changed, which is enough for a takeover.
  EXPECT_EQ(GAME_TakeOverProfile(&own, Pair(2, "alba2", 7)), 1);
  EXPECT_EQ(own.transfer.key.playerId, 2u);
}

TEST(ProfilePair, AnAnswerIsTakenOnlyByAFetchingPairAndOnlyWhenItVerifies) {
  GAME_CPlayerProfile sent;
  sent.MakeFresh(0);
  sent.SetPoints(321);
  sent.bytes[39] = 1;  // stamping the answer clears it
  uint8_t answer[GAME_kProfileAnswerSize];
  GAME_WriteProfileAnswer(sent, answer);
  // The length stands first, low byte first: 1032 is 0x0408, an 8-byte header plus the 1024-byte
  // block.
  EXPECT_EQ(answer[0] | answer[1] << 8, 1032);
  EXPECT_EQ(answer[2] | answer[3] << 8, 0x33);

  GAME_CProfilePair valid = Pair(3, "cora", 1);
  EXPECT_EQ(GAME_TakeProfileAnswer(&valid, answer, sizeof answer), 0);
  GAME_CProfilePair fetching = Pair(3, "cora", 1);
  fetching.transfer.state = GAME_CProfileTransfer::kRequested;
  uint8_t tampered[GAME_kProfileAnswerSize];
  std::memcpy(tampered, answer, sizeof answer);
  // Index 108 lies past the 8 header bytes, so a single bit of the block itself is flipped and its
  // checksum no longer matches.
  tampered[8 + 100] ^= 1;
  // A refused answer must leave the pair fetching and its block untouched; otherwise the good
  // answer offered below would be turned away as well.
  EXPECT_EQ(GAME_TakeProfileAnswer(&fetching, tampered, sizeof tampered), 0);
  EXPECT_EQ(GAME_TakeProfileAnswer(&fetching, answer, sizeof answer - 1), 0);
  EXPECT_EQ(fetching.block.GetPoints(), 1u);
  EXPECT_EQ(GAME_TakeProfileAnswer(&fetching, answer, sizeof answer), 1);
  EXPECT_EQ(fetching.block.GetPoints(), 321u);
  EXPECT_EQ(GAME_GetProfileTransferState(fetching), 0);
}

TEST(ProfilePair, LowCompletionCountsOnlyForAFinishedBlock) {
  GAME_CProfilePair p = Pair(4, "dana", 0);
  // The block stays the same from here on, so the three results differ through the transfer state
  // alone.
  p.block.AddIncompleteGames(100);
  EXPECT_EQ(GAME_IsPairLowCompletion(p), 1);
  p.transfer.state = GAME_CProfileTransfer::kTransferring;
  EXPECT_EQ(GAME_IsPairLowCompletion(p), 0);
  p.transfer.state = GAME_CProfileTransfer::kFailed;
  EXPECT_EQ(GAME_IsPairLowCompletion(p), 0);
}

}  // namespace

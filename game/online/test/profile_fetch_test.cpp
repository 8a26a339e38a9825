// Fetching profile blocks from user storage on a hub on 127.0.0.1: the own card, another
// member's shared card, and the cards that must be replaced by a fresh block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/online/online_storage_transfer.h"
#include "game/online/profile_transfer.h"
#include "game/online/ranking_thread_manager.h"
#include "host/online/platform.h"
#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;

// The checksum is stamped last so that it covers the points just set; a caller that changes bytes
// afterwards has to stamp again or the block no longer verifies.
GAME_CPlayerProfile Card(uint64_t points) {
  GAME_CPlayerProfile p;
  p.MakeFresh(1000);
  p.SetPoints(points);
  p.UpdateChecksum();
  return p;
}

// The copy has no length check, so the name must fit the key's field together with its closing
// zero.
GAME_CProfileKey Key(uint64_t id, const char* name) {
  GAME_CProfileKey k;
  k.playerId = id;
  std::strcpy(k.name, name);
  return k;
}

class ProfileFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure inside a helper only leaves that helper, so the macro is needed to stop
    // SetUp when the hub or the sign-in fails. The thread manager starts only once this has
    // succeeded.
    ASSERT_NO_FATAL_FAILURE(StartHubAndSignIn(&hub_, "alba"));
    std::string error;
    ASSERT_EQ(VXSTEAM_CRankingThreadManager::Get()->Start(), 1);
    ASSERT_TRUE(bram_.Connect(TestClientOptions(hub_.Port(), "bram", "keys-bram"), &error)) << error;
  }
  void TearDown() override {
    // The worker side is stopped before the platform it was started on is shut down, the reverse
    // of SetUp.
    VXSTEAM_CRankingThreadManager::Get()->Stop();
    bram_.Disconnect();
    host::online::ShutdownPlatform();
  }

  // Bram's card of these bytes, shared: its handle.
  uint64_t BramCard(const void* data, uint32_t size) {
    EXPECT_EQ(bram_.FileWrite("DCARD.UMS", static_cast<const uint8_t*>(data), size), 1);
    EventWaiter bw(&bram_);
    ClientEvent e;
    // FileShare runs while Wait's arguments are evaluated, thus after the waiter exists, and its
    // return value tells Wait which request the event has to answer.
    EXPECT_TRUE(bw.Wait(ClientEvent::FileShared, &e, bram_.FileShare("DCARD.UMS")));
    EXPECT_EQ(e.result, 1u);
    return e.handle;
  }
  // Steps every pair once a frame until none is fetching.
  void FetchAll(std::vector<GAME_CProfilePair*> pairs) {
    ASSERT_TRUE(WaitUntil([&] {
      host::online::RunCallbacks();
      bool pending = false;
      // The |= does not short-circuit, so each pair is stepped on every pass even when an earlier
      // one is still pending. -100 is the code for a fetch in progress.
      for (GAME_CProfilePair* p : pairs) pending |= GAME_StepProfileFetch(p, 2000) == -100;
      return !pending;
    }));
  }

  hub::Hub hub_;
  Client bram_;
};

TEST_F(ProfileFetchTest, TheOwnCardAndAMembersSharedCardAreFetchedOneReadAtATime) {
  const GAME_CPlayerProfile mine = Card(5000), theirs = Card(777);
  GAME_COnlineStorageTransfer* storage = GetOnlineStorageTransfer();
  ASSERT_EQ(storage->WriteUserFile(GAME_COnlineStorageTransfer::kFileCard, mine.bytes, 1024), 0);
  // The write of the own card has to finish before the fetches begin, or the own fetch could meet
  // a storage that is still busy. -100 again means not done yet.
  ASSERT_TRUE(WaitUntil([&] {
    host::online::RunCallbacks();
    return storage->PollUserStorage(mine.bytes) != -100;
  }));
  const uint64_t handle = BramCard(theirs.bytes, 1024);

  GAME_CProfilePair own, member;
  // The own card is asked for with the flag true and handle 0, while the member's card is found by
  // its shared handle. Both starts report pending, though the reads themselves take turns.
  EXPECT_EQ(GAME_StartProfileFetch(&own, Key(host::online::GetUserId(), "alba"), true, 0, 0), -100);
  EXPECT_EQ(GAME_StartProfileFetch(&member, Key(bram_.Id(), "bram"), false, handle, 0), -100);
  EXPECT_EQ(GAME_GetProfileTransferState(own), -100);
  FetchAll({&own, &member});
  EXPECT_EQ(own.transfer.state, GAME_CProfileTransfer::kValid);
  EXPECT_EQ(member.transfer.state, GAME_CProfileTransfer::kValid);
  EXPECT_EQ(std::memcmp(own.block.bytes, mine.bytes, 1024), 0);
  EXPECT_EQ(std::memcmp(member.block.bytes, theirs.bytes, 1024), 0);
  EXPECT_EQ(GAME_GetProfileTransferState(member), 0);
  // The same player again is already there; another one is fetched anew.
  EXPECT_EQ(GAME_StartProfileFetch(&member, Key(bram_.Id(), "bram"), false, handle, 0), 0);
  // Only the player id differs here; name and handle are unchanged, so the id alone is enough to
  // make the pair fetch again.
  EXPECT_EQ(GAME_StartProfileFetch(&member, Key(bram_.Id() + 1, "bram"), false, handle, 0), -100);
}

TEST_F(ProfileFetchTest, ACardThatCannotBeUsedIsReplacedByAFreshBlock) {
  GAME_CPlayerProfile flagged = Card(10);
  flagged.UpdateChecksum();
  // Verification must reject the set byte itself, so the sums are made to match the changed
  // content; otherwise a wrong checksum would hide what is tested.
  flagged.bytes[39] = 1;  // both sums taken again by hand: only the zero byte is wrong
  uint32_t byteSum = 0, wordSum = 0;
  // Both sums run over bytes 4 to 1023, leaving out the header that holds them. The second one
  // takes little-endian pairs: bytes 0x34, 0x12 add 0x46 to byteSum and 0x1234 to wordSum. Only
  // the low 8 bits of the first and the low 16 bits of the second are stored.
  for (int i = 4; i < 1024; ++i) byteSum += flagged.bytes[i];
  for (int i = 4; i < 1024; i += 2) wordSum += flagged.bytes[i] | flagged.bytes[i + 1] << 8;
  flagged.bytes[1] = uint8_t(byteSum), flagged.bytes[2] = uint8_t(wordSum), flagged.bytes[3] = uint8_t(wordSum >> 8);
  GAME_CPlayerProfile otherFormat = Card(10);
  // The byte is changed before stamping, so the checksum is right and the format alone is the
  // reason for refusal.
  otherFormat.bytes[4] = 1;
  otherFormat.UpdateChecksum();
  const std::vector<uint8_t> shortCard(Card(10).bytes, Card(10).bytes + 1000);
  struct Case {
    const char* what;
    const uint8_t* data;
    uint32_t size;
    bool allOnes;
  };
  const Case cases[] = {
      {"byte 39 set", flagged.bytes, 1024, false},
      {"another format", otherFormat.bytes, 1024, false},
      {"short", shortCard.data(), 1000, false},
      {"all-ones handle", flagged.bytes, 1024, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The all-ones handle names no shared file, so nothing is uploaded for that case and its data
    // goes unused.
    const uint64_t handle = c.allOnes ? ~0ull : BramCard(c.data, c.size);
    GAME_CProfilePair pair;
    GAME_StartProfileFetch(&pair, Key(bram_.Id(), "bram"), false, handle, 0);
    FetchAll({&pair});
    // A refused card ends as kFailed, reported as 100, yet the pair still holds a usable block: it
    // verifies, has 0 points instead of the 10 sent, and carries the character rating of a fresh
    // card.
    EXPECT_EQ(pair.transfer.state, GAME_CProfileTransfer::kFailed);
    EXPECT_EQ(GAME_GetProfileTransferState(pair), 100);
    EXPECT_TRUE(pair.block.Verify());
    EXPECT_EQ(pair.block.GetPoints(), 0u);
    EXPECT_EQ(pair.block.GetCharacterPSR(0), Card(0).GetCharacterPSR(0));
  }
}

}  // namespace

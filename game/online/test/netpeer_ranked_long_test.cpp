// Ranked matchmaking between netpeer processes over a hub on 127.0.0.1, the ways it ends:
// a quick search cancelled while its own room is created; the ranked room list opening the
// own room after 300 frames, which a challenger's quick search then enters, and a third
// player's challenge of it once full or once its challenger has vanished; and the waiting
// battle, ended by a match, restarted by the player, or paused so that a challenger who
// arrives is given up. Every player here rates 500, so each window holds the other.
#include "game/online/test/netpeer_fixture.h"

namespace {

using namespace netpeertest;

class NetpeerRankedEnds : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(hub.Start(hubtest::TestHubOptions("hub"), &error)) << error;
    ClearSignals();
  }
  bool Start(Netpeer& peer, const std::string& user, const std::string& script) {
    return peer.Start(user, WriteScript(user, "sign-in 10\n" + script), hub.Port());
  }
  // A challenger that waits for `signal` (the other's room stands) and then searches.
  bool StartChallenger(Netpeer& peer, const std::string& signal) {
    return Start(peer, "chal", "search-times 20 40 1 2\nwait-signal " + signal + "\nrank-quick 500 3\nsettle 120\n");
  }

  host::online::hub::Hub hub;
};

TEST_F(NetpeerRankedEnds, ACancelWhileTheOwnRoomIsCreatedWaitsForTheRoomAndClosesIt) {
  Netpeer peer;
  ASSERT_TRUE(Start(peer, "cira", "search-times 2000 2000 10 10\nrank-cancel 500 3\n"));
  EXPECT_EQ(peer.Wait(), 0);
  const std::vector<std::string> lines = peer.Transcript();
  // Created (2), cancelled, the creation ends (3), the room is closed (6) and gone (0).
  EXPECT_TRUE(InOrder(lines, {"own room 2", "cancel", "own room 3", "own room 6", "own room 0", "step 9 in room 0",
                              "rank-cancel done"}))
      << Tail(lines, 30);
}

TEST_F(NetpeerRankedEnds, TheRoomListOpensTheOwnRoomAfter300FramesAndAChallengerEntersIt) {
  Netpeer select, challenger;
  ASSERT_TRUE(Start(select, "sela", "rank-select 500 sela-room\nsettle 120\n"));
  ASSERT_TRUE(StartChallenger(challenger, "sela-room"));
  EXPECT_EQ(select.Wait(), 0);
  EXPECT_EQ(challenger.Wait(), 0);
  const std::vector<std::string> sela = select.Transcript(), chal = challenger.Transcript();
  EXPECT_TRUE(InOrder(sela, {"list shown", "own room on frame 300 of the list", "own room stands", "opponent chal",
                             "rank-select done"}))
      << Tail(sela, 30);
  EXPECT_TRUE(Finished(chal, "rank-quick")) << Tail(chal, 30);
  EXPECT_TRUE(Has(chal, "opponent sela")) << Tail(chal, 30);
}

// A third player challenges from the list a room that has filled since. The lobby holds
// as many as the room, so the platform refuses the entry before the host sees a request:
// no refusal reason comes back, the voice chat the request started is off again, and the
// list shows the connection error and starts over.
TEST_F(NetpeerRankedEnds, ChallengingARoomThatFilledShowsTheConnectionError) {
  Netpeer select, challenger, late;
  ASSERT_TRUE(Start(select, "sela", "rank-select 500 sela-room\nsignal sela-full\nwait-signal thea-done\n"));
  ASSERT_TRUE(StartChallenger(challenger, "thea-listed"));
  ASSERT_TRUE(Start(late, "thea", "wait-signal sela-room\nrank-challenge 500 thea-listed sela-full\nsignal thea-done\n"));
  EXPECT_EQ(late.Wait(), 0);
  EXPECT_EQ(select.Wait(), 0);
  const std::vector<std::string> thea = late.Transcript();
  EXPECT_TRUE(InOrder(thea, {"list shown", "challenge", "reason 0 error 8 shown NTER_RankMatch_ConnectError voice 0",
                             "rank-challenge done"}))
      << Tail(thea, 30);
}

// The room's challenger vanishes (its process dies, so the hub frees its lobby place at
// once) while the host still holds its record until the challenger has been silent for
// 300 frames. A third player entering the lobby meanwhile asks the host for the player
// seat the record still takes: refused for want of a player seat, the list shows the room
// as full. The host and the third player run 60 frames a second, so the record stays
// five seconds and the list opens its own room only after five.
TEST_F(NetpeerRankedEnds, ChallengingARoomWhoseChallengerVanishedShowsTheRoomIsFull) {
  Netpeer select, challenger, late;
  select.rate = late.rate = 60;
  ASSERT_TRUE(Start(select, "sela", "rank-select 500 sela-room\nwait-signal thea-done\n"));
  ASSERT_TRUE(Start(challenger, "chal",
                    "search-times 20 40 1 2\nwait-signal thea-listed\nrank-quick 500 3\n"
                    "signal chal-in\nsettle 4800\n"));
  ASSERT_TRUE(Start(late, "thea",
                    "wait-signal sela-room\nrank-challenge 500 thea-listed chal-gone\nsignal thea-done\n"));
  ASSERT_TRUE(WaitForSignal("chal-in"));
  challenger.Kill();
  std::ofstream("signals/chal-gone").close();
  EXPECT_EQ(late.Wait(), 0);
  EXPECT_EQ(select.Wait(), 0);
  const std::vector<std::string> thea = late.Transcript();
  EXPECT_TRUE(InOrder(thea, {"list shown", "challenge", "reason 3 error 10 shown NTER_RankMatch_MemberFull voice 0",
                             "rank-challenge done"}))
      << Tail(thea, 30);
}

TEST_F(NetpeerRankedEnds, AMatchEndsTheWaitingBattleForTheRankedRoom) {
  Netpeer waiting, challenger;
  ASSERT_TRUE(Start(waiting, "wara", "search-times 2000 2000 10 10\nrank-wait 500 match wara-room\nsettle 120\n"));
  ASSERT_TRUE(StartChallenger(challenger, "wara-room"));
  EXPECT_EQ(waiting.Wait(), 0);
  EXPECT_EQ(challenger.Wait(), 0);
  const std::vector<std::string> wara = waiting.Transcript(), chal = challenger.Transcript();
  // The first search starts at once; the battle breaks off and the step goes on to the
  // ranked room (netpeer runs no scene for the step to wait for), still in the room.
  EXPECT_TRUE(InOrder(wara, {"waiting battle 1 in room 0 delay 0", "own room stands", "waiting battle breaks off",
                             "step 7 ", "rank-wait done"}))
      << Tail(wara, 30);
  EXPECT_TRUE(Has(chal, "opponent wara")) << Tail(chal, 30);
}

TEST_F(NetpeerRankedEnds, QuittingForANewBattleClosesTheOwnRoomAndStartsAnother) {
  Netpeer peer;
  ASSERT_TRUE(Start(peer, "waag", "search-times 2000 2000 10 10\nrank-wait 500 again waag-room\n"));
  EXPECT_EQ(peer.Wait(), 0);
  const std::vector<std::string> lines = peer.Transcript();
  EXPECT_TRUE(InOrder(lines, {"waiting battle 1 in room 0", "own room stands", "quit for a new battle", "own room 6",
                              "own room 0", "waiting battle 2 in room 0", "quit waiting", "step 4 exit request 1 in room 0",
                              "rank-wait done"}))
      << Tail(lines, 30);
}

TEST_F(NetpeerRankedEnds, AChallengerArrivingWhileTheWaitingBattleIsPausedIsGivenUp) {
  Netpeer waiting, challenger;
  ASSERT_TRUE(Start(waiting, "wapa", "search-times 2000 2000 10 10\nrank-wait 500 pause wapa-room\n"));
  ASSERT_TRUE(StartChallenger(challenger, "wapa-room"));
  EXPECT_EQ(waiting.Wait(), 0);
  const std::vector<std::string> wapa = waiting.Transcript();
  // The room is closed to be opened afresh later (5), the battle never breaks off.
  EXPECT_TRUE(InOrder(wapa, {"own room stands", "waiting battle paused", "own room 5", "own room 0",
                             "match given up, in room 0", "quit waiting", "step 4 exit request 1 in room 0",
                             "rank-wait done"}))
      << Tail(wapa, 30);
  EXPECT_FALSE(Has(wapa, "waiting battle breaks off"));
  challenger.Kill();
}

}  // namespace

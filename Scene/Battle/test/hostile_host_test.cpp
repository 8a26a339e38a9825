// A hostile host: a netpeer whose room answers each character and stage choice twice, the
// second time with fighter 200 and stage and music word 0xFCFF. The guest, this process's
// copy of the game's online layer, refuses the hostile copies whole, counts them and logs
// the first, and goes on to the battle wait on the true answers: the fighters, stage and
// music the battle takes lie in their tables. The sanitizer tree runs this test too.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/online_copies_fixture.h"
#include "engine/core/refusal_log.h"
#include "game/framework/music_table.h"
#include "game/online/net_sequence.h"
#include "game/online/test/netpeer_fixture.h"
#include "game/online/test/room_copies_fixture.h"

namespace {

constexpr const char* kHostileHost =
    "sign-in 5000\n"
    "create Hostile 2 0 0 1\n"
    "hostile-answers\n"
    "wait-members 2\n"
    "ready\n"
    "wait-locked\n"
    "enter 2\n"
    "choose 0 0 0\n"
    "enter 3\n"
    "enter 9\n"
    "settle 240\n";

TEST(HostileHost, ChoiceAndStageAnswersOutsideTheTablesAreRefusedAndTheGuestGoesOn) {
  hubtest::hub::Hub hub;
  std::string error;
  ASSERT_TRUE(hub.Start(hubtest::TestHubOptions("hub"), &error)) << error;
  netpeertest::ClearSignals();
  netpeertest::Netpeer host;
  ASSERT_TRUE(host.Start("alba", netpeertest::WriteScript("alba", kHostileHost), hub.Port()));
  roomcopies::Copy copy;
  ASSERT_TRUE(copy.Start(hub.Port(), "bram", "xdg-bram"));
  ASSERT_TRUE(copy.SignIn(777));
  VX_ForgetRefusals();
  ASSERT_EQ(roomcopies::FindAndJoin(copy), 0);
  ASSERT_EQ(onlinecopies::ToTheBattleWait(copy, 1), 0);
  for (int n = 0; n < 120; ++n) copy.Frame();

  const GAME_CNetSequence* net = GAME_GetNetSequence();
  // A hostile copy follows every repeat of a request as well.
  EXPECT_GE(net->refusedMessages, 2u) << "the hostile choice answer and the hostile stage answer";
  EXPECT_EQ(VX_RefusalCount("peer messages"), net->refusedMessages);
  std::ifstream log("assert.txt");
  int lines = 0;
  for (std::string line; std::getline(log, line);) lines += line.rfind("peer messages: a fighter not in the roster", 0) == 0;
  EXPECT_EQ(lines, 1) << "logged once, by the first refusal's reason";
  // The true answers stand: the guest's own pick (the sample fighter of slot 1) and stage 0.
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  EXPECT_EQ(session->ChoiceCharacter(0), 0);
  EXPECT_EQ(session->ChoiceCharacter(1), 1);
  for (int side = 0; side < 2; ++side) EXPECT_LT(session->ChoiceCharacter(side), battle_content::kFighterCount);
  EXPECT_LT(session->StageWord1() & 0xFCFF, battle_content::kStageCount);
  EXPECT_LT(session->StageWord2() & 0xFCFF, kMusicTrackCount);
  EXPECT_EQ(session->Self()->st.state, kMemberBattleWait);
  EXPECT_EQ(host.Wait(), 0) << netpeertest::Tail(host.Transcript(), 12);
  copy.Stop();
}

}  // namespace

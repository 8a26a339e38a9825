// A ranked match between two copies of the real program (network_room_fixture.h): both
// choose Network from the main menu, answer the new card's question and take Ranked
// Match, keep the quick fighter choice and start the quick search. Their fresh cards rate
// alike, so each finds the other within the first window: one joins the room the other
// hosts and both meet in the pre-battle window, where both get ready. They choose their
// fighters and fight the match (one attacks, the other stands and presses cancel, which
// also declines the result's offer to keep the replay); after the result both are back at
// the ranked top. Pictures are drawn on the offscreen renderer; the last ends each run.

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "game/framework/save_block.h"
#include "program/test/long/network_room_fixture.h"
#include "tools/kit/save_files.h"

namespace {

using namespace netpeertest;

class NetworkRankedMatch : public NetworkRoomMatch {
 protected:
  // Ranked Match, the quick fighter choice kept (its input waits 50 frames after it opens)
  // and Quick Match; once the pre-battle window is up, ready; then the fighter select.
  static std::string ToRankedBattle() {
    return ToNetworkTop() + Press(460, "a") + Press(620, "a") + Press(760, "a") + "sync room\n" + Press(60, "a") +
           "sync select\n" + PressesEvery40(100, 4000) + "sync\n";
  }

  // Walks right with an attack every 40 frames until the ranked top is back (the cancels
  // among the attacks see the result through). The fighter walks in between the attacks:
  // attacking more often keeps it where it stands, nothing lands and every round goes to time.
  static std::string AttackerScript() {
    std::string script = ToRankedBattle();
    const char* buttons = "yxb";
    for (uint32_t frame = 20, n = 0; frame < 20000; frame += 40, ++n)
      script += std::to_string(frame) + " right+" + buttons[n % 3] + "\n" + std::to_string(frame + 3) + " right\n";
    return script + "sync menu\n";
  }

  // Stands, cancelling every 40 frames until the ranked top is back.
  static std::string StanderScript() {
    std::string script = ToRankedBattle();
    for (uint32_t frame = 20; frame < 20000; frame += 40) script += Press(frame, "b");
    return script + "sync menu\n";
  }
};

TEST_F(NetworkRankedMatch, TwoCopiesMeetInThePreBattleWindowFightAndComeBackToTheRankedTop) {
  UsePictureWindows();
  // The attacker walks right: its save asks for side 0 (the option's value 1), the
  // stander's for side 1, whichever of them hosts the room.
  ASSERT_TRUE(kit::WriteFile(PathOf("alba/Save/kssave.dat"), kit::WriteDefaultSave(0, 1, {{kSaveNetworkOption0, 1}})));
  ASSERT_TRUE(kit::WriteFile(PathOf("bram/Save/kssave.dat"), kit::WriteDefaultSave(0, 1, {{kSaveNetworkOption0, 2}})));
  std::ofstream(PathOf("alba/pad.txt")) << AttackerScript();
  std::ofstream(PathOf("bram/pad.txt")) << StanderScript();
  // The pre-battle window once both cards have slid in; the network scene's second showing
  // (the first is online play's, up to the match) back at the ranked top.
  const std::string drawn =
      "KS_DRAW=pictures KS_SCREEN_SHOTS=RankedMatchPreBattleWindow:40:prebattle.png,NetworkUI:100:first.png,"
      "NetworkUI:100:back.png";
  std::future<int> alba = std::async(std::launch::async, [&] { return RunCopy("alba", drawn, 600); });
  std::future<int> bram = std::async(std::launch::async, [&] { return RunCopy("bram", drawn, 600); });
  EXPECT_EQ(alba.get(), 0) << "the picture back at the ranked top ends the run";
  EXPECT_EQ(bram.get(), 0) << "the picture back at the ranked top ends the run";
  EXPECT_EQ(Read("alba/assert.txt"), "");
  EXPECT_EQ(Read("bram/assert.txt"), "");
  for (const char* user : {"alba", "bram"}) {
    const std::string folder(user);
    EXPECT_FALSE(Picture(folder + "/prebattle.png").argb.empty()) << user << " never met the other";
    EXPECT_FALSE(Picture(folder + "/back.png").argb.empty()) << user << " is not back at the ranked top";
  }
  // The match was fought to its end, alike on both copies.
  const std::vector<std::string> host = Lines("alba/hashes.txt"), guest = Lines("bram/hashes.txt");
  EXPECT_GT(host.size(), kRoundFrames);
  EXPECT_EQ(host.size(), guest.size());
  EXPECT_EQ(FirstDifferingFrame(host, guest, std::min(host.size(), guest.size())), -1);
}

}  // namespace

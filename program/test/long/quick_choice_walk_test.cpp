// The quick fighter choice reached as a person reaches it, through the real program
// (headless, paced: online play counts its waits in frames) over a hub on 127.0.0.1:
// Network from the main menu, the new card's question answered yes, Ranked Match on online
// play's top menu, the choice kept; the ranked top menu follows and the walk ends there by
// itself. The script waits on the question and on the top menu ("sync ask", "sync network")
// rather than counting frames through the sign-in.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "program/test/long/hub_program_fixture.h"

namespace {

class QuickChoiceWalk : public HubProgramRunTest {};

TEST_F(QuickChoiceWalk, NetworkRankedMatchOpensTheQuickChoiceAndKeepingItLeadsToTheRankedTop) {
  // Eleven entries down from Tutorial to Network; yes is up from the question's cursor; on the
  // top menu its first entry, Ranked Match, then decide every 40 frames: the choice's input
  // waits 50 frames after it opens, and the ranked top taking over ends the presses.
  std::ofstream(PathOf("pad.txt")) << ToTheMainMenu(4000) << ChooseMainMenuEntry(11, 120, kPadMenuKeys, 61)
                                   << "sync ask\n10 up\n12 -\n30 a\n32 -\n"
                                   << "sync network\n"
                                   << PressesEvery40(60, 4000) << "sync menu\nend\n";
  const std::string online = "KS_RENDERER=null KS_PAD_SCRIPT=pad.txt KS_TRACE=trace.txt KS_ONLINE=lan "
                             "KS_ONLINE_USER=alba KS_HUB=127.0.0.1:" +
                             std::to_string(hub_.Port()) + " XDG_DATA_HOME='" + PathOf("data-alba") + "'";
  ASSERT_EQ(Run(online, kFrameLimit), 0) << Log();
  EXPECT_EQ(Log(), "");
  const std::vector<std::string> trace = Lines("trace.txt");
  const std::vector<std::string> steps = {"ask NTTSK_UpdateDCodeAskCreate", "answer 1",
                                          "focus Network Top Menu",         "focus QuickCharSelect",
                                          "focus Ranked Match Top Menu"};
  size_t met = 0;
  for (const std::string& line : trace)
    if (met < steps.size() && line == steps[met]) ++met;
  std::string all;
  for (const std::string& line : trace) all += line + "\n";
  EXPECT_EQ(met, steps.size()) << "missing from the trace: " << (met < steps.size() ? steps[met] : "") << "\n" << all;
}

}  // namespace

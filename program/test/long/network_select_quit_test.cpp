// Two copies of the game in one room over the LAN variant and a hub on 127.0.0.1: the real
// program (headless, paced at 60 frames a second) hosts a room through its menus, a netpeer
// at the same rate joins it, both get ready, and the netpeer quits while the program's
// network character select waits for its choice. The program shows the error, goes back
// to its room and holds it: a third copy joins afterwards and finds every member idle.
// Every process ends by itself.

#include <string>

#include "program/test/long/hub_program_fixture.h"
#include "program/test/sample_catalogue.h"

namespace {

using namespace netpeertest;

const char* const kQuitter = R"(sign-in 777
join player 2
ready
enter 2
settle 120
signal bram-left
)";

// Joins once the host has had time to show the error, have it closed and stand in its
// room again.
const char* const kLateJoiner = R"(sign-in 300
wait-signal bram-left
settle 600
join any 0
wait-idle
settle 120
wait-idle
snapshot
)";

class NetworkSelectQuit : public HubProgramRunTest {
 protected:

  // The title's presses until the main menu takes keys; eleven steps down to Network; the
  // new profile's question answered yes (up, then decide); down to Player Match, up
  // (wrapping) to Create Room, its Start, and ready in the room. Once the character select
  // takes keys: nothing chosen for 6 s, then decide every 40 frames to close the error the
  // peer's leaving brings (back in the room it toggles ready, which changes no state).
  static std::string HostScript() {
    std::string script = ToTheMainMenu(4000) + ChooseMainMenuEntry(11, 120, kPadMenuKeys, 61);
    script += "260 up\n262 -\n290 a\n292 -\n460 down\n462 -\n500 a\n502 -\n620 up\n622 -\n660 a\n662 -\n";
    script += "800 a\n802 -\n1000 a\n1002 -\n";
    script += "sync select\n" + PressesEvery40(360, 1500) + "1500 -\n";
    return script;
  }
};

TEST_F(NetworkSelectQuit, APeerQuittingMidChoiceLeavesTheHostBackInItsRoom) {
  Netpeer quitter, lateJoiner;
  for (Netpeer* peer : {&quitter, &lateJoiner}) {
    peer->rate = 60;
    peer->seconds = 90;
    peer->catalog = SampleCatalogue();
  }
  ASSERT_TRUE(quitter.Start("bram", WriteScript("bram", kQuitter), hub_.Port()));
  ASSERT_TRUE(lateJoiner.Start("cato", WriteScript("cato", kLateJoiner), hub_.Port()));
  std::ofstream(PathOf("host.txt")) << HostScript();
  const std::string online = "KS_RENDERER=null KS_PAD_SCRIPT=host.txt KS_ONLINE=lan KS_ONLINE_USER=alba KS_HUB=127.0.0.1:" +
                             std::to_string(hub_.Port()) + " XDG_DATA_HOME='" + PathOf("data-alba") + "'";
  EXPECT_EQ(Run(online, 3000), 0) << "the program ends by itself";
  EXPECT_EQ(Log(), "");
  const int quit = quitter.Wait(), late = lateJoiner.Wait();
  const std::vector<std::string> bram = quitter.Transcript(), cato = lateJoiner.Transcript();
  EXPECT_EQ(quit, 0) << Tail(bram, 12);
  EXPECT_TRUE(Finished(bram, "enter")) << "the quitter was in the character select";
  EXPECT_EQ(late, 0) << Tail(cato, 12);
  EXPECT_TRUE(Finished(cato, "wait-idle")) << "the host is back in its room, idle";
}

}  // namespace

// A player match between two copies of the real program (network_room_fixture.h): both
// choose Network from the main menu and answer the new card's question; the host creates a
// room of four (two watchers' seats, one round of 30 seconds), the other finds it by the
// quick search and joins, a netpeer takes a watcher's seat, and both players get ready,
// choose their fighters and fight, while a second netpeer joins as a watcher once the match
// is locked. The hub goes away mid-battle: each copy ends its battle, says it is no longer
// signed in, is back at the main menu and leaves through the title's quit question (a copy
// stuck anywhere meets the time limit).

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "program/test/long/network_room_fixture.h"

namespace {

using namespace netpeertest;

// In a watcher's seat from the start: tells the other netpeer once both players are ready,
// goes with the match into the battle and tells the test once the battle has run 480 frames.
const char* const kSeatedWatcher = R"(sign-in 42
join spectator 0
wait-locked
signal locked
enter 2
enter 3
enter 9
battle
signal fighting
settle 3600
)";

// Joins once the match is locked (the players choose their fighters), so it watches.
const char* const kLateWatcher = R"(sign-in 43
wait-signal locked
join spectator 0
battle
settle 3600
)";

TEST_F(NetworkRoomMatch, TwoCopiesMeetInARoomAndASignOffEndsTheirBattle) {
  Netpeer seated, late;
  for (Netpeer* peer : {&seated, &late}) {
    peer->rate = 60;
    peer->seconds = 150;
    peer->catalog = SampleCatalogue();
  }
  ASSERT_TRUE(seated.Start("dana", WriteScript("dana", kSeatedWatcher), hub_.Port()));
  ASSERT_TRUE(late.Start("eve", WriteScript("eve", kLateWatcher), hub_.Port()));
  std::ofstream(PathOf("alba/pad.txt")) << HostScript();
  std::ofstream(PathOf("bram/pad.txt")) << GuestScript();
  std::future<int> alba = std::async(std::launch::async, [&] { return RunCopy("alba"); });
  std::future<int> bram = std::async(std::launch::async, [&] { return RunCopy("bram"); });

  // The sign-off: the hub goes while the battle runs.
  const bool fighting = hubtest::WaitUntil([] { return std::filesystem::exists("signals/fighting"); }, 240000);
  hub_.Stop();
  EXPECT_TRUE(fighting) << Tail(seated.Transcript(), 16);
  EXPECT_EQ(alba.get(), 0) << "the host reaches the title's quit";
  EXPECT_EQ(bram.get(), 0) << "the guest reaches the title's quit";
  seated.Kill();
  late.Kill();
  EXPECT_EQ(Read("alba/assert.txt"), "");
  EXPECT_EQ(Read("bram/assert.txt"), "");
  const std::vector<std::string> dana = seated.Transcript(), eve = late.Transcript();
  EXPECT_TRUE(InOrder(dana, {"join done", "wait-locked done", "enter done", "battle done"})) << Tail(dana, 16);
  EXPECT_TRUE(InOrder(eve, {"wait-signal done", "join done"})) << Tail(eve, 16);

  // Both copies were in the battle, which the sign-off ended before its round's time ran
  // out; they fought it alike up to the frame the first of them stopped at.
  const std::vector<std::string> host = Lines("alba/hashes.txt"), guest = Lines("bram/hashes.txt");
  for (const std::vector<std::string>* hashes : {&host, &guest}) {
    EXPECT_GT(hashes->size(), 60u);
    EXPECT_LT(hashes->size(), kRoundFrames);
  }
  EXPECT_EQ(FirstDifferingFrame(host, guest, std::min(host.size(), guest.size())), -1);
}

}  // namespace

// A player match between two copies of the real program over the LAN variant and a hub on
// 127.0.0.1, each headless, paced at 60 frames a second, in a folder of its own and walked
// by its scripted pad: both choose Network from the main menu and answer the new card's
// question; the host creates a room of four (two watchers' seats, one round of 30 seconds),
// the other finds it by the quick search and joins, a netpeer takes a watcher's seat, and
// both players get ready, choose their fighters and fight. The hub goes away mid-battle:
// each copy ends its battle, says it is no longer signed in, is back at the main menu and
// leaves through the title's quit question (a copy stuck anywhere meets the time limit).

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "game/framework/game_env.h"
#include "program/test/long/hub_program_fixture.h"
#include "tools/kit/env_catalogue.h"

namespace {

using namespace netpeertest;

// The frame limit only stops a copy that never reaches the title's quit.
constexpr uint32_t kRoomMatchFrameLimit = 30000;
// One round of 30 seconds: a fought battle has at least this many frames.
constexpr size_t kRoundFrames = 1800;

// In a watcher's seat from the start: goes with the match into the battle and tells the
// test once the battle has run 480 frames.
const char* const kSeatedWatcher = R"(sign-in 42
join spectator 0
wait-locked
enter 2
enter 3
enter 9
battle
signal fighting
settle 3600
)";

int NewestSampleCatalogue() {
  const std::string text = kit::SampleCatalogueText();
  GAME_CGameEnv env;
  env.ParseCatalogueText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return env.GetDefaultIndex();
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class NetworkRoomMatch : public HubProgramRunTest {
 protected:
  void SetUp() override {
    HubProgramRunTest::SetUp();
    if (HasFatalFailure()) return;
    // Each copy in a folder of its own, with its own save.
    for (const char* user : {"alba", "bram"}) ASSERT_TRUE(PutSampleData(PathOf(user)));
  }

  // One copy in its folder, signed in as the user, with its pad script and hash log there.
  int RunCopy(const std::string& user) const {
    const std::string folder = PathOf(user);
    std::ostringstream command;
    command << "cd '" << folder << "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KS_FRAMES="
            << kRoomMatchFrameLimit << " XDG_DOCUMENTS_DIR='" << folder << "/documents' XDG_DATA_HOME='" << folder
            << "/xdg' KS_RENDERER=null KS_PAD_SCRIPT=pad.txt KS_HASH_LOG=hashes.txt KS_ONLINE=lan KS_ONLINE_USER="
            << user << " KS_HUB=127.0.0.1:" << hub_.Port() << " timeout 300 '" << KS_PROGRAM << "' > /dev/null 2>&1";
    return std::system(command.str().c_str());
  }

  static std::string Press(uint32_t frame, const char* button) {
    return std::to_string(frame) + ' ' + button + '\n' + std::to_string(frame + 2) + " -\n";
  }

  // The title's presses until the main menu takes keys; eleven steps down to Network; the
  // new card's question answered yes (up, then decide); down to Player Match.
  static std::string ToPlayerMatch() {
    return PressesEvery40(40, 4000) + "sync menu\n" + Taps("down", 11, 61) + Press(120, "a") + Press(260, "up") +
           Press(290, "a") + Press(460, "down") + Press(500, "a");
  }

  // From the character select on: decide every 40 frames (fighter, colour, stage); in the
  // battle the host walks right and attacks until the sign-off; decides close its message,
  // and once the main menu is back, cancel leads to the title, whose quit is answered yes.
  static std::string Match(bool attacks) {
    std::string script = "sync select\n" + PressesEvery40(100, 4000) + "sync\n";
    if (attacks) {
      const char* buttons = "xya";
      for (uint32_t frame = 20, n = 0; frame < 400; frame += 12, ++n)
        script += std::to_string(frame) + " right+" + buttons[n % 3] + "\n" + std::to_string(frame + 3) + " right\n";
      script += "420 -\n";
    }
    return script + PressesEvery40(600, 12000) + "sync menu\n" + Press(60, "b") + Press(600, "back") +
           Press(660, "up") + Press(700, "a");
  }

  // The host: up (wrapping) to Create Room; in its menu four members, two watchers' seats,
  // one round, 30 seconds; start. Ready once the other player is in (alone, the host would be
  // asked about the training room).
  static std::string HostScript() {
    std::string script = ToPlayerMatch() + Press(620, "up") + Press(660, "a");
    // A direction key shuts the other axis out for 8 frames: the presses are 16 apart.
    const char* const edits[] = {"down", "down", "right", "right", "down", "right", "right", "down", "down", "down",
                                 "left", "down", "left", "left", "left", "left"};
    uint32_t frame = 800;
    for (const char* key : edits) script += Press(frame, key), frame += 16;
    script += Press(frame + 20, "start");
    return script + Press(2900, "a") + Match(true);
  }

  // The guest: Quick Match once the room stands and, should the host be late, the search
  // again (start); the listed room joined, then ready.
  static std::string GuestScript() {
    return ToPlayerMatch() + Press(1300, "a") + Press(1900, "start") + Press(2300, "a") + Press(2700, "a") + Match(false);
  }

};

TEST_F(NetworkRoomMatch, TwoCopiesMeetInARoomAndASignOffEndsTheirBattle) {
  Netpeer watcher;
  watcher.rate = 60;
  watcher.seconds = 150;
  watcher.catalog = NewestSampleCatalogue();
  ASSERT_TRUE(watcher.Start("dana", WriteScript("dana", kSeatedWatcher), hub_.Port()));
  std::ofstream(PathOf("alba/pad.txt")) << HostScript();
  std::ofstream(PathOf("bram/pad.txt")) << GuestScript();
  std::future<int> alba = std::async(std::launch::async, [&] { return RunCopy("alba"); });
  std::future<int> bram = std::async(std::launch::async, [&] { return RunCopy("bram"); });

  // The sign-off: the hub goes while the battle runs.
  const bool fighting = hubtest::WaitUntil([] { return std::filesystem::exists("signals/fighting"); }, 240000);
  hub_.Stop();
  EXPECT_TRUE(fighting) << Tail(watcher.Transcript(), 16);
  EXPECT_EQ(alba.get(), 0) << "the host reaches the title's quit";
  EXPECT_EQ(bram.get(), 0) << "the guest reaches the title's quit";
  watcher.Kill();
  EXPECT_EQ(Read("alba/assert.txt"), "");
  EXPECT_EQ(Read("bram/assert.txt"), "");
  const std::vector<std::string> dana = watcher.Transcript();
  EXPECT_TRUE(InOrder(dana, {"join done", "wait-locked done", "enter done", "battle done"})) << Tail(dana, 16);

  // Both copies were in the battle, which the sign-off ended before its round's time ran out.
  for (const char* user : {"alba", "bram"}) {
    const std::vector<std::string> hashes = Lines(PathOf(std::string(user) + "/hashes.txt"));
    EXPECT_GT(hashes.size(), 60u) << user;
    EXPECT_LT(hashes.size(), kRoundFrames) << user;
  }
}

}  // namespace

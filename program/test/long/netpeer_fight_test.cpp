// Two netpeers fight one network battle over a hub on 127.0.0.1, each a process of its own
// on the sample data: their scripts form the room and bring both fighters to the battle
// wait, then the game in each process fights the match in lock-step (game mode 4, the own
// pad random from its seed), logs it (KS_HASH_LOG), and saves its finalised record. Both
// logs agree frame for frame, both records hold the same match, and the host's record
// played with `netpeer --play` gives the same hashes again. Headless, and once in two
// windows on the offscreen renderer, which show the same battle.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/online/replay_data.h"
#include "program/test/long/hub_program_fixture.h"
#include "program/test/sample_catalogue.h"
#include "tools/kit/config_files.h"

namespace {

using namespace netpeertest;

// One round to win of 30 seconds: a short match that still has a round call and an end.
const char* const kHost = R"(sign-in 5000
rules 1 30
create Fight 2 0 0 1
wait-members 2
ready
wait-locked
enter 2
choose 0 0 0
enter 3
enter 9
fight 11
)";

const char* const kGuest = R"(sign-in 777
join player 2
ready
enter 2
choose 1 1 0
enter 3
stage 0 0
enter 9
fight 12
)";

struct Display {
  const char* name;
  bool window;
};

void PrintTo(const Display& d, std::ostream* os) { *os << d.name; }

class NetpeerFight : public HubProgramRunTest, public ::testing::WithParamInterface<Display> {
 protected:

  // A peer in this folder's data, paced at 60 frames a second as the game is (the room's
  // silence limits count frames), with its own documents folder and hash log. In
  // a window both peers' windows have one shape: the battle camera follows the window's
  // shape, and its state is in the hash. Cheap pictures: 1280 x 720 without anti-aliasing
  // and light bloom.
  void Prepare(Netpeer& peer, const std::string& user) const {
    peer.seconds = 120;
    peer.catalog = SampleCatalogue();
    peer.window = GetParam().window;
    peer.environment = {{"XDG_DOCUMENTS_DIR", PathOf("documents-" + user)}, {"KS_HASH_LOG", user + ".hashes"}};
    std::filesystem::create_directories(PathOf("documents-" + user));
    kit::DisplaySettings settings;
    settings.height = 720;
    settings.window = true;
    settings.antiAliasing = settings.lightBloom = false;
    ASSERT_TRUE(kit::WriteDisplaySettings(PathOf("documents-" + user), settings));
  }


};

TEST_P(NetpeerFight, BothSeeTheSameBattleAndTheSavedReplayPlaysItBack) {
  Netpeer host, guest;
  Prepare(host, "alba");
  Prepare(guest, "bram");
  ASSERT_TRUE(host.Start("alba", WriteScript("alba", kHost), hub_.Port()));
  ASSERT_TRUE(guest.Start("bram", WriteScript("bram", kGuest), hub_.Port()));
  const int hostExit = host.Wait(), guestExit = guest.Wait();
  const std::vector<std::string> alba = host.Transcript(), bram = guest.Transcript();
  ASSERT_EQ(hostExit, 0) << Tail(alba, 12);
  ASSERT_EQ(guestExit, 0) << Tail(bram, 12);
  ASSERT_TRUE(Has(alba, "saved data-alba/replay0.dat")) << Tail(alba, 4);
  ASSERT_TRUE(Has(bram, "saved data-bram/replay0.dat")) << Tail(bram, 4);

  const std::vector<std::string> albaHashes = Lines("alba.hashes"), bramHashes = Lines("bram.hashes");
  ASSERT_GT(albaHashes.size(), 600u) << "a battle was fought";
  EXPECT_EQ(albaHashes, bramHashes) << "both fighters' battles, frame for frame";

  // The same match in both records after the header, which names its own recording side.
  const std::string albaRecord = Read("data-alba/replay0.dat"), bramRecord = Read("data-bram/replay0.dat");
  ASSERT_EQ(albaRecord.size(), ReplayData::kFileSize);
  ASSERT_EQ(bramRecord.size(), ReplayData::kFileSize);
  EXPECT_EQ(albaRecord.substr(ReplayData::kRoundsToWinOffset), bramRecord.substr(ReplayData::kRoundsToWinOffset));

  std::ostringstream play;
  play << "cd '" << root_ << "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KS_RENDERER=null KS_UNPACED=1"
       << " XDG_DOCUMENTS_DIR='" << PathOf("documents-alba") << "' KS_HASH_LOG=played.hashes timeout 900 '"
       << KS_NETPEER << "' --play data-alba/replay0.dat > /dev/null 2> play.err";
  ASSERT_EQ(std::system(play.str().c_str()), 0) << Read("play.err");
  EXPECT_EQ(Lines("played.hashes"), albaHashes) << "the replay played back, frame for frame";
}

const Display kDisplays[] = {{"Headless", false}, {"InTwoWindows", true}};

INSTANTIATE_TEST_SUITE_P(Displays, NetpeerFight, ::testing::ValuesIn(kDisplays),
                         [](const ::testing::TestParamInfo<Display>& info) { return std::string(info.param.name); });

}  // namespace

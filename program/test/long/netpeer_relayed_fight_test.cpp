// Three netpeers over a hub on 127.0.0.1, each a process of its own on the sample data: a
// host that gives its fighter seat away and two members who fight, with the datagrams
// between the two fighters dropped. Cut before they could link, the fighters' inputs go
// through the host from the first frame; cut in the battle after they linked directly, the
// held fighters give the link up and the host relays from then on. Either way the battle
// is fought to its end with the three hash logs equal frame for frame and the three
// records holding the same match.

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/online/network_session.h"
#include "game/online/replay_data.h"
#include "program/test/long/hub_program_fixture.h"
#include "program/test/sample_catalogue.h"

namespace relayedfight {

using namespace netpeertest;

// The host's room of three, one round to win of 30 seconds; it gives its seat to the
// member who joined last once the fighters' path is ready, then only watches and relays.
const char* const kHost = R"(sign-in 5000
rules 1 30
create Relay 3 0 0 1
wait-members 3
wait-signal bram-ready
wait-signal cato-ready
give-seat
signal seats-given
wait-locked
enter 2
enter 3
enter 9
fight 11
)";

// The member seated at once, on side 1, and the one who takes the host's seat, side 0.
// %CUT% and %FIGHT% are the lines on the fighters' path before the seats change and before
// the fight; %OTHER% names the other fighter.
const char* const kSide1 = R"(sign-in 777
join player 2
signal bram-in
wait-members 3
%CUT%signal bram-ready
wait-signal seats-given
wait-seat 1
%LINK%ready
enter 2
choose 1 1 0
enter 3
stage 0 0
enter 9
%FIGHT%fight 12
)";

const char* const kSide0 = R"(sign-in 600
wait-signal bram-in
join player 1
wait-members 3
%CUT%signal cato-ready
wait-signal seats-given
wait-seat 0
%LINK%ready
enter 2
choose 0 0 0
enter 3
enter 9
%FIGHT%fight 13
)";

constexpr unsigned kBothLinked = GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;

struct Cut {
  const char* name;
  const char* beforeSeats;  // on the fighters' path
  const char* linked;       // once both fight
  const char* beforeFight;
  bool linkGivenUp;         // the held fighters gave the direct link up
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.name; }

const Cut kCuts[] = {
    {"BlockedFromTheStart", "block %OTHER% 0\n", "", "", false},
    // Blocked 15 seconds after the fight action at the battle wait: the load and the versus
    // screen take a few of them, and random pads do not end a 30-second round before.
    {"BlockedAfterLinking", "", "wait-linked\n", "block %OTHER% 15000\n", true},
};

std::string Fill(std::string text, const Cut& cut, const std::string& other) {
  auto put = [&text](const std::string& key, const std::string& value) {
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  };
  put("%CUT%", cut.beforeSeats);
  put("%LINK%", cut.linked);
  put("%FIGHT%", cut.beforeFight);
  put("%OTHER%", other);
  return text;
}

class NetpeerRelayedFight : public HubProgramRunTest, public ::testing::WithParamInterface<Cut> {
 protected:
  void Prepare(Netpeer& peer, const std::string& user) const {
    peer.seconds = 120;
    peer.catalog = SampleCatalogue();
    peer.environment = {{"XDG_DOCUMENTS_DIR", PathOf("documents-" + user)}, {"KS_HASH_LOG", user + ".hashes"}};
    std::filesystem::create_directories(PathOf("documents-" + user));
  }


  // The fight's closing line: the own direct-link flag and the room's flag byte.
  static bool Closing(const std::vector<std::string>& lines, int* link, unsigned* room) {
    for (const std::string& line : lines)
      if (std::sscanf(line.c_str(), "link %d room 0x%x", link, room) == 2) return true;
    return false;
  }
};

TEST_P(NetpeerRelayedFight, TheFightersInputsGoThroughTheHostAndAllThreeSeeTheSameBattle) {
  const Cut& cut = GetParam();
  Netpeer host, side1, side0;
  Prepare(host, "alba");
  Prepare(side1, "bram");
  Prepare(side0, "cato");
  ASSERT_TRUE(host.Start("alba", WriteScript("alba", kHost), hub_.Port()));
  ASSERT_TRUE(side1.Start("bram", WriteScript("bram", Fill(kSide1, cut, "cato")), hub_.Port()));
  ASSERT_TRUE(side0.Start("cato", WriteScript("cato", Fill(kSide0, cut, "bram")), hub_.Port()));
  const int hostExit = host.Wait(), side1Exit = side1.Wait(), side0Exit = side0.Wait();
  const std::vector<std::string> alba = host.Transcript(), bram = side1.Transcript(), cato = side0.Transcript();
  ASSERT_EQ(hostExit, 0) << Tail(alba, 12);
  ASSERT_EQ(side1Exit, 0) << Tail(bram, 12);
  ASSERT_EQ(side0Exit, 0) << Tail(cato, 12);

  // The match ended relayed: the room's direct-link bits are not both set. Cut after
  // linking, the held fighters gave their direct link up.
  for (const std::vector<std::string>* fighter : {&bram, &cato}) {
    int link = -1;
    unsigned room = 0;
    ASSERT_TRUE(Closing(*fighter, &link, &room)) << Tail(*fighter, 4);
    EXPECT_NE(room & kBothLinked, kBothLinked) << "room flags " << room;
    if (cut.linkGivenUp) {
      EXPECT_EQ(link, 0) << "the held fighter gave its direct link up";
    }
  }

  const std::vector<std::string> albaHashes = Lines("alba.hashes");
  ASSERT_GT(albaHashes.size(), 600u) << "a battle was fought";
  EXPECT_EQ(Lines("bram.hashes"), albaHashes) << "side 1's battle, frame for frame";
  EXPECT_EQ(Lines("cato.hashes"), albaHashes) << "side 0's battle, frame for frame";

  const std::string albaRecord = Read("data-alba/replay0.dat");
  ASSERT_EQ(albaRecord.size(), ReplayData::kFileSize);
  for (const char* record : {"data-bram/replay0.dat", "data-cato/replay0.dat"}) {
    const std::string other = Read(record);
    ASSERT_EQ(other.size(), ReplayData::kFileSize) << record;
    EXPECT_EQ(other.substr(ReplayData::kRoundsToWinOffset), albaRecord.substr(ReplayData::kRoundsToWinOffset))
        << record << " holds the host's match";
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, NetpeerRelayedFight, ::testing::ValuesIn(kCuts),
                         [](const ::testing::TestParamInfo<Cut>& info) { return std::string(info.param.name); });

}  // namespace relayedfight

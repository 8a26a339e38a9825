// A team series between four netpeers over a hub on 127.0.0.1, each a process of its own on
// the sample data: the host makes a team room, every member chooses a team, picks its
// fighter and its order position, and the team steps run the series (character select,
// information, fight, information...). The game in each process fights or watches every
// fight in lock-step (game mode 4, the own pad random). Every fight's hash logs agree across
// its fighters and watchers frame for frame; in a winner-stays series the winner's remaining
// health is the handicap its next fight starts from, and where every pair fights once, level
// teams fight a decider.

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program/test/long/hub_program_fixture.h"
#include "program/test/long/netpeer_fights.h"
#include "program/test/sample_catalogue.h"

namespace {

using namespace netpeertest;

struct Member {
  const char* user;
  int team;      // 2 team 1, 3 team 2
  int position;  // in the team's order
  int fighter, colour;
};

const Member kMembers[] = {{"alba", 2, 1, 0, 0}, {"bram", 3, 1, 1, 0}, {"cato", 2, 2, 0, 1}, {"dana", 3, 2, 1, 1}};

// One round of 30 seconds a fight; the winner keeps exactly what it has left (room counter 2).
std::string Script(const Member& m, int mode, uint32_t seed) {
  const bool host = &m == &kMembers[0];
  std::ostringstream s;
  // The host waits for every other member's signal of this name.
  auto waitForOthers = [&](const char* name) {
    for (const Member& other : kMembers)
      if (&other != &m) s << "wait-signal " << other.user << "-" << name << "\n";
  };
  s << "sign-in " << (host ? 5000 : 700 + m.fighter) << "\n";
  if (host) {
    s << "rules 1 30\ncreate Teams 4 0 0 1\nteam-mode " << mode << " 2\nsignal room\n";
  } else {
    s << "wait-signal room\njoin any 0\n";
  }
  s << "team " << m.team << "\n";
  if (host) s << "wait-members 4\nteam-start\n";
  s << "team-select\n";
  s << (host ? "signal picking\n" : "wait-signal picking\n");
  s << "team-pick " << m.fighter << " " << m.colour << "\nenter 3\n";
  // The stage is chosen once every member is in the stage step (a member that heard the next
  // order first could not step in any more).
  if (host) {
    waitForOthers("stage");
    s << "stage 0 0\n";
  } else {
    s << "signal " << m.user << "-stage\n";
  }
  s << "enter 4\nteam-order " << m.position << "\nenter 5\nteam-fights " << seed << "\nwait-idle\n";
  // Back idle in the room: the host stays until every member saw it so, then closes it.
  if (host) {
    waitForOthers("idle");
    s << "close\n";
  } else {
    s << "signal " << m.user << "-idle\nwait-closed\n";
  }
  return s.str();
}

// The first line two hash logs differ at (17 bytes a line).
size_t FirstApart(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return at / 17;
}

class NetpeerTeamSeries : public HubProgramRunTest {
 protected:
  // A peer in this folder's data, paced at 60 frames a second as the game is, headless,
  // with its own documents folder and hash log.
  void Prepare(Netpeer& peer, const std::string& user) const {
    peer.seconds = 120;
    peer.rate = 60;
    peer.catalog = SampleCatalogue();
    peer.environment = {{"XDG_DOCUMENTS_DIR", PathOf("documents-" + user)}, {"KS_HASH_LOG", user + ".hashes"}};
    std::filesystem::create_directories(PathOf("documents-" + user));
  }

  std::string Hashes(const std::string& user, int fight) const { return Read(user + ".hashes." + std::to_string(fight)); }

  // Runs the series; the transcripts of the four members.
  std::vector<std::vector<std::string>> RunSeries(int mode) {
    Netpeer peers[4];
    for (int n = 0; n < 4; ++n) {
      Prepare(peers[n], kMembers[n].user);
      EXPECT_TRUE(peers[n].Start(kMembers[n].user, WriteScript(kMembers[n].user, Script(kMembers[n], mode, 11 + 10 * n)),
                                 hub_.Port()));
    }
    std::vector<std::vector<std::string>> transcripts;
    for (int n = 0; n < 4; ++n) {
      const int exit = peers[n].Wait();
      transcripts.push_back(peers[n].Transcript());
      EXPECT_EQ(exit, 0) << kMembers[n].user << ":\n" << Tail(transcripts.back(), 16);
    }
    return transcripts;
  }

  // Every member saw the same fights, and each fight's hash logs agree across all four.
  void ExpectSameFights(const std::vector<std::vector<std::string>>& transcripts, std::map<int, Fight>* fights) {
    *fights = Fights(transcripts[0]);
    ASSERT_GE(fights->size(), 2u) << Tail(transcripts[0], 30);
    for (int n = 1; n < 4; ++n) {
      const std::map<int, Fight> seen = Fights(transcripts[n]);
      ASSERT_EQ(seen.size(), fights->size()) << kMembers[n].user;
      for (const auto& [number, fight] : *fights) {
        EXPECT_EQ(seen.at(number).before, fight.before) << kMembers[n].user << " fight " << number;
        EXPECT_EQ(seen.at(number).after, fight.after) << kMembers[n].user << " fight " << number;
      }
    }
    for (const auto& [number, fight] : *fights) {
      const std::string alba = Hashes("alba", number);
      EXPECT_GT(alba.size(), 600u * 17) << "fight " << number << " was fought";
      for (int n = 1; n < 4; ++n) {
        const std::string other = Hashes(kMembers[n].user, number);
        EXPECT_TRUE(other == alba) << kMembers[n].user << " fight " << number << ": " << other.size() / 17
                                   << " frames against alba's " << alba.size() / 17 << ", first apart at frame "
                                   << FirstApart(alba, other);
      }
    }
  }
};

TEST_F(NetpeerTeamSeries, WinnerStaysCarriesTheWinnersHealthAndEveryoneSeesEachFightAlike) {
  std::map<int, Fight> fights;
  ExpectSameFights(RunSeries(2), &fights);
  // The first fight starts at full health; each next one at what the last fight's winner
  // kept (the loser's side comes in fresh); the pads press on, so some winner is hurt.
  ASSERT_NE(fights[1].before.find(" handicap 2 1000 1000"), std::string::npos) << fights[1].before;
  bool hurt = false;
  for (int n = 1; fights.count(n); ++n) {
    std::istringstream after(fights[n].after);
    std::string won, carried;
    int winner = 0, health[2] = {0, 0};
    ASSERT_TRUE(after >> won >> winner >> carried >> health[0] >> health[1]) << fights[n].after;
    hurt |= winner >= 0 && health[winner] < 1000;
    if (!fights.count(n + 1)) break;
    EXPECT_NE(fights[n + 1].before.find(" handicap 2 " + std::to_string(health[0]) + " " + std::to_string(health[1])),
              std::string::npos)
        << "fight " << n + 1 << " after " << fights[n].after << ": " << fights[n + 1].before;
  }
  EXPECT_TRUE(hurt) << "no fight's winner carried less than full health";
}

// Every pair fights once, nobody's health carried; teams level after two fights meet again in
// a decider: team 1's fighter of the match its team won against team 2's of the other.
TEST_F(NetpeerTeamSeries, EveryPairFightsOnceAndLevelTeamsFightADecider) {
  std::map<int, Fight> fights;
  ExpectSameFights(RunSeries(1), &fights);
  ASSERT_TRUE(fights.count(2));
  EXPECT_EQ(fights[1].before, " alba against bram handicap 0 1000 1000");
  EXPECT_EQ(fights[2].before, " cato against dana handicap 0 1000 1000");
  int winner[3] = {-1, -1, -1};
  for (int n = 1; n <= 2; ++n) {
    ASSERT_GE(fights[n].after.size(), 5u) << "fight " << n << " reported no winner";
    std::istringstream(fights[n].after.substr(5)) >> winner[n];
  }
  if (winner[1] >= 0 && winner[2] >= 0 && winner[1] != winner[2]) {
    ASSERT_EQ(fights.size(), 3u) << "level teams fight a decider";
    EXPECT_EQ(fights[3].before, winner[1] == 0 ? " alba against dana handicap 0 1000 1000"
                                               : " cato against bram handicap 0 1000 1000");
  } else {
    EXPECT_EQ(fights.size(), 2u) << "a team ahead needs no decider";
  }
}

}  // namespace

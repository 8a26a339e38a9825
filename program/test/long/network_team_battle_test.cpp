// A team battle in a room of four through the real program's menus: two copies of the
// program (network_room_fixture.h) and two netpeers. The host copy creates a room of four,
// turns the rule row to the winner-stays team style and takes team A on its seat; the
// netpeers join and take a team each, the guest copy joins and takes team B on its seat,
// and the host starts the series. Each copy picks its fighter (the host the stage too) and
// the second place of its team's order, the netpeers the first. The fights follow, fought
// or watched by every member, with the team-battle information screen between them; after
// the last one every member is back in the room. The copies' pictures of the information
// screen after the first fight show it stood between the fights; every fight's hash logs
// agree among the members that kept them, and each fight starts from the health the last
// one's winner carried.

#include <filesystem>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program/test/long/netpeer_fights.h"
#include "program/test/long/network_room_fixture.h"

namespace {

using namespace netpeertest;

// The netpeers ask for the first place in their team's order.
std::string PeerScript(const char* user, int team, uint32_t seed, const char* after) {
  std::ostringstream s;
  s << "sign-in 700\n";
  if (after) s << "wait-signal " << after << "-in\nsettle 120\n";
  s << "join player 0\nsignal " << user << "-in\nwait-team-mode 2\nteam " << team
    << "\nteam-select\nteam-pick 0 " << team - 2 << "\nenter 3\nenter 4\nteam-order 1\nenter 5\nteam-fights " << seed
    << "\nwait-idle\n";
  return s.str();
}

class NetworkTeamBattle : public NetworkRoomMatch {
 protected:
  // Once the character select takes keys: decide the fighter and the colour (the host
  // also the stage), then the second place in the team's order. Each fight the host walks
  // in and attacks; cancel every 40 frames carries both through each result.
  static std::string Series(bool host) {
    std::string s = "sync select\n" + Press(100, "a") + Press(140, "a") + (host ? Press(180, "a") : "");
    s += Press(600, "right") + Press(630, "right") + Press(660, "a");
    for (int fight = 0; fight < 3; ++fight) {
      s += "sync\n";
      if (host) {
        const char* buttons = "xya";
        for (uint32_t frame = 20, n = 0; frame < 400; frame += 12, ++n)
          s += std::to_string(frame) + " right+" + buttons[n % 3] + "\n" + std::to_string(frame + 3) + " right\n";
      }
      for (uint32_t frame = 600; frame < 3600; frame += 40) s += Press(frame, "b");
    }
    return s;
  }

  // Create Room with four members and no watchers' seats, one round of 30 seconds. The
  // room's menu opens and the three others arrive; then up to the rule row, right twice to
  // the winner-stays style, down to the own seat and decide for team A; later Start, and
  // yes to begin the series.
  static std::string HostScript() {
    std::string s = ToPlayerMatch() + Press(620, "up") + Press(660, "a");
    const char* const edits[] = {"down", "down", "right", "right", "down", "down",
                                 "down", "down", "left",  "down",  "left", "left", "left", "left"};
    uint32_t frame = 800;
    for (const char* key : edits) s += Press(frame, key), frame += 16;
    s += Press(frame + 20, "start") + "sync room\nsync room\nsync room\nsync room\n";
    s += Press(60, "up") + Press(80, "right") + Press(120, "right") + Press(160, "down") + Press(200, "a");
    return s + Press(900, "start") + Press(960, "up") + Press(1000, "a") + Series(true);
  }

  // Quick Match once the netpeers are in, the search again, the room joined; on the own
  // seat right to team B and decide.
  static std::string GuestScript() {
    return ToPlayerMatch() + Press(2300, "a") + Press(2900, "start") + Press(3300, "a") + "sync room\n" +
           Press(400, "right") + Press(440, "a") + Series(false);
  }
};

TEST_F(NetworkTeamBattle, ARoomOfFourPlaysAWinnerStaysSeriesWithTheInformationScreenBetweenFights) {
  // Windows of another shape than the netpeers' 1280 x 768: the fights agree all the same.
  UsePictureWindows();
  std::ofstream(PathOf("alba/pad.txt")) << HostScript();
  std::ofstream(PathOf("bram/pad.txt")) << GuestScript();

  Netpeer cato, dana;
  for (Netpeer* peer : {&cato, &dana}) {
    peer->rate = 60;
    peer->seconds = 240;
    peer->catalog = SampleCatalogue();
  }
  cato.environment = {{"XDG_DOCUMENTS_DIR", PathOf("documents-cato")}, {"KS_HASH_LOG", "cato.hashes"}};
  dana.environment = {{"XDG_DOCUMENTS_DIR", PathOf("documents-dana")}, {"KS_HASH_LOG", "dana.hashes"}};
  for (const char* user : {"documents-cato", "documents-dana"}) std::filesystem::create_directories(PathOf(user));
  ASSERT_TRUE(cato.Start("cato", WriteScript("cato", PeerScript("cato", 2, 11, nullptr)), hub_.Port()));
  ASSERT_TRUE(dana.Start("dana", WriteScript("dana", PeerScript("dana", 3, 21, "cato")), hub_.Port()));

  // The information screen after the first fight (its second showing, the first follows
  // the character select); the room after the series ends each copy's run.
  const std::string drawn = "KS_DRAW=pictures KS_SCREEN_SHOTS=";
  const std::string info = ShotAt("TeamBtlInfo", 20, 2, "info.png") + ",";
  std::future<int> alba = std::async(std::launch::async, [&] {
    return RunCopy("alba", drawn + info + ShotAt("NetworkUI", 300, 2, "room.png"), 900);
  });
  std::future<int> bram = std::async(std::launch::async, [&] {
    return RunCopy("bram", drawn + info + ShotAt("NetworkUI", 120, 2, "room.png"), 900);
  });
  EXPECT_EQ(alba.get(), 0) << "the host's picture of the room ends its run";
  EXPECT_EQ(bram.get(), 0) << "the guest's picture of the room ends its run";
  const int catoExit = cato.Wait(), danaExit = dana.Wait();
  const std::vector<std::string> catoLines = cato.Transcript(), danaLines = dana.Transcript();
  EXPECT_EQ(catoExit, 0) << Tail(catoLines, 16);
  EXPECT_EQ(danaExit, 0) << Tail(danaLines, 16);
  EXPECT_EQ(Read("alba/assert.txt"), "");
  EXPECT_EQ(Read("bram/assert.txt"), "");
  for (const char* picture : {"alba/info.png", "bram/info.png", "alba/room.png", "bram/room.png"})
    EXPECT_FALSE(Picture(picture).argb.empty()) << picture;

  // Both netpeers saw the same fights: the first at full health under the winner-stays
  // rule, each next from what the last one's winner carried.
  std::map<int, Fight> fights = Fights(catoLines);
  ASSERT_GE(fights.size(), 2u) << Tail(catoLines, 30);
  for (const auto& [number, fight] : Fights(danaLines)) {
    EXPECT_EQ(fight.before, fights[number].before) << "fight " << number;
    EXPECT_EQ(fight.after, fights[number].after) << "fight " << number;
  }
  EXPECT_NE(fights[1].before.find(" handicap 2 1000 1000"), std::string::npos) << fights[1].before;
  for (int n = 1; fights.count(n + 1); ++n) {
    std::istringstream after(fights[n].after);
    std::string won, carried;
    int winner = 0, health[2] = {0, 0};
    ASSERT_TRUE(after >> won >> winner >> carried >> health[0] >> health[1]) << fights[n].after;
    EXPECT_NE(fights[n + 1].before.find(" handicap 2 " + std::to_string(health[0]) + " " + std::to_string(health[1])),
              std::string::npos)
        << "fight " << n + 1 << " after " << fights[n].after << ": " << fights[n + 1].before;
  }

  // Every member ran every fight; the copies keep their last two fights' logs.
  const int last = fights.rbegin()->first;
  for (const auto& [number, fight] : fights) {
    const std::vector<std::string> logs = Lines("cato.hashes." + std::to_string(number));
    EXPECT_GT(logs.size(), kRoundFrames) << "fight " << number << " was fought";
    std::map<std::string, std::string> others = {{"dana", "dana.hashes." + std::to_string(number)}};
    if (number == last) others["alba"] = "alba/hashes.txt", others["bram"] = "bram/hashes.txt";
    if (number == last - 1) others["alba"] = "alba/hashes.txt.previous", others["bram"] = "bram/hashes.txt.previous";
    for (const auto& [who, file] : others) {
      const std::vector<std::string> other = Lines(file);
      EXPECT_EQ(other.size(), logs.size()) << who << " fight " << number;
      EXPECT_EQ(FirstDifferingFrame(logs, other, std::min(logs.size(), other.size())), -1)
          << who << " fight " << number;
    }
  }
}

}  // namespace

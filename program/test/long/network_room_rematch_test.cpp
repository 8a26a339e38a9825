// Two copies of the real program fight a whole match in a player room
// (network_room_fixture.h), see the result and come back to the room together. There the
// guest sends a chat line and the host's room shows its balloon; the host changes the
// match style and back, and the guest's room shows the other rule meanwhile; both get ready
// again and fight a second match, after which both are back in the room once more. Both
// matches were fought alike on the two copies, frame for frame. Pictures of the room are
// drawn on the offscreen renderer; the last one ends each copy's run.

#include <algorithm>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "program/test/long/network_room_fixture.h"

namespace {

using namespace netpeertest;

// The network scene's frame `frame` at its n-th showing (1 when it comes up on entering
// online play, 2 back in the room after the first match, 3 after the second).
std::string Shot(uint32_t frame, int showing, const std::string& file) {
  return ShotAt("NetworkUI", frame, showing, file);
}

struct Region {
  int x, y, width, height;
};
// In the 1280 x 720 room: the chat balloon by the second seat, the rule icon above the
// seats' right end, and the screen's title.
constexpr Region kBalloon{370, 312, 150, 28}, kRuleIcon{1150, 208, 50, 24}, kHeader{310, 72, 240, 30};

// The mean difference of the region's channels between two pictures of one size (-1 when
// they differ in size).
double RegionDifference(const PngPicture& a, const PngPicture& b, const Region& r) {
  if (a.width != b.width || a.height != b.height || a.width < uint32_t(r.x + r.width) ||
      a.height < uint32_t(r.y + r.height))
    return -1;
  double sum = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x)
      for (int shift : {0, 8, 16}) sum += std::abs(Channel(At(a, x, y), shift) - Channel(At(b, x, y), shift));
  return sum / (3.0 * r.width * r.height);
}

class NetworkRoomRematch : public NetworkRoomMatch {
 protected:
  // After the match: cancel every 40 frames through its end and the result (whose offer to
  // save the replay it declines), until the room is back.
  static std::string ThroughResult() {
    std::string presses;
    for (uint32_t frame = 600; frame < 9000; frame += 40) presses += Press(frame, "b");
    return presses + "sync room\n";
  }

  // Back in the room the host goes up to the rule row, to the next match style and, once
  // the guest looked at it, back; down to its seat and ready.
  static std::string HostScript() {
    return HostToReady() + ToBattle(true) + ThroughResult() + Press(300, "up") + Press(320, "right") +
           Press(700, "left") + Press(720, "down") + Press(900, "a") + ToBattle(true) + ThroughResult();
  }

  // Back in the room the guest opens the message list and sends its first line; later ready.
  static std::string GuestScript() {
    return GuestToReady() + ToBattle(false) + ThroughResult() + Press(100, "key:c9") + Press(140, "a") +
           Press(800, "a") + ToBattle(false) + ThroughResult();
  }
};

TEST_F(NetworkRoomRematch, BothComeBackToTheRoomChatChangeTheRuleAndFightAgain) {
  UsePictureWindows();
  std::ofstream(PathOf("alba/pad.txt")) << HostScript();
  std::ofstream(PathOf("bram/pad.txt")) << GuestScript();
  const std::string drawn = "KS_DRAW=pictures KS_SCREEN_SHOTS=";
  const std::string hostShots = Shot(100, 2, "before.png") + "," + Shot(330, 2, "balloon.png") + "," +
                                Shot(90, 3, "again.png");
  const std::string guestShots = Shot(200, 2, "plain.png") + "," + Shot(520, 2, "style.png") + "," +
                                 Shot(90, 3, "again.png");
  std::future<int> alba = std::async(std::launch::async, [&] { return RunCopy("alba", drawn + hostShots, 600); });
  std::future<int> bram = std::async(std::launch::async, [&] { return RunCopy("bram", drawn + guestShots, 600); });
  EXPECT_EQ(alba.get(), 0) << "the host's last picture ends its run";
  EXPECT_EQ(bram.get(), 0) << "the guest's last picture ends its run";
  EXPECT_EQ(Read("alba/assert.txt"), "");
  EXPECT_EQ(Read("bram/assert.txt"), "");

  // Both matches were fought to their end, alike on both copies.
  for (const char* log : {"hashes.txt.previous", "hashes.txt"}) {
    const std::vector<std::string> host = Lines(std::string("alba/") + log);
    const std::vector<std::string> guest = Lines(std::string("bram/") + log);
    EXPECT_GT(host.size(), kRoundFrames) << log;
    EXPECT_EQ(host.size(), guest.size()) << log;
    EXPECT_EQ(FirstDifferingFrame(host, guest, std::min(host.size(), guest.size())), -1) << log;
  }
  // Back in the room after the second match.
  for (const char* again : {"alba/again.png", "bram/again.png"}) EXPECT_FALSE(Picture(again).argb.empty()) << again;

  // The host's room before the guest's line and while its balloon shows by the guest's seat;
  // the guest's room before the host's change of the match style and after it (the rule
  // icon); the header stays alike.
  const PngPicture before = Picture("alba/before.png"), balloon = Picture("alba/balloon.png");
  const PngPicture plain = Picture("bram/plain.png"), style = Picture("bram/style.png");
  EXPECT_GT(RegionDifference(before, balloon, kBalloon), 8.0) << "no chat balloon by the guest's seat";
  EXPECT_GT(RegionDifference(plain, style, kRuleIcon), 30.0) << "the guest's room shows the same rule";
  EXPECT_LT(RegionDifference(before, balloon, kHeader), 3.0);
  EXPECT_LT(RegionDifference(plain, style, kHeader), 3.0);
}

}  // namespace

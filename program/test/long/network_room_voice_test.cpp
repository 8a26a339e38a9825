// Voice chat between two copies of the real program in a player room
// (network_room_fixture.h): the host speaks through the scripted microphone that hums
// (KS_VOICE_SCRIPT=tone); the guest has none, as SDL's dummy driver offers no real one. Each
// takes a picture of the room's menu: the guest's shows the host's seat with the speaking
// icon, the one the host's own seat shows while it sends, and both show the guest's seat
// without a voice icon. The host, speaking as its room opens, sees the voice panel slide in
// at the top for a while. The guest says once that voice stays off; the host says nothing.

#include <algorithm>
#include <future>
#include <string>

#include "program/test/long/network_room_fixture.h"

namespace {

// The room menu's seats in a 1280 x 720 picture: the host's is the first, the guest's the
// second, 49 pixels apart. The voice icon stands at the right end of a seat, its results
// text in the middle.
constexpr int kSeatTop = 286, kSeatStep = 49, kSeatHeight = 46;
constexpr int kIconLeft = 1036, kIconRight = 1086, kResultsLeft = 760, kResultsRight = 990;

// The light pixels of a seat's part, row by row (the icons' borders and numbers and the
// texts are white; the seats, their frames and the cursor are not).
std::string LightPixels(const PngPicture& p, int seat, int left, int right) {
  std::string mask;
  if (p.width < 1280 || p.height < 720) return mask;
  const int top = kSeatTop + kSeatStep * seat;
  for (int y = top; y < top + kSeatHeight; ++y)
    for (int x = left; x < right; ++x) mask += Near(At(p, x, y), 0xFFFFFF, 25) ? '#' : '.';
  return mask;
}

size_t Count(const std::string& mask) { return size_t(std::count(mask.begin(), mask.end(), '#')); }

// The light pixels where the voice panel's cells have the top edges of their outlines, once
// the panel has slid in (UI rows 30 and 65, 1,280 x 768 shown at 720 rows).
size_t PanelEdgePixels(const PngPicture& p) {
  size_t n = 0;
  if (p.width < 1280 || p.height < 720) return n;
  for (int y : {27, 28, 29, 60, 61, 62})
    for (int x = 30; x < 1248; ++x) n += Near(At(p, x, y), 0xFFFFFF, 25) ? 1 : 0;
  return n;
}

size_t Differing(const std::string& a, const std::string& b) {
  size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
  return n;
}

class NetworkRoomVoice : public NetworkRoomMatch {
 protected:
  void SetUp() override {
    NetworkRoomMatch::SetUp();
    if (HasFatalFailure()) return;
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    for (const char* user : {"alba", "bram"}) {
      kit::DisplaySettings settings;
      settings.height = 720;
      settings.window = true;
      settings.antiAliasing = settings.lightBloom = false;
      ASSERT_TRUE(kit::WriteDisplaySettings(PathOf(std::string(user) + "/documents"), settings));
    }
  }

  // The output lines about voice chat.
  std::vector<std::string> VoiceLines(const std::string& user) const {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(user + "/output.txt"))
      if (line.find("voice") != std::string::npos) lines.push_back(line);
    return lines;
  }
};

TEST_F(NetworkRoomVoice, TheGuestHearsTheHostsMicrophoneAndWithoutOneStaysSilent) {
  std::ofstream(PathOf("alba/pad.txt")) << HostToRoom();
  std::ofstream(PathOf("bram/pad.txt")) << GuestToRoom();
  // The guest is in the room from about frame 2000 of the network screens. The host's picture
  // comes first, as drawing one holds its copy (and its voice) up for a moment; it stays on
  // until after the guest's, which ends the guest's run. The host's room opens at about its
  // frame 800, when its own voice starts the panel's 300 frames; two pictures look at it
  // (each one holds the host up, and later the guest's arrival with it).
  std::future<int> alba = std::async(std::launch::async, [&] {
    return RunCopy("alba", "KS_DRAW=pictures KS_VOICE_SCRIPT=tone "
                           "KS_SCREEN_SHOTS=NetworkUI:900:panel0.png,NetworkUI:1000:panel1.png,"
                           "NetworkUI:2300:room.png,NetworkUI:2900:later.png");
  });
  std::future<int> bram = std::async(std::launch::async, [&] {
    return RunCopy("bram", "KS_DRAW=pictures KS_SCREEN_SHOTS=NetworkUI:2600:room.png");
  });
  EXPECT_EQ(alba.get(), 0) << Read("alba/output.txt");
  EXPECT_EQ(bram.get(), 0) << Read("bram/output.txt");
  EXPECT_EQ(Read("alba/assert.txt"), "");
  EXPECT_EQ(Read("bram/assert.txt"), "");

  const PngPicture host = Picture("alba/room.png"), guest = Picture("bram/room.png");
  for (const PngPicture* p : {&host, &guest}) {
    EXPECT_GT(Count(LightPixels(*p, 1, kResultsLeft, kResultsRight)), 50u) << "the guest is in the room";
    EXPECT_EQ(Count(LightPixels(*p, 1, kIconLeft, kIconRight)), 0u) << "the guest's seat has no voice icon";
  }
  // The speaking icon and the silent one differ in their numbers by far more than this.
  const std::string speaking = LightPixels(host, 0, kIconLeft, kIconRight);
  const std::string heard = LightPixels(guest, 0, kIconLeft, kIconRight);
  EXPECT_GT(Count(speaking), 100u) << "the host's own seat shows its voice";
  EXPECT_LE(Differing(heard, speaking), 8u) << "the guest shows the host speaking";

  // The panel with its six cells while the host's voice is new, gone again by frame 2300.
  size_t mostEdges = 0;
  for (const char* file : {"alba/panel0.png", "alba/panel1.png"})
    mostEdges = std::max(mostEdges, PanelEdgePixels(Picture(file)));
  EXPECT_GT(mostEdges, PanelEdgePixels(host) + 2000) << "the voice panel showed as the host began to speak";

  EXPECT_EQ(VoiceLines("alba"), std::vector<std::string>{});
  EXPECT_EQ(VoiceLines("bram"), std::vector<std::string>{"voice chat: no capture device, voice stays off"});
}

}  // namespace

// The network option's side through the real program: the guest's save asks for side 1
// (the option's value 2), the host's for neither. The host creates its room, the guest
// finds it and joins, both get ready and choose; the host gives the guest the side its join
// request asked for. Each copy's picture of battle frame 60 shows its own name (green) on
// its side of the HUD: the host's on the left, the guest's on the right.

#include <future>
#include <string>

#include "game/framework/save_block.h"
#include "program/test/long/network_room_fixture.h"
#include "tools/kit/save_files.h"

namespace {

// Pure green pixels (a local player's name) in the left and the right half of the top
// quarter, where the HUD names stand.
std::pair<int, int> GreenHalves(const PngPicture& p) {
  std::pair<int, int> halves{0, 0};
  for (uint32_t y = 0; y < p.height / 4; ++y)
    for (uint32_t x = 0; x < p.width; ++x) {
      const uint32_t c = p.argb[size_t(y) * p.width + x];
      const uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      if (g > 200 && r < 80 && b < 80) ++(x < p.width / 2 ? halves.first : halves.second);
    }
  return halves;
}

TEST_F(NetworkRoomMatch, AGuestWhoseSaveAsksForSideTwoFightsOnSideOne) {
  UsePictureWindows();
  ASSERT_TRUE(kit::WriteFile(PathOf("bram/Save/kssave.dat"), kit::WriteDefaultSave(0, 1, {{kSaveNetworkOption0, 2}})));
  std::ofstream(PathOf("alba/pad.txt")) << HostToReady() + ToBattle(false);
  std::ofstream(PathOf("bram/pad.txt")) << GuestToReady() + ToBattle(false);
  const std::string shot = "KS_DRAW=pictures KS_SHOTS=60:battle.png";
  std::future<int> alba = std::async(std::launch::async, [&] { return RunCopy("alba", shot, 400); });
  std::future<int> bram = std::async(std::launch::async, [&] { return RunCopy("bram", shot, 400); });
  EXPECT_EQ(alba.get(), 0) << "the picture ends the run";
  EXPECT_EQ(bram.get(), 0) << "the picture ends the run";
  const std::pair<int, int> host = GreenHalves(Picture("alba/battle.png"));
  const std::pair<int, int> guest = GreenHalves(Picture("bram/battle.png"));
  EXPECT_GT(host.first, 0) << "the host's own name on side 0";
  EXPECT_EQ(host.second, 0);
  EXPECT_EQ(guest.first, 0);
  EXPECT_GT(guest.second, 0) << "the guest's own name on side 1";
}

}  // namespace

// netpeer in its window on the offscreen video driver: a host whose member joined and both
// fighters are ready writes the picture of its room as its script ended. The room part
// (user, role, room state and phase, the members with their seats and ready marks) and
// the transcript's last lines match the expected pictures (KS_WRITE_EXPECTED=1 writes
// them from this run). Without a working offscreen GL the test is skipped.
#include "game/framework/test/png_fixture.h"
#include "game/online/test/netpeer_fixture.h"

namespace {

using namespace netpeertest;

constexpr const char* kWindowHostScript = R"(sign-in 5000
create Window 6 0 0 1
signal room
wait-members 2
settle 130
ready
wait-locked
settle 240
signal alba-done
)";
constexpr const char* kWindowMemberScript = R"(sign-in 777
wait-signal room
join player 2
settle 130
ready
wait-signal alba-done
)";

// Rows of the window: 8 pixels of margin, then 16 a line; the room's four lines (user,
// room, two members) and the transcript's last three of its twelve.
constexpr uint32_t kPeerLine = 16;
constexpr PngRegion kPeerRoomLines = {0, 8, 640, kPeerLine * 4};
constexpr PngRegion kPeerTranscriptTail = {0, 8 + kPeerLine * (4 + 1 + 9), 640, kPeerLine * 3};

bool IsPeerPixelLit(uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200; }

// The region's lines match the expected picture's: the whole by lit pixels, and each line
// to within a few pixels, less than one letter has.
void ExpectLinesLikeExpected(const PngPicture& picture, const PngRegion& region, const std::string& path) {
  const PngPicture cut = CutPicture(picture, region);
  ExpectLitPixelsMatch(cut, path);
  PngPicture expected;
  ASSERT_TRUE(ReadPng(path, &expected)) << path;
  ASSERT_EQ(expected.argb.size(), cut.argb.size());
  for (uint32_t line = 0; line < region.height / kPeerLine; ++line) {
    uint32_t differing = 0;
    for (size_t i = size_t(line) * kPeerLine * region.width; i < size_t(line + 1) * kPeerLine * region.width; ++i)
      differing += IsPeerPixelLit(cut.argb[i]) != IsPeerPixelLit(expected.argb[i]);
    EXPECT_LT(differing, 8u) << path << ", line " << line;
  }
}

}  // namespace

TEST(NetpeerWindow, AHostShowsItsRoomWithSeatsReadyMarksAndTheLastTranscriptLines) {
  if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
  host::online::hub::Hub hub;
  std::string error;
  ASSERT_TRUE(hub.Start(hubtest::TestHubOptions("hub"), &error)) << error;
  ClearSignals();
  std::filesystem::remove("alba.png");
  Netpeer alba, bram;
  ASSERT_TRUE(alba.Start("alba", WriteScript("alba", kWindowHostScript), hub.Port(), nullptr, "alba.png"));
  ASSERT_TRUE(bram.Start("bram", WriteScript("bram", kWindowMemberScript), hub.Port()));
  EXPECT_EQ(alba.Wait(), 0) << Tail(alba.Transcript(), 20);
  EXPECT_EQ(bram.Wait(), 0) << Tail(bram.Transcript(), 20);

  PngPicture picture;
  ASSERT_TRUE(ReadPng("alba.png", &picture)) << "netpeer wrote no picture";
  ASSERT_EQ(picture.width, 640u);
  ASSERT_EQ(picture.height, 400u);
  const std::string expected = std::string(KS_TEST_SOURCE_DIR) + "/data/";
  ExpectLinesLikeExpected(picture, kPeerRoomLines, expected + "netpeer_window_room.png");
  ExpectLinesLikeExpected(picture, kPeerTranscriptTail, expected + "netpeer_window_transcript_tail.png");
}

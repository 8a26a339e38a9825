// A movie's frames reach the screen: a known-colour kit movie plays into a movie texture
// list and a sprite of that list is drawn through the real renderer, whose off-screen
// picture must show the frame's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/asset/texture_list.h"
#include "engine/platform/movie_texture.h"
#include "engine/render/draw_commands.h"
#include "engine/render/test/command_fixture.h"
#include "tools/kit/movie.h"

namespace {

class DrawTestClock final : public host::MovieClock {
 public:
  int64_t NowMicros() override { return now; }
  std::atomic<int64_t> now{0};
};

template <typename Done>
bool WaitForDecoder(Done done) {
  // Generous: the decode thread is slow under the thread sanitizer on a busy machine.
  for (int i = 0; i < 30000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

// The studio-range colour a decoder makes of luma y and chroma cb, cr, as 0xRRGGBB.
uint32_t DecodedRgb(int y, int cb, int cr) {
  const double l = 1.164 * (y - 16);
  auto clamp = [](double v) { return uint32_t(std::clamp(int(v + 0.5), 0, 255)); };
  return clamp(l + 1.596 * (cr - 128)) << 16 | clamp(l - 0.392 * (cb - 128) - 0.813 * (cr - 128)) << 8 |
         clamp(l + 2.017 * (cb - 128));
}

bool ChannelsNear(uint32_t a, uint32_t b, int tolerance) {
  for (int s : {0, 8, 16})
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
  return true;
}

class MovieTextureDraw : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    host::SetDefaultMovieClock(&clock);
    VXSTEAM_CMovieTextureFactory factory;
    ASSERT_EQ(VX_TextureListTable::Get()->Add(&factory, &list), 1);
    movie = dynamic_cast<VXSTEAM_CMovieTexture*>(VX_TextureListTable::Get()->Get(list));
    ASSERT_NE(movie, nullptr);
  }
  void TearDown() override {
    if (movie) movie->Close();
    host::SetDefaultMovieClock(nullptr);
    CommandFixture::TearDown();
  }

  DrawTestClock clock;
  uint32_t list = 0;
  VXSTEAM_CMovieTexture* movie = nullptr;
};

TEST_F(MovieTextureDraw, EachNewFrameOfAPlayingMovieReachesTheScreenInItsColour) {
  kit::MovieShape shape;
  shape.width = 320;
  shape.height = 176;
  shape.sound = false;
  shape.blueDifference = 90;
  shape.redDifference = 200;
  const std::string path = testing::TempDir() + "colour.wmv";
  ASSERT_TRUE(kit::WriteFile(path, kit::WriteTinyMovie(shape)));
  VX_String256 error;
  ASSERT_EQ(movie->Open(path.c_str(), 1.0f, 0.0f, &error), 1) << error.text;
  ASSERT_EQ(movie->Play(), 1);
  // The first three frames are due: they wait in the three frame buffers, in order.
  clock.now = 2 * 1000000 / shape.fps + 1000;
  ASSERT_TRUE(WaitForDecoder([&] { return movie->IsBufferReady(2) == 1; }));

  // Each frame draws another texture before the movie, as a screen does (the movie's
  // upload must not land in whatever was bound last), then the movie over the middle.
  const uint32_t grey = AddImage(8, 8, std::vector<uint32_t>(64, 0xFF404040));
  const float u = movie->GetTexCoordScale()[0], v = movie->GetTexCoordScale()[1];
  const VX_Vector2 corners[4] = {{320, 192}, {960, 192}, {320, 576}, {960, 576}};
  const VX_Vector2 uvs[4] = {{0, 0}, {u, 0}, {0, v}, {u, v}};
  const VX_Vector2 corner[4] = {{0, 0}, {64, 0}, {0, 64}, {64, 64}};
  const VX_Vector2 whole[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (uint32_t f = 0; f < 3; ++f) {
    ASSERT_EQ(VX_Draw::SpriteEx(&grey, 0, nullptr, 0, nullptr, 0.0f, 0xFFFFFFFF, 0, 1, 0x120000, 10, corner, whole,
                                nullptr, nullptr, nullptr, 0, 0, 0, 0),
              1);
    ASSERT_EQ(VX_Draw::SpriteEx(&list, 0, nullptr, 0, nullptr, 0.0f, 0xFFFFFFFF, 0, 1, 0x120000, 11, corners, uvs,
                                nullptr, nullptr, nullptr, 0, 0, 0, 0),
              1);
    Frame();
    const uint32_t expected = DecodedRgb(kit::TinyMovieLevel(f), shape.blueDifference, shape.redDifference);
    for (auto [x, y] : {std::pair{640, 384}, {330, 200}, {950, 570}})
      EXPECT_TRUE(ChannelsNear(Pixel(x, y), expected, 10))
          << "frame " << f << " at " << x << "," << y << ": " << std::hex << Pixel(x, y) << " for " << expected;
    EXPECT_TRUE(ChannelsNear(Pixel(32, 32), 0x404040, 2)) << "frame " << f << ": the other texture";
    EXPECT_TRUE(ChannelsNear(Pixel(100, 100), 0, 0)) << "frame " << f << ": outside the pictures";
  }
}

}  // namespace

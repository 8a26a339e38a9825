#include "game/framework/movie_letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(MovieLetterbox, ThePictureKeepsItsShapeAcrossTheScreensWidth) {
  // r = (h / w) / 0.6; top = (768 - 768 r) / 2.
  const struct {
    float w, h, top;
  } cases[] = {
      {1280.0f, 768.0f, 0.0f},    // 5:3 fills the screen
      {320.0f, 192.0f, 0.0f},     // at any size
      {1280.0f, 720.0f, 24.0f},   // 16:9: bars of 24 rows above and below
      {640.0f, 240.0f, 144.0f},
      {640.0f, 480.0f, -96.0f},  // 4:3 overflows at the top and bottom
  };
  for (const auto& c : cases) EXPECT_NEAR(GAME_MovieLetterboxTop(c.w, c.h), c.top, 1e-3f) << c.w << " x " << c.h;
}

}  // namespace

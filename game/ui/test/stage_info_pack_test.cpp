// The sample's stage information pack as the screen shows it: each stage's name is drawn
// into the stage-name frame of the pack's layout, so a name wider than the frame loses its
// last letters on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/pac_archive.h"
#include "engine/core/pac_unpack.h"
#include "tools/kit/match_screen_packs.h"

namespace {

uint32_t Word(const uint8_t* data, uint32_t at) {
  uint32_t value;
  std::memcpy(&value, data + at, 4);
  return value;
}

float Real(const uint8_t* data, uint32_t at) {
  float value;
  std::memcpy(&value, data + at, 4);
  return value;
}

VX_PacArchive Inner(const VX_PacArchive& outer, const char* name) {
  const uint32_t i = outer.FindIndex(name);
  return VX_PacArchive(outer.GetData(i), outer.GetSize(i));
}

TEST(StageInfoPack, EveryStageNameFitsTheStageNameFrameWithItsLettersOffTheEdge) {
  const kit::Bytes packed = kit::WriteSampleStageInfoPack();
  ASSERT_EQ(GAME_IsPacked(packed.data(), uint32_t(packed.size())), 1);
  std::vector<uint8_t> buffer(packed.begin(), packed.end());
  buffer.resize(std::max<size_t>(Word(packed.data(), 8), packed.size()));
  ASSERT_EQ(GAME_UnpackPacked(buffer.data(), uint32_t(buffer.size())), 1);
  const VX_PacArchive pack(buffer.data(), buffer.size());
  const VX_PacArchive animations = Inner(pack, "animations.pac");
  const VX_PacArchive names = Inner(pack, "stagenames.pac");
  ASSERT_GT(names.GetCount(), 0u);

  // The frame: the layout's one part, its source rectangle (0, 0, width, height) drawn
  // centred (-width / 2, -height / 2, width, height), unaligned after the image's name.
  const uint32_t frame = animations.FindIndex("stage.jon");
  ASSERT_LT(frame, animations.GetCount());
  const uint8_t* layout = animations.GetData(frame);
  float frameWidth = 0, frameHeight = 0;
  for (uint32_t at = 0; at + 32 <= animations.GetSize(frame) && frameWidth == 0.0f; ++at) {
    const float w = Real(layout, at + 8), h = Real(layout, at + 12);
    if (Real(layout, at) == 0.0f && Real(layout, at + 4) == 0.0f && w > 0.0f && h > 0.0f &&
        Real(layout, at + 16) == -w / 2 && Real(layout, at + 20) == -h / 2 && Real(layout, at + 24) == w &&
        Real(layout, at + 28) == h)
      frameWidth = w, frameHeight = h;
  }
  ASSERT_GT(frameWidth, 0.0f) << "no frame found in stage.jon";

  for (uint32_t i = 0; i < names.GetCount(); ++i) {
    SCOPED_TRACE(names.GetName(i));
    const uint8_t* hip = names.GetData(i);
    ASSERT_EQ(std::memcmp(hip, "HIP", 4), 0);
    const uint32_t width = Word(hip, 16), height = Word(hip, 20);
    EXPECT_LE(float(width), frameWidth);
    EXPECT_LE(float(height), frameHeight);
    // Raw 32-bit pixels after the 32-byte header: no letter touches the image's edge.
    ASSERT_GE(names.GetSize(i), 32 + 4 * width * height);
    const uint32_t background = Word(hip, 32);
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x : {0u, width - 1})
        ASSERT_EQ(Word(hip, 32 + 4 * (y * width + x)), background) << x << ", " << y;
    for (uint32_t x = 0; x < width; ++x)
      for (uint32_t y : {0u, height - 1})
        ASSERT_EQ(Word(hip, 32 + 4 * (y * width + x)), background) << x << ", " << y;
  }
}

}  // namespace

/*
 * Checks packed-colour blending at both ends, halfway, where 0xFF per channel becomes 0x7F, and
 * beyond one, where no channel carries into its neighbour.
 */
#include <gtest/gtest.h>

#include "Scene/Battle/Object/obj_ColorLerp.h"

namespace {

TEST(LerpColorARGB, BlendsEachChannelTruncatingFromBAtZeroToAAtOne) {
  EXPECT_EQ(LerpColorARGB(1.0f, 0x12345678, 0x9ABCDEF0), 0x12345678u);
  EXPECT_EQ(LerpColorARGB(0.0f, 0x12345678, 0x9ABCDEF0), 0x9ABCDEF0u);
  EXPECT_EQ(LerpColorARGB(0.5f, 0xFFFFFFFF, 0x00000000), 0x7F7F7F7Fu);
  EXPECT_EQ(LerpColorARGB(2.0f, 0xFF000000, 0x00FF0000), 0xFF000000u) << "each channel clamped";
}

}  // namespace

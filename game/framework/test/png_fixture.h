// Reads PNG files for picture comparisons: 8-bit RGB or RGBA in, ARGB words out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> argb;  // rows top first
};

bool ReadPng(const std::string& path, PngPicture* out);

struct PngRegion {
  uint32_t x, y, width, height;
};
// The picture's region shrunk by `step` in each direction, each pixel the mean of its block:
// small to keep, and blind to single-pixel differences between GL implementations.
PngPicture ShrinkPicture(const PngPicture& picture, const PngRegion& r, uint32_t step);

// Whether a GL device can be made on the offscreen video driver (Mesa's EGL and llvmpipe).
bool OffscreenGlWorks();

// The mean absolute difference of the colour channels (alpha ignored), or a large value
// when the sizes differ.
double MeanColourDifference(const PngPicture& a, const PngPicture& b);

// Expects the picture to match the expected picture at `path`, its mean colour difference
// below `limit`. With KS_WRITE_EXPECTED=1 in the environment the picture is written there
// instead, and the test is skipped.
void ExpectLikeExpectedPicture(const PngPicture& picture, const std::string& path, double limit);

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

// The mean absolute difference of the colour channels (alpha ignored), or a large value
// when the sizes differ.
double MeanColourDifference(const PngPicture& a, const PngPicture& b);

// Expects the picture to match the expected picture at `path`, its mean colour difference
// below `limit`. With KS_WRITE_EXPECTED=1 in the environment the picture is written there
// instead, and the test is skipped.
void ExpectLikeExpectedPicture(const PngPicture& picture, const std::string& path, double limit);

// The picture's region shrunk by `step` in each direction, each pixel the mean of its
// block: small to keep, and blind to single-pixel differences between GL implementations.
PngPicture ShrinkRegion(const PngPicture& picture, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                        uint32_t step);

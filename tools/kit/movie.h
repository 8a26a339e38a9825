// Writes tiny movies: WMV2 video with a WMA2 sound track in an ASF container. Frame i is
// a flat colour of luma TinyMovieLevel(i) and the shape's chroma (grey unless set), so a
// player's frames can be told apart, put in order and checked for colour; the sound is a
// steady tone as long as the video.
#pragma once
#include <cstdint>
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

struct MovieShape {
  uint32_t width = 64;   // a multiple of 16
  uint32_t height = 48;  // a multiple of 16
  uint32_t frames = 12;
  uint32_t fps = 12;
  bool sound = true;
  uint8_t blueDifference = 128;  // chroma (Cb, Cr) of every frame
  uint8_t redDifference = 128;
  uint32_t sampleRate = 22050;
};

// The luma of frame i (distinct for the first 16 frames).
uint8_t TinyMovieLevel(uint32_t frame);
// The movie's bytes; empty when the encoders are missing.
Bytes WriteTinyMovie(const MovieShape& shape = MovieShape());

}  // namespace kit

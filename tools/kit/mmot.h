// Writes MMOT motion files: keyed bones, material tracks, colour tracks and names.
// SampleMmot bends the two bones of the sample model's skinned strip.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/kit/mua.h"

namespace kit {

struct MmotBone {
  Matrix16 matrix = IdentityMatrix();
  uint32_t frameCount = 0;
  std::vector<KeyFrame> channels[4];
};

struct MmotTrack {
  uint32_t word0 = 0;
  std::string name;
  std::vector<uint32_t> entries;
  uint32_t word3 = 0;
};

struct MmotColourTrack {
  std::vector<std::array<float, 4>> colours;
  uint32_t word1 = 0;
};

struct MmotFile {
  std::string firstName = "motion", secondName = "take";
  std::vector<MmotBone> bones;
  std::vector<MmotTrack> tracks;
  std::vector<MmotColourTrack> colourTracks;
};

Bytes WriteMmot(const MmotFile& file);
MmotFile SampleMmot();

}  // namespace kit

/*
 * Loads arbitrary bytes as a motion file and, if Load accepts them, evaluates bones and reads both
 * kinds of track, one index past small counts included.
 */
#include <cstddef>
#include <cstdint>

#include "engine/asset/motion_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VX_CMotionFile_MMOT file;
  if (!file.Load(data, size)) return 0;
  volatile float sink = 0;
  auto name = [&](const char* text) { sink = sink + (text ? text[0] : 0); };
  name(file.GetFirstName());
  name(file.GetSecondName());
  VX_Matrix m;
  for (uint32_t bone = 0; bone <= file.GetBoneCount() && bone < 8; ++bone) {
    // The frames step back once, from 2 to 0, then on to 60, covering both directions of play.
    for (uint32_t frame : {2u, 0u, 5u, 60u}) {
      file.Evaluate(0, bone, frame, &m);
      file.Evaluate(1, bone, frame, &m);
    }
  }
  for (uint32_t i = 0; i <= file.GetTrackCount() && i < 8; ++i) {
    name(file.GetTrackName(i));
    sink = sink + float(file.GetTrackWord0(i) + file.GetTrackWord3(i) + file.GetTrackEntry(i, 1));
  }
  for (uint32_t i = 0; i <= file.GetColourTrackCount() && i < 8; ++i)
    sink = sink + file.GetColour(i % 5, i, 0) + float(file.GetColourTrackWord(i));
  return 0;
}

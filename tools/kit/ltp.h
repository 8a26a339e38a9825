// Writes the three particle files ("LTP "): templates with their appearance, area and
// motion blocks and child links, frame tracks, and names.
#pragma once
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

// The fields stand in the order the writer emits them, closed by one zero word. By default a
// particle starts 16 x 16, white, on the full texture range.
struct LtpAppearance {
  uint32_t flagsA = 0, flagsB = 0;
  uint32_t spinCycleMax = 0, spinCycleMin = 0;
  float spinAngleMax = 0, spinAngleMin = 0, spinSpeedMax = 0, spinSpeedMin = 0, spinAccelMax = 0, spinAccelMin = 0;
  float spinDamping = 1;
  float rollAngleMax = 0, rollAngleMin = 0, rollSpeedMax = 0, rollSpeedMin = 0;
  uint32_t colourCycleMax = 0, colourCycleMin = 0;
  uint32_t colourStart = 0xFFFFFFFF, colourEnd = 0xFFFFFFFF, colourMiddle = 0xFFFFFFFF;
  float colourSplit = 0.5f;
  uint32_t sizeCycleMax = 0, sizeCycleMin = 0;
  float startSize[4] = {16, 16, 16, 16};  // widthMax, heightMax, widthMin, heightMin
  float endSize[4] = {};
  float middleSize[4] = {};
  float sizeSplit = 0;
  float depthBias = 0;
  // Stored as the plain signed number; unlike the child links it is not turned into an offset.
  int32_t trackIndex = -1;
  float uLeft = 0, vTop = 0, uRight = 1, vBottom = 1;
};

// A zero word is written between flags and radius, so the block has 13 words for 12 values.
struct LtpArea {
  uint32_t flags = 0;
  float radius = 0, angleRange = 0, angleOffset = 0;
  float min[3] = {}, max[3] = {};
  float restitution = 0;
  float drawScale = 1;
};

// Also padded with a zero word after flags. The velocity vectors and the angles with speeds are
// both written, whatever flags holds.
struct LtpMotion {
  uint32_t flags = 0;
  float velMax[3] = {}, velMin[3] = {};
  float azimuthMax = 0, polarMax = 0, azimuthMin = 0, polarMin = 0;
  float speedMax = 0, speedMin = 0, speedAngleRange = 0, speedAngleOffset = 0;
  float accelMax[3] = {}, accelMin[3] = {};
  float drag = 1;
  float orbitRadiusStart[3] = {}, orbitRadiusEnd[3] = {};
  float orbitAngleStart[3] = {}, orbitAngleEnd[3] = {};
  float orbitAngleFixed[3] = {};
  float forceScale = 1;
};

// The three blocks are held by value, so each template writes its own set and none is shared in
// the file.
struct LtpTemplate {
  uint32_t flags = 0;
  uint32_t countMax = 1, countMin = 1;
  uint32_t lifeMax = 10, lifeMin = 10;
  uint32_t delayMax = 0, delayMin = 0;
  uint32_t birthDelay = 0, childInterval = 0, deathDelay = 0;
  LtpAppearance appearance;
  LtpArea area;
  LtpMotion motion;
  // Indices of other templates of the set, -1 for none.
  int32_t birthChild = -1, periodicChild = -1, deathChild = -1;
};

struct LtpFrame {
  uint32_t hold = 0;
  float x = 0, y = 0, width = 0, height = 0;
};

// Child indices refer to positions in this vector, so reordering it means renumbering them.
Bytes WriteLtpTemplates(const std::vector<LtpTemplate>& templates);
Bytes WriteLtpTracks(const std::vector<std::vector<LtpFrame>>& tracks);
Bytes WriteLtpNames(const std::vector<std::string>& names);

}  // namespace kit

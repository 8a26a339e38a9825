// Particle templates ("LTP " files): the template file, its frame tracks and its names.
// LoadTemplates checks every record and every block it points to against the file's
// size and decodes them into native templates whose child links point at other
// templates of the same store; a file that fails is refused and changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/hash_table.h"
#include "engine/core/ptr_table.h"

// One frame of a track: a rectangle of the texture page shown for hold + 1 updates.
struct VX_ParticleFrame {
  uint32_t hold;
  float x, y, width, height;
};

struct VX_ParticleTrack {
  const VX_ParticleFrame* frames;
  uint32_t frameCount;
};

// Appearance block (flags, spin, roll, colour and size cycles, texture rectangle).
struct VX_ParticleAppearance {
  uint32_t flagsA, flagsB;
  uint32_t spinCycleMax, spinCycleMin;
  float spinAngleMax, spinAngleMin, spinSpeedMax, spinSpeedMin, spinAccelMax, spinAccelMin;
  float spinDamping;
  float rollAngleMax, rollAngleMin, rollSpeedMax, rollSpeedMin;
  uint32_t colourCycleMax, colourCycleMin;
  uint32_t colourStart, colourEnd, colourMiddle;
  float colourSplit;
  uint32_t sizeCycleMax, sizeCycleMin;
  float startSize[4];  // widthMax, heightMax, widthMin, heightMin
  float endSize[4];
  float middleSize[4];
  float sizeSplit;
  float depthBias;
  int32_t trackIndex;
  float uLeft, vTop, uRight, vBottom;
  const VX_ParticleTrack* track;  // linked on load; null without a track
};

// Area block: emission shape and boundary box.
struct VX_ParticleArea {
  uint32_t flags, unused;
  float radius, angleRange, angleOffset;
  float minX, minY, minZ, maxX, maxY, maxZ;
  float restitution;
  float drawScale;
};

// Motion block: initial velocity, direction, acceleration, drag and orbit.
struct VX_ParticleMotion {
  uint32_t flags, unused;
  float velMax[3], velMin[3];
  float azimuthMax, polarMax, azimuthMin, polarMin;
  float speedMax, speedMin;
  float speedAngleRange, speedAngleOffset;
  float accelMax[3], accelMin[3];
  float drag;
  float orbitRadiusStart[3], orbitRadiusEnd[3];
  float orbitAngleStart[3], orbitAngleEnd[3];
  float orbitAngleFixed[3];
  float forceScale;
};

struct VX_ParticleTemplate {
  static constexpr uint32_t kLimitedLife = 0x8;
  static constexpr uint32_t kRespawn = 0x10;
  static constexpr uint32_t kSequential = 0x60;
  static constexpr uint32_t kBirthChild = 0x80;
  static constexpr uint32_t kPeriodicChild = 0x100;
  static constexpr uint32_t kDeathChild = 0x200;
  static constexpr uint32_t kBirthPerParticle = 0x400;
  static constexpr uint32_t kPeriodicPerParticle = 0x800;
  static constexpr uint32_t kDeathPerParticle = 0x1000;

  uint32_t flags;
  uint32_t countMax, countMin;
  uint32_t lifeMax, lifeMin;
  uint32_t delayMax, delayMin;
  uint32_t birthDelay, childInterval, deathDelay;
  VX_ParticleAppearance appearance;
  VX_ParticleArea area;
  VX_ParticleMotion motion;
  const VX_ParticleTemplate* birthChild;
  const VX_ParticleTemplate* periodicChild;
  const VX_ParticleTemplate* deathChild;
};

class VX_CParticleBaseData {
 public:
  virtual ~VX_CParticleBaseData() = default;
  virtual const VX_ParticleTemplate* GetRecord(uint32_t index) const = 0;
};

class VX_CParticleBaseDataEdit : public VX_CParticleBaseData {
 public:
  // Template file and frame-track file: 1, or 0 when either is refused. A refused
  // template file changes nothing; a refused track file leaves the templates trackless.
  int LoadTemplates(const void* templates, size_t templateSize, const void* tracks, size_t trackSize);
  // Name file: name i names template i.
  int LoadNames(const void* names, size_t size, uint32_t bucketCount);
  // 1 and the index when the name is known; 0 when not or without a name table.
  int FindIndex(const char* name, uint32_t* index) const;
  // Template index, null out of range.
  const VX_ParticleTemplate* GetRecord(uint32_t index) const override;
  uint32_t GetCount() const { return count_; }
  uint32_t GetTrackCount() const { return static_cast<uint32_t>(tracks_.size()); }

 private:
  bool LinkTracks(const void* tracks, size_t trackSize);

  uint32_t count_ = 0;
  std::unique_ptr<VX_ParticleTemplate[]> templates_;
  std::vector<VX_ParticleFrame> frames_;
  std::vector<VX_ParticleTrack> tracks_;
  std::unique_ptr<VX_HashTable> names_;
};

class VX_CParticleBaseDataFactory : public VX_Factory<VX_CParticleBaseData> {};

class VX_CParticleBaseDataEditFactory : public VX_CParticleBaseDataFactory {
 public:
  VX_CParticleBaseData* Create() override { return new VX_CParticleBaseDataEdit; }
};

// One pooled particle: its life, placement, motion and appearance state and the draw
// record it fills each drawn frame. Groups arm and advance their particles; all random
// draws come from VX_ParticleRandom, so a seeded run repeats exactly.
#pragma once
#include <cstdint>

#include "engine/asset/camera.h"
#include "engine/asset/particle_data.h"
#include "engine/core/loose_list.h"
#include "engine/core/ptr_table.h"
#include "engine/core/vx_math.h"

// A force source of the frame: a radial push, or wind when flags bits 16-19 equal 1.
struct VX_ParticleForce {
  VX_Vector3 centre;
  float radius;
  float strengthNear;
  float strengthFar;
  VX_Vector3 wind;
  uint32_t flags;
};

// What a work hands its groups and particles for one frame.
struct VX_ParticleContext {
  VX_Matrix world;
  VX_Matrix inverse;
  VX_Matrix worldView;
  VX_Matrix view;
  const VX_Plane* planes = nullptr;  // four side planes in view space, null: no culling
  VX_Vector3 position;
  VX_Vector3 scale{1, 1, 1};
  VX_Vector3 rotation;
  uint32_t tint[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  float alpha = 1.0f;
  uint32_t flags = 0;
  float drawScale = 1.0f;
  const VX_ParticleForce* forces = nullptr;
  uint32_t forceCount = 0;
  float forceScale = 1.0f;
  float pageWidth = 1.0f;
  float pageHeight = 1.0f;
};

struct VX_ParticleDrawRecord {
  VX_Vector3 position;
  float uv[4][2];
  float corner[4][2];
  float angle;
  float roll;
  uint32_t colour;
};

struct CParticleMove {
  const VX_ParticleMotion* motion;
  const VX_ParticleArea* area;
  float inverseLife;
  float ordinalFraction;
  float shuffledFraction;
  VX_Vector3 position, velocity, acceleration;
  float drag;
  float forceScale;
  VX_Vector3 pushed;
  uint32_t boundaryMode;
  VX_Vector3 previous, orbitCentre, orbitRadii, radiusChange, angularVelocity, angularAcceleration, orbitAngles;
};

struct CPointAnime {
  const VX_ParticleAppearance* appearance;
  const VX_ParticleTrack* track;
  uint32_t hold, frameIndex, life;
  uint32_t spinCounter, spinCycle;
  float spinAngle, spinStartSpeed, spinSpeed, spinAccel, spinDamping, rollAngle, rollSpeed;
  uint32_t colourCounter, colourCycle;
  uint32_t colourStart, colourEnd, colourMiddle;
  uint32_t colourPair[2];
  float colourFactor, colourSplit;
  uint32_t secondHalf;
  uint32_t sizeCounter, sizeCycle;
  VX_Vector2 startSize, middleSize, endSize;
  float sizeSplit;
  VX_Vector2 size;
  float texOffset[4];
  float texRect[4];  // left, top, right, bottom
};

class VX_CParticleEdit;

// How batches list a particle without taking it out of its group's lists.
class VX_CParticleHandle : public VX_ListNode {
 public:
  VX_CParticleEdit* particle = nullptr;
  uint32_t inBatch = 0;
};

class VX_CParticle : public VX_ListNode {};

class VX_CParticleEdit : public VX_CParticle {
 public:
  VX_CParticleEdit() { handle.particle = this; }

  // Draws a life and a start delay (sequential: the delay is given); waiting again.
  void Arm(const VX_ParticleTemplate* t, uint32_t delay);
  // One frame of a live particle: wait, start, or run and maybe end or respawn.
  void Advance(const VX_ParticleTemplate* t, const VX_ParticleContext& context);
  // Fills the draw record; answers 0 when the particle is culled this frame.
  int PrepareDraw(const VX_ParticleContext& context);

  VX_CParticleHandle handle;
  uint32_t life = 0;
  uint32_t startDelay = 0;
  uint32_t waiting = 0;
  uint32_t runningFrames = 0;
  uint32_t ended = 0;
  uint32_t alive = 0;
  uint32_t culled = 0;
  uint32_t ordinal = 0;
  uint32_t shuffledOrdinal = 0;
  uint32_t groupCount = 0;
  VX_Vector3 base;
  VX_Matrix baseMatrix;
  VX_ParticleDrawRecord draw{};
  CPointAnime anime{};
  CParticleMove move{};
  uint32_t number = 0;

 private:
  void Start(const VX_ParticleTemplate* t, const VX_ParticleContext& context);
  VX_Vector3 SpawnOffset(const VX_ParticleArea& area) const;
  void SetUpMotion(const VX_ParticleTemplate* t);
  void PlaceOnOrbit();
  VX_Vector3 ForcePush(const VX_ParticleContext& context) const;
  void Move(const VX_Vector3& force);
  bool TestBoundary(const VX_ParticleContext& context);
  void SetUpAppearance(const VX_ParticleContext& context);
  void SetUpColour();
  void AdvanceAppearance(const VX_ParticleContext& context);
  void SetTexture(const VX_ParticleContext& context);
};

// The particle a group's list node stands for.
inline VX_CParticleEdit* AsParticle(VX_ListNode* node) {
  return static_cast<VX_CParticleEdit*>(static_cast<VX_CParticle*>(node));
}

class VX_CParticleEditFactory : public VX_Factory<VX_CParticle> {
 public:
  VX_CParticle* Create() override { return new VX_CParticleEdit; }
};

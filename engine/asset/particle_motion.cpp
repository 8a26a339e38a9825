// A particle's frame: waiting and starting, force fields, movement, the boundary box and
// the floor, ending and respawning.
#include <cmath>

#include "engine/asset/particle.h"
#include "engine/asset/particle_random.h"

namespace {

float& Axis(VX_Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Direction x matrix, without the translation.
VX_Vector3 TransformNormal(const VX_Vector3& v, const VX_Matrix& m) {
  return {v.x * m.At(0, 0) + v.y * m.At(1, 0) + v.z * m.At(2, 0), v.x * m.At(0, 1) + v.y * m.At(1, 1) + v.z * m.At(2, 1),
          v.x * m.At(0, 2) + v.y * m.At(1, 2) + v.z * m.At(2, 2)};
}

struct Wall {
  uint32_t bit;
  int axis;
  bool upper;
};

// The wall bits of the area flags; together with the floor bit they make up the mask SetUpMotion
// tests for boundaryMode.
constexpr Wall kWalls[] = {{0x100000, 1, true},  {0x200000, 1, false},  {0x400000, 0, true},
                           {0x800000, 0, false}, {0x1000000, 2, true}, {0x2000000, 2, false}};

constexpr uint32_t kEndAtWall = 0x8000000;
constexpr uint32_t kBounce = 0x10000000;
constexpr uint32_t kWrap = 0x20000000;
constexpr uint32_t kFloor = 0x4000000;

}  // namespace

// Called once a frame for a live particle. A start delay of 3 uses three calls, the fourth calls
// Start, and the fifth makes the first move. With limited life, a life of 60 then ends on the 60th
// move.
void VX_CParticleEdit::Advance(const VX_ParticleTemplate* t, const VX_ParticleContext& context) {
  if (waiting) {
    if (startDelay == 0)
      Start(t, context);
    else
      --startDelay;
    return;
  }
  ++runningFrames;
  VX_Vector3 force = (move.motion->flags & 0x40000000) ? ForcePush(context) : VX_Vector3{};
  Move(force);
  bool end = move.boundaryMode & 1 ? TestBoundary(context) : false;
  AdvanceAppearance(context);
  if (!end && !((t->flags & VX_ParticleTemplate::kLimitedLife) && runningFrames >= life)) return;
  ended = 1;
  if (t->flags & VX_ParticleTemplate::kRespawn) {
    bool sequential = (t->flags & VX_ParticleTemplate::kSequential) == VX_ParticleTemplate::kSequential;
    uint32_t newLife = VX_ParticleRandom::IntRange(t->lifeMin, t->lifeMax);
    // Sequential templates stagger only the first start, in the group's SetUp; here the next
    // Advance restarts the particle. It stays alive while waiting, which keeps its group running.
    uint32_t delay = sequential ? 0 : VX_ParticleRandom::IntRange(t->delayMin, t->delayMax);
    life = newLife;
    startDelay = delay;
    waiting = 1;
  } else {
    alive = 0;
  }
}

VX_Vector3 VX_CParticleEdit::ForcePush(const VX_ParticleContext& c) const {
  if (!c.forces || !c.forceCount) return {};
  // Sources are compared in world space, so the position is scaled and transformed first; the sum
  // is turned back by the inverse matrix at the end.
  VX_Vector3 p = VX_Vector3::TransformCoord(VX_Vector3::Scale(VX_Vector3::Add(move.position, base), c.drawScale), c.world);
  VX_Vector3 sum;
  for (uint32_t i = 0; i < c.forceCount; ++i) {
    const VX_ParticleForce& f = c.forces[i];
    VX_Vector3 d = VX_Vector3::Sub(p, VX_Vector3::Scale(f.centre, c.forceScale));
    float distance = d.Length();
    float reach = f.radius * c.forceScale;
    // Also skips a source with zero reach, so the division by reach below never meets zero.
    if (!(distance < reach)) continue;
    if (((f.flags >> 16) & 0xF) == 1) {
      sum.AddTo(VX_Vector3::Scale(f.wind, c.forceScale));
    } else if (distance > 0) {
      // Blends by distance: near 10 and far 2 give 6 halfway out. A positive strength pushes away
      // from the centre.
      float strength = f.strengthNear + (f.strengthFar - f.strengthNear) * distance / reach;
      sum.AddTo(VX_Vector3::Scale(d, strength * c.forceScale / distance));
    }
  }
  return TransformNormal(sum, c.inverse);
}

void VX_CParticleEdit::Move(const VX_Vector3& force) {
  move.previous = move.position;
  move.pushed.AddTo(VX_Vector3::Scale(force, move.forceScale));
  move.velocity = VX_Vector3::Scale(VX_Vector3::Add(move.velocity, move.acceleration), move.drag);
  VX_Vector3 step = VX_Vector3::Add(move.velocity, move.pushed);
  if (move.boundaryMode >= 2) {
    // An orbiting particle's velocity and push move the centre; the radii and angles are advanced
    // before PlaceOnOrbit derives the position from them.
    move.orbitCentre.AddTo(step);
    move.orbitRadii.AddTo(move.radiusChange);
    move.angularVelocity.AddTo(move.angularAcceleration);
    move.orbitAngles.AddTo(move.angularVelocity);
    PlaceOnOrbit();
  } else {
    move.position.AddTo(step);
  }
  // Pushes fade apart from velocity and its drag: a single push of 1 moves the particle by 1, then
  // 0.95, then 0.9025.
  move.pushed.MulScalar(0.95f);
}

bool VX_CParticleEdit::TestBoundary(const VX_ParticleContext& context) {
  const VX_ParticleArea& a = *move.area;
  const float min[3] = {a.minX, a.minY, a.minZ};
  const float max[3] = {a.maxX, a.maxY, a.maxZ};
  // Each wall sees the position left by the one before, so a corner can correct two axes in one
  // frame. Ending takes precedence over bouncing, and bouncing over wrapping.
  for (const Wall& wall : kWalls) {
    if (!(a.flags & wall.bit)) continue;
    float& p = Axis(move.position, wall.axis);
    float limit = wall.upper ? max[wall.axis] : min[wall.axis];
    if (wall.upper ? !(p > limit) : !(p < limit)) continue;
    if (a.flags & kEndAtWall) return true;
    if (a.flags & kBounce) {
      for (VX_Vector3* v : {&move.velocity, &move.pushed}) {
        float& c = Axis(*v, wall.axis);
        // Only motion heading outward is turned, so a particle already coming back keeps its
        // course. Speed 4 with restitution 0.5 becomes -2.
        if (wall.upper ? c > 0 : c < 0) c *= -a.restitution;
      }
      p = limit;
    } else if (a.flags & kWrap) {
      // Shifts by the full width and keeps the overshoot: between -5 and 5, a position of 6
      // becomes -4.
      p += wall.upper ? -(max[wall.axis] - min[wall.axis]) : max[wall.axis] - min[wall.axis];
    }
  }
  if (!(a.flags & kFloor)) return false;
  float scale = context.drawScale;
  VX_Vector3 world = VX_Vector3::TransformCoord(VX_Vector3::Scale(VX_Vector3::Add(move.position, base), scale), context.world);
  if (!(world.y < 0)) return false;
  if (a.flags & kEndAtWall) return true;
  if (!(a.flags & kBounce)) return false;
  for (VX_Vector3* v : {&move.velocity, &move.pushed}) {
    // The floor is the world's y = 0, so motion is reflected in world space and turned back to
    // local.
    VX_Vector3 w = TransformNormal(*v, context.world);
    if (w.y < 0) w.y *= -a.restitution;
    *v = TransformNormal(w, context.inverse);
  }
  world.y = 0;
  VX_Vector3 local = VX_Vector3::TransformCoord(world, context.inverse);
  // Undoes the scale and base applied above; a zero scale cannot be undone, so the position is
  // kept.
  if (scale != 0) move.position = VX_Vector3::Sub(VX_Vector3::Scale(local, 1.0f / scale), base);
  return false;
}

// Arming and starting particles: life and delay, spawn position, initial motion, orbit.
#include <cmath>

#include "engine/asset/particle.h"
#include "engine/asset/particle_random.h"

namespace {

constexpr float kEmissionTwoPi = 6.2831855f;
// Orbit angles are kept in degrees but templates give radians: multiply by this for degrees,
// divide to get radians back.
constexpr float kDegreesPerRadian = 360.0f / kEmissionTwoPi;

using R = VX_ParticleRandom;

// Normalizes a point drawn from a cube, so directions toward the corners come up more often.
// Separate declarators fix the order of the three draws.
VX_Vector3 RandomDirection() {
  float x = R::FloatRange(-1, 1), y = R::FloatRange(-1, 1), z = R::FloatRange(-1, 1);
  return VX_Vector3{x, y, z}.Normalize();
}

VX_Vector2 RandomDirection2() {
  float p = R::FloatRange(-1, 1), q = R::FloatRange(-1, 1);
  return VX_Vector2{p, q}.Normalize();
}

// A point in, or with outline set on the outline of, a rectangle of sides a and b.
VX_Vector2 PointOfRectangle(float a, float b, bool outline) {
  if (!outline) {
    float u = a * R::Fraction();
    return {u, b * R::Fraction()};
  }
  // Walks a random distance round the perimeter, edge by edge. With a = 4 and b = 2 the perimeter
  // is 12: d = 5 gives (4, 1), d = 7 gives (1, 0) and d = 11 gives (0, 1).
  float d = 2 * (a + b) * R::Fraction();
  if (d <= a) return {d, b};
  if (d <= a + b) return {a, d - a};
  if (d <= 2 * a + b) return {d - a - b, 0};
  return {0, d - 2 * a - b};
}

}  // namespace

void VX_CParticleEdit::Arm(const VX_ParticleTemplate* t, uint32_t delay) {
  life = R::IntRange(t->lifeMin, t->lifeMax);
  waiting = 1;
  startDelay = delay;
}

// Called by Advance once the start delay has run out, for first starts and respawns alike. The
// order matters: SpawnOffset reads the ordinal fraction, and SetUpMotion reads the inverse life,
// the shuffled fraction and the new position.
void VX_CParticleEdit::Start(const VX_ParticleTemplate* t, const VX_ParticleContext& context) {
  move.motion = &t->motion;
  move.area = &t->area;
  // A zero life gives a zero inverse, so changes spread over the life vanish instead of dividing
  // by zero.
  move.inverseLife = life ? 1.0f / static_cast<float>(life) : 0.0f;
  move.ordinalFraction = groupCount ? static_cast<float>(ordinal) / static_cast<float>(groupCount) : 0.0f;
  move.shuffledFraction = groupCount ? static_cast<float>(shuffledOrdinal) / static_cast<float>(groupCount) : 0.0f;
  move.position = SpawnOffset(t->area);
  SetUpMotion(t);
  anime.appearance = &t->appearance;
  anime.track = t->appearance.track;
  SetUpAppearance(context);
  waiting = 0;
  ended = 0;
  runningFrames = 0;
}

// The flags choose the shape: 0x2 with 0x20 is a ball, 0x2 with 0x40 a disc, and 0x4 a box or one
// of its faces. A combination that matches none leaves the offset at its default.
VX_Vector3 VX_CParticleEdit::SpawnOffset(const VX_ParticleArea& a) const {
  VX_Vector3 off;
  uint32_t f = a.flags;
  if (f & 0x2) {
    if (f & 0x20) {
      VX_Vector3 dir = RandomDirection();
      float distance = (f & 0x8) ? a.radius : R::FloatRange(-a.radius, a.radius);
      return VX_Vector3::Scale(dir, distance);
    }
    if (!(f & 0x40)) return off;
    if (f & 0x40000000) {
      // Spaces the group evenly round the circle, then adds a random share of the range. Of four
      // particles with range and offset zero, ordinal 1 gets a quarter turn.
      float angle = a.angleRange * R::Fraction() + move.ordinalFraction * kEmissionTwoPi + a.angleOffset;
      float distance = (f & 0x8) ? a.radius : a.radius * R::Fraction();
      float c = std::cos(angle) * distance, s = std::sin(angle) * distance;
      if (f & 0x80) {
        off.x += c, off.y += s;
      } else if (f & 0x100) {
        off.x += s, off.z += c;
      } else if (f & 0x200) {
        off.z += s, off.y += c;
      }
      return off;
    }
    VX_Vector2 dir = RandomDirection2();
    float distance = (f & 0x8) ? a.radius : R::FloatRange(-a.radius, a.radius);
    float p = dir.x * distance, q = dir.y * distance;
    if (f & 0x80) {
      off.x += p, off.y += q;
    } else if (f & 0x100) {
      off.x += p, off.z += q;
    } else if (f & 0x200) {
      off.z += p, off.y += q;
    }
    return off;
  }
  if (!(f & 0x4)) return off;
  if (f & 0x1000) {
    float x = R::FloatRange(a.minX, a.maxX), y = R::FloatRange(a.minY, a.maxY);
    return {x, y, R::FloatRange(a.minZ, a.maxZ)};
  }
  if (!(f & 0x2000)) return off;
  VX_Vector3 size{a.maxX - a.minX, a.maxY - a.minY, a.maxZ - a.minZ};
  bool outline = (f & 0x400) != 0;
  VX_Vector3 min{a.minX, a.minY, a.minZ};
  // Each pair of bits names the two faces across one axis. The lower bit picks the maximum side
  // and wins if both are set; 0x8000 alone puts the point at minY.
  if (f & 0xC000) {
    VX_Vector2 p = PointOfRectangle(size.x, size.z, outline);
    return {min.x + p.x, min.y + ((f & 0x4000) ? size.y : 0), min.z + p.y};
  }
  if (f & 0x30000) {
    VX_Vector2 p = PointOfRectangle(size.y, size.z, outline);
    return {min.x + ((f & 0x10000) ? size.x : 0), min.y + p.x, min.z + p.y};
  }
  if (f & 0xC0000) {
    VX_Vector2 p = PointOfRectangle(size.x, size.y, outline);
    return {min.x + p.x, min.y + p.y, min.z + ((f & 0x40000) ? size.z : 0)};
  }
  return off;
}

void VX_CParticleEdit::SetUpMotion(const VX_ParticleTemplate* t) {
  const VX_ParticleMotion& m = t->motion;
  uint32_t f = m.flags;
  move.velocity = {};
  move.acceleration = {};
  // Without flag 0x2 the particle starts at rest, and a drag of 1 lets Move carry velocity over
  // undamped.
  move.drag = 1.0f;
  if (f & 0x2) {
    float v[3];
    for (int i = 0; i < 3; ++i) v[i] = R::FloatRange(m.velMin[i], m.velMax[i]);
    if (f & 0x38) {
      // One random word decides the signs: flag 0x8 with bit 0 for x, 0x10 with bit 1 for y, 0x20
      // with bit 2 for z.
      uint32_t r = R::Next();
      for (int i = 0; i < 3; ++i)
        if ((f & (0x8u << i)) && (r & (1u << i))) v[i] = -v[i];
    }
    move.velocity = {v[0], v[1], v[2]};
    if (f & 0x80000) {
      VX_Vector3 dir;
      if (f & 0x400000) {
        // Points away from the base. With 0x2000000 the length counts too: position (30, 0, 0) and
        // life 60 give 0.5 a frame before the speed factor.
        dir = (f & 0x2000000) ? VX_Vector3::Scale(move.position, move.inverseLife) : move.position.Normalize();
      } else if (f & 0x40) {
        dir = RandomDirection();
      } else if (f & 0x80) {
        float p, q;
        if (f & 0x8000000) {
          float angle = m.speedAngleRange * R::Fraction() + move.shuffledFraction * kEmissionTwoPi + m.speedAngleOffset;
          p = std::cos(angle), q = std::sin(angle);
          // These plane bits differ from the area's: 0x100 means XY here but XZ in SpawnOffset.
          dir = (f & 0x100) ? VX_Vector3{p, q, 0} : (f & 0x200) ? VX_Vector3{0, p, q} : VX_Vector3{q, 0, p};
        } else {
          VX_Vector2 d = RandomDirection2();
          p = d.x, q = d.y;
          dir = (f & 0x100) ? VX_Vector3{p, q, 0} : (f & 0x200) ? VX_Vector3{0, p, q} : VX_Vector3{p, 0, q};
        }
      } else {
        // The polar angle is measured from +y: polar 0 gives (0, 1, 0), and azimuth 0 with a
        // quarter turn of polar gives (0, 0, -1).
        float a = R::FloatRange(m.azimuthMin, m.azimuthMax);
        float b = R::FloatRange(m.polarMin, m.polarMax);
        dir = {std::sin(a) * std::sin(b), std::cos(b), -std::cos(a) * std::sin(b)};
      }
      float speed = (f & 0x800000) ? R::FloatRange(m.speedMin, m.speedMax) : m.speedMax;
      dir.MulScalar(speed);
      if ((f & 0x1000000) && R::Next() % 3 == 0) dir.MulScalar(-1);
      move.velocity.AddTo(dir);
    }
    float acc[3];
    for (int i = 0; i < 3; ++i) acc[i] = R::FloatRange(m.accelMin[i], m.accelMax[i]);
    move.acceleration = {acc[0], acc[1], acc[2]};
    move.drag = m.drag;
  }
  move.forceScale = m.forceScale;
  move.pushed = {};
  move.previous = move.position;
  // Bit 0, set by a wall or floor flag, makes Advance test the boundary; bit 1 makes Move orbit. A
  // value of 3 does both.
  move.boundaryMode = ((f & 0x4000) ? 2 : 0) | ((t->area.flags & 0x7F00000) ? 1 : 0);
  if (move.boundaryMode < 2) return;
  move.orbitCentre = move.position;
  const float* rs = m.orbitRadiusStart;
  const float* re = m.orbitRadiusEnd;
  move.orbitRadii = {rs[0], rs[1], rs[2]};
  // Change per frame: a radius going from 10 to 40 over a life of 60 grows by 0.5 a frame.
  move.radiusChange = {(re[0] - rs[0]) * move.inverseLife, (re[1] - rs[1]) * move.inverseLife,
                       (re[2] - rs[2]) * move.inverseLife};
  float spin[3], change[3];
  for (int i = 0; i < 3; ++i) {
    spin[i] = m.orbitAngleStart[i] * kDegreesPerRadian;
    change[i] = (m.orbitAngleEnd[i] - m.orbitAngleStart[i]) * kDegreesPerRadian * move.inverseLife;
  }
  if (f & 0x38000) {
    uint32_t r = R::Next();
    for (int i = 0; i < 3; ++i) {
      // The speed and its change flip together, so a reversed spin mirrors the unreversed one
      // through the whole life.
      if ((f & (0x8000u << i)) && (r & (2u << i))) spin[i] = -spin[i], change[i] = -change[i];
    }
  }
  move.angularVelocity = {spin[0], spin[1], spin[2]};
  move.angularAcceleration = {change[0], change[1], change[2]};
  float angles[3];
  for (int i = 0; i < 3; ++i)
    angles[i] = ((f & 0x40000) ? m.orbitAngleFixed[i] : R::FloatRange(-kEmissionTwoPi, kEmissionTwoPi)) * kDegreesPerRadian;
  if (f & 0x20000000) angles[0] = angles[1] = angles[2] = move.shuffledFraction * 360.0f;
  move.orbitAngles = {angles[0], angles[1], angles[2]};
  PlaceOnOrbit();
}

// Adds three circles to the centre: angle x turns in the YZ plane with radius x, angle y in XZ and
// angle z in XY. With radii (0, 0, 5), a z angle of 0 gives (5, 0, 0) and 90 gives (0, 5, 0).
void VX_CParticleEdit::PlaceOnOrbit() {
  float a = move.orbitAngles.x / kDegreesPerRadian;
  float b = move.orbitAngles.y / kDegreesPerRadian;
  float c = move.orbitAngles.z / kDegreesPerRadian;
  const VX_Vector3& r = move.orbitRadii;
  move.position = VX_Vector3::Add(move.orbitCentre, {std::sin(b) * r.y + std::cos(c) * r.z,
                                                     std::cos(a) * r.x + std::sin(c) * r.z,
                                                     std::cos(b) * r.y + std::sin(a) * r.x});
}

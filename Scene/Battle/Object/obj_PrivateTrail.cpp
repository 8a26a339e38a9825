// Trail ribbons: a ring of points in the object's 512-byte work record grows by the
// object's position every idle frame, with smoothing points in between, and is drawn as
// one textured strip whose old end fades out. "DrainLine" follows the object in 3-D;
// "MonoeyeLine" rides a marker box of the parent in 2-D and lights up with it.
#include <algorithm>
#include <cstring>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_PrivateStrip.h"
#include "engine/render/draw_commands.h"

namespace {

constexpr uint32_t kFeatureLine = 0x8;  // the object's textured line is on
constexpr int kEventBegin = 0, kEventIdle = 3, kEventDraw = 30;
constexpr uint32_t kStripBlend = 2;
constexpr uint32_t kTrailLayer = 26;
constexpr uint32_t kMarkerLit = 13, kMarkerDark = 14;  // box kinds of the parent's cell

// The record: word 0 the head (oldest point), word 1 the tail (next write), then the
// points; a full ring keeps one entry free.
template <int N, int Dims>
class Ring {
 public:
  explicit Ring(uint8_t* record) : record_(record) {}

  uint32_t Head() const { return Word(0) % N; }
  uint32_t Tail() const { return Word(1) % N; }
  void SetHead(uint32_t v) { SetWord(0, v); }
  void SetTail(uint32_t v) { SetWord(1, v); }
  int Count() const { return int((Tail() + N - Head()) % N); }
  static uint32_t Before(uint32_t i) { return (i + N - 1) % N; }

  float Get(uint32_t i, int axis) const {
    float v;
    std::memcpy(&v, record_ + 8 + (i * Dims + axis) * 4, 4);
    return v;
  }
  void Set(uint32_t i, int axis, float v) { std::memcpy(record_ + 8 + (i * Dims + axis) * 4, &v, 4); }

  // Writes at the tail and moves it on; a full ring drops its oldest point. Answers the
  // index written.
  uint32_t Append(const float (&p)[Dims]) {
    const uint32_t at = Tail();
    for (int a = 0; a < Dims; ++a) Set(at, a, p[a]);
    const uint32_t tail = (at + 1) % N;
    SetTail(tail);
    if (tail == Head()) SetHead((Head() + 1) % N);
    return at;
  }

 private:
  uint32_t Word(int n) const {
    uint32_t v;
    std::memcpy(&v, record_ + 4 * n, 4);
    return v;
  }
  void SetWord(int n, uint32_t v) { std::memcpy(record_ + 4 * n, &v, 4); }

  uint8_t* record_;
};

using DrainRing = Ring<42, 3>;
using MonoeyeRing = Ring<56, 2>;
constexpr int kMonoeyeBrightness = 456;  // byte offset of the brightness bytes

// The last point A, the step D from it to the new point and the step E that led to A.
template <int N, int Dims>
void Steps(const Ring<N, Dims>& ring, const float (&p)[Dims], float (&a)[Dims], float (&d)[Dims], float (&e)[Dims]) {
  if (ring.Count() == 0) {
    for (int k = 0; k < Dims; ++k) a[k] = p[k], d[k] = 0.0f, e[k] = 0.0f;
    return;
  }
  const uint32_t last = ring.Before(ring.Tail());
  for (int k = 0; k < Dims; ++k) a[k] = ring.Get(last, k), d[k] = p[k] - a[k], e[k] = 0.0f;
  if (last != ring.Head()) {
    const uint32_t before = ring.Before(last);
    for (int k = 0; k < Dims; ++k) e[k] = a[k] - ring.Get(before, k);
  }
}

float Scaled(int32_t world, float zoom) { return float(world) * zoom / 1000.0f; }

void DrainLineIdle(OBJ_CBase& self, uint8_t* record) {
  if (!(self.featureFlags & kFeatureLine)) return;
  DrainRing ring(record);
  const float s = CameraZoom();
  const float p[3] = {Scaled(self.GetWorldPosX(), s), Scaled(self.GetWorldPosY(), s), Scaled(self.GetWorldPosZ(), s)};
  float a[3], d[3], e[3];
  Steps(ring, p, a, d, e);
  for (int i = 1; i <= 2; ++i) {
    float q[3];
    for (int k = 0; k < 3; ++k) q[k] = a[k] + d[k] * float(i) / 3.0f + e[k] / (2.0f * float(i));
    ring.Append(q);
  }
  ring.Append(p);
  // The whole word 1: the ribbon's tail end shortens by four points a frame.
  if (self.userFlags == 1)
    for (int i = 0; i < 4 && ring.Head() != ring.Tail(); ++i) ring.SetHead((ring.Head() + 1) % 42);
}

void DrainLineDraw(const OBJ_CBase& self, uint8_t* record) {
  if (!(self.featureFlags & kFeatureLine)) return;
  DrainRing ring(record);
  const int n = ring.Count();
  if (n == 0) return;
  VX_Vector3 vertices[42];
  uint32_t colours[42];
  for (int k = 0; k < n; ++k) {
    const uint32_t i = (ring.Head() + uint32_t(k)) % 42;
    vertices[k] = {ring.Get(i, 0), ring.Get(i, 1), ring.Get(i, 2)};
    const float a = std::min(1.0f, 2.0f * float(k) / float(n));
    const uint32_t alpha = uint32_t(a * float(self.mainColor.alpha));
    colours[k] = alpha << 24 | 0xFFFFFF;
  }
  const float scale = float(self.xScale) / 1000.0f;
  VX_Draw::Command1005(&self.lineTexture, 0, &kStripShader, kStripBlend, StripFlags(kTrailStripFlags), uint32_t(n),
                       vertices, colours, float(self.xScale) * 4.8f / 1000.0f, kTrailLayer,
                       float(self.actionFrame) * 0.28f, 0.06f / scale, nullptr);
}

// Onto the parent's marker: box kind 13 lights the ribbon, else kind 14 or the parent's
// position leaves it dark. Answers the brightness.
uint8_t FollowMarker(OBJ_CBase& self) {
  const OBJ_CBase* parent = self.GetControlObject(2);
  if (!parent) return 0;
  int32_t x = parent->GetWorldPosX(), y = parent->GetWorldPosY();
  const int32_t z = parent->GetWorldPosZ();
  uint8_t lit = 255;
  int32_t bx = 0, by = 0;
  if (parent->GetBoxPosition(kMarkerLit, 0, &bx, &by)) {
    x = bx, y = by;
  } else {
    lit = 0;
    if (parent->GetBoxPosition(kMarkerDark, 0, &bx, &by)) x = bx, y = by;
  }
  self.Command1003(uint32_t(int64_t(x) - self.GetWorldPosX()));
  self.Command1007(uint32_t(int64_t(y) - self.GetWorldPosY()));
  self.Command19001(uint32_t(int64_t(z) - self.GetWorldPosZ()));
  return lit;
}

void MonoeyeLineIdle(OBJ_CBase& self, uint8_t* record) {
  const bool hasParent = self.GetControlObject(2) != nullptr;
  const uint8_t lit = hasParent ? FollowMarker(self) : 0;
  if (!(self.featureFlags & kFeatureLine)) return;
  MonoeyeRing ring(record);
  uint8_t* brightness = record + kMonoeyeBrightness;
  const float s = CameraZoom();
  const float p[2] = {Scaled(self.GetWorldPosX(), s), Scaled(self.GetWorldPosY(), s)};
  float a[2], d[2], e[2];
  Steps(ring, p, a, d, e);
  const uint8_t from = brightness[ring.Count() == 0 ? ring.Tail() : ring.Before(ring.Tail())];
  for (int i = 1; i <= 4; ++i) {
    float q[2];
    for (int k = 0; k < 2; ++k) q[k] = a[k] + d[k] * float(i) / 5.0f + e[k] / (1.5f * float(i));
    const uint8_t b = from < lit ? uint8_t(i * 51) : from > lit ? uint8_t((5 - i) * 51) : lit;
    brightness[ring.Append(q)] = b;
  }
  brightness[ring.Append(p)] = lit;
}

void MonoeyeLineDraw(const OBJ_CBase& self, uint8_t* record) {
  if (!(self.featureFlags & kFeatureLine)) return;
  MonoeyeRing ring(record);
  const uint8_t* brightness = record + kMonoeyeBrightness;
  const int n = ring.Count();
  if (n == 0) return;
  VX_Vector3 vertices[56];
  uint32_t colours[56];
  for (int k = 0; k < n; ++k) {
    const uint32_t i = (ring.Head() + uint32_t(k)) % 56;
    vertices[k] = {ring.Get(i, 0), ring.Get(i, 1), 0.0f};
    const float a = std::min(1.0f, float(brightness[i]) * (2.0f * float(k) / float(n)) / 255.0f);
    colours[k] = uint32_t(a * 255.0f) << 24 | 0xFF1919;
  }
  VX_Draw::Command1005(&self.lineTexture, 0, &kStripShader, kStripBlend, StripFlags(kTrailStripFlags), uint32_t(n),
                       vertices, colours, float(self.lineWidth) / 1000.0f, kTrailLayer, 0.0f, 0.0f, nullptr);
}

}  // namespace

void DrainLine(OBJ_CBase& self, int eventId) {
  if (eventId != kEventBegin && eventId != kEventIdle && eventId != kEventDraw) return;
  uint8_t* record = self.GetExtraWork();
  if (!record) return;
  DrainRing ring(record);
  switch (eventId) {
    case kEventBegin:
      ring.SetHead(0), ring.SetTail(0);
      break;
    case kEventIdle: DrainLineIdle(self, record); break;
    default: DrainLineDraw(self, record); break;
  }
}

void MonoeyeLine(OBJ_CBase& self, int eventId) {
  if (eventId != kEventBegin && eventId != kEventIdle && eventId != kEventDraw) return;
  uint8_t* record = self.GetExtraWork();
  if (!record) return;
  switch (eventId) {
    case kEventBegin: std::memset(record, 0, 512); break;
    case kEventIdle: MonoeyeLineIdle(self, record); break;
    default: MonoeyeLineDraw(self, record); break;
  }
}

// The chain fighter's chain object: its record set-up, the per-step spring simulation of
// the links, the turn along the chain and the two textured ribbons drawn through a spline
// of the links.
#include <cmath>

#include "Scene/Battle/Object/obj_BattleRandom.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_DrawParam.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_PrivateChainRecord.h"
#include "Scene/Battle/Object/obj_PrivateStrip.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/curve.h"
#include "engine/core/det_math.h"
#include "engine/core/random.h"

using namespace ks_cmd_math;

namespace {

constexpr int32_t kInitialPull = 100;
constexpr int32_t kInitialHandKind = 109;
constexpr int32_t kInitialFirstLayer = 11, kInitialSecondLayer = 12;
constexpr float kSideUnit = 5000.0f;
// Each step keeps 82 % of a link's velocity before the pull is added.
constexpr float kDamping = 0.82f;
// The remainder by 101 gives 0 to 100, so with kKickUnit a kick ranges from 0 to 123000 per axis.
constexpr uint32_t kKickRange = 101;
constexpr float kKickUnit = 1230.0f;
constexpr int kRibbonVertices = 50;
constexpr float kRibbonStep = 0.02f;
constexpr double kPi = 3.14159265358979323846;
// KusariDraw writes one spline point for each link, so the spline's arrays must hold the longest
// chain.
static_assert(ChainRecord::kMaxLinks <= int(BATTLE_CObjectManager::kChainSplinePoints));

ChainPoint WorldPoint(const OBJ_CBase* o) {
  return {float(o->GetWorldPosX()), float(o->GetWorldPosY()), float(o->GetWorldPosZ())};
}

// The owner's hand point: its reference point of the kind, else its world x and centre
// height; z its world z. Without an owner, the object's own point.
ChainPoint HandPoint(const OBJ_CBase& self, int32_t kind) {
  const OBJ_CBase* owner = self.owner.Get();
  if (!owner) return WorldPoint(&self);
  int32_t x = 0, y = 0;
  if (!owner->GetReferencePoint(kind & 0xFF, &x, &y)) {
    x = owner->GetWorldPosX();
    y = owner->GetCenterPosY();
  }
  return {float(x), float(y), float(owner->GetWorldPosZ())};
}

bool IsAnchor(int32_t a) { return a == ChainRecord::kAnchorObject || a == ChainRecord::kAnchorHand; }
// A first parameter that is none of the three reserved values is taken as a percentage along the
// line from the object to the hand.
bool IsHanging(int32_t a) { return !IsAnchor(a) && a != ChainRecord::kFreeLink; }

// A hanging link's target: (A / 100, B x facing, C) scaled by (L, 5000, 5000) and turned by
// the direction from the object to the hand.
ChainPoint HangingTarget(const int32_t* p, ChainPoint s, ChainPoint e, float facing) {
  // With parameters (50, 1, 0), facing 1, the object at the origin and the hand at (100000, 0, 0),
  // the length is 100000 and the angle 0, so the target is (50000, 5000, 0). The turn is in the
  // x-y plane only, although the length includes z; the z offset is added unturned.
  const float dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float theta = float(VX_DetAtan2(double(dy), double(dx)));
  const float c = VX_DetCos(theta), sn = VX_DetSin(theta);
  const float vx = float(p[0]) / 100.0f * length;
  const float vy = float(p[1]) * facing * kSideUnit;
  const float vz = float(p[2]) * kSideUnit;
  return {s.x + (vx * c - vy * sn), s.y + (vx * sn + vy * c), s.z + vz};
}

}  // namespace

// Starts from a zeroed record instead of loading the stored one, so it belongs before the setters:
// what they stored earlier is lost. The link count is clamped to 0..kMaxLinks, which keeps loops
// over the links inside the arrays.
void KusariKansetsu(OBJ_CBase& self, OBJ_PrivateArgs args) {
  uint8_t* bytes = self.GetLargeExtraWork();
  if (!bytes) return;
  ChainRecord r{};
  const int32_t n = args[1];
  r.count = n < 0 ? 0 : n > ChainRecord::kMaxLinks ? ChainRecord::kMaxLinks : n;
  r.pull = kInitialPull;
  r.handPointKind = kInitialHandKind;
  r.firstLayer = kInitialFirstLayer;
  r.secondLayer = kInitialSecondLayer;
  r.Store(bytes);
}

// The four setters change one field of the record; a link index outside 0..14 is ignored.
void KusariParam(OBJ_CBase& self, OBJ_PrivateArgs args) {
  uint8_t* bytes = self.GetLargeExtraWork();
  const int32_t i = args[1];
  if (!bytes || i < 0 || i >= ChainRecord::kMaxLinks) return;
  ChainRecord r = ChainRecord::Load(bytes);
  // The value words of the argument pairs are used directly, without the operand lookup that
  // PrivateOperand makes, so the words before them have no effect here.
  r.params[i][0] = args[3];
  r.params[i][1] = args[5];
  r.params[i][2] = args[7];
  r.Store(bytes);
}

void KusariMochite(OBJ_CBase& self, OBJ_PrivateArgs args) {
  uint8_t* bytes = self.GetLargeExtraWork();
  if (!bytes) return;
  ChainRecord r = ChainRecord::Load(bytes);
  r.handPointKind = PrivateOperand(self, args, 1);
  r.Store(bytes);
}

void KusariSpeed(OBJ_CBase& self, OBJ_PrivateArgs args) {
  uint8_t* bytes = self.GetLargeExtraWork();
  if (!bytes) return;
  ChainRecord r = ChainRecord::Load(bytes);
  r.pull = args[1];
  r.Store(bytes);
}

void KusariRenderStage(OBJ_CBase& self, OBJ_PrivateArgs args) {
  uint8_t* bytes = self.GetLargeExtraWork();
  if (!bytes) return;
  ChainRecord r = ChainRecord::Load(bytes);
  r.firstLayer = PrivateOperand(self, args, 1);
  r.secondLayer = PrivateOperand(self, args, 2);
  r.Store(bytes);
}

void KusariFirstPosition(OBJ_CBase& self, OBJ_PrivateArgs) {
  uint8_t* bytes = self.GetLargeExtraWork();
  if (!bytes) return;
  ChainRecord r = ChainRecord::Load(bytes);
  // Only requests the reset. KusariIdling carries it out on its next run, once it has worked out
  // the current targets.
  r.reset = 1;
  r.Store(bytes);
}

// One simulation step on a copy of the record: fix the anchors and targets, move the other links,
// apply a requested reset, weaken the pull, and store the copy. Nothing persists without that last
// Store.
void KusariIdling(OBJ_CBase& self, OBJ_PrivateArgs) {
  uint8_t* bytes = self.GetLargeExtraWork();
  if (!bytes) return;
  ChainRecord r = ChainRecord::Load(bytes);
  const int n = r.Links();
  const ChainPoint own = WorldPoint(&self);
  const ChainPoint hand = HandPoint(self, r.handPointKind);
  const float facing = float(self.GetFacingSign());
  // A pull of 100 gives k = 0.01, so 1 % of the remaining gap is added to the velocity in each
  // step.
  const float k = float(r.pull) * 0.01f / 100.0f;
  for (int i = 0; i < n; ++i) {
    const int32_t kind = r.params[i][0];
    // Anchors are placed directly and skipped by the loops below. A free link gets no new target
    // here, but it is still pulled towards the one in its record.
    if (kind == ChainRecord::kAnchorObject) r.positions[i] = r.targets[i] = own;
    if (kind == ChainRecord::kAnchorHand) r.positions[i] = r.targets[i] = hand;
    if (IsHanging(kind)) r.targets[i] = HangingTarget(r.params[i], own, hand, facing);
  }
  for (int i = 0; i < n; ++i) {
    if (IsAnchor(r.params[i][0])) continue;
    ChainPoint& w = r.velocities[i];
    ChainPoint& p = r.positions[i];
    const ChainPoint& t = r.targets[i];
    // The velocity is updated first and the new value moves the point. With velocity 1000, gap
    // 10000 and k 0.01, the new velocity is 820 + 100 = 920 and the link moves by 920.
    w = {w.x * kDamping + k * (t.x - p.x), w.y * kDamping + k * (t.y - p.y), w.z * kDamping + k * (t.z - p.z)};
    p = {p.x + w.x, p.y + w.y, p.z + w.z};
  }
  // Comes after the movement so that it overrides this step's result: the links sit exactly on
  // their targets, and the kick first moves them in the next step.
  if (r.reset) {
    r.reset = 0;
    for (int i = 0; i < n; ++i) {
      if (IsAnchor(r.params[i][0])) continue;
      // Two draws are made for each link that is not an anchor, in link order, the first for y and
      // the second for x. Changing their number or order would shift what later users of this
      // generator receive.
      const uint32_t q1 = VX_Random::Next(kBattleGenerator) % kKickRange;
      const uint32_t q2 = VX_Random::Next(kBattleGenerator) % kKickRange;
      r.positions[i] = r.targets[i];
      r.velocities[i] = {float(q2) * kKickUnit, float(q1) * kKickUnit, 0.0f};
    }
  }
  // The pull fades by one per step. A chain started at 100 is pulled for 100 steps; at 0 the links
  // only coast and slow down through the damping.
  if (r.pull != 0) r.pull = Wrap(int64_t(r.pull) - 1);
  r.Store(bytes);
}

void KusariAngleByChain(OBJ_CBase& self, OBJ_PrivateArgs) {
  uint8_t* bytes = self.GetLargeExtraWork();
  if (!bytes) return;
  const ChainRecord r = ChainRecord::Load(bytes);
  const ChainPoint& p = r.positions[1];
  const double angle = VX_DetAtan2(double(p.y) - double(self.GetWorldPosY()),
                                   double(p.x) - double(self.GetWorldPosX()));
  const double degrees = angle * 360.0 / (2.0 * kPi);
  // The rotation is in thousandths of a degree and is mirrored for facing 0: a link at 30 degrees
  // gives 30000 normally and 150000 when mirrored.
  const int32_t rotation = self.GetRootFacing() == 0 ? VX_FloatToInt(180000.0 - 1000.0 * degrees)
                                                      : VX_FloatToInt(1000.0 * degrees);
  self.Command1072(Word(rotation));
}

void KusariDraw(OBJ_CBase& self, OBJ_PrivateArgs) {
  uint8_t* bytes = self.GetLargeExtraWork();
  if (!bytes) return;
  const ChainRecord r = ChainRecord::Load(bytes);
  const int n = r.Links();
  if (n == 0) return;
  const float zoom = CameraZoom();
  VX_Vector3 scaled[ChainRecord::kMaxLinks];
  for (int i = 0; i < n; ++i)
    scaled[i].Set(r.positions[i].x * zoom / 1000.0f, r.positions[i].y * zoom / 1000.0f,
                  r.positions[i].z * zoom / 1000.0f);

  VX_Vector3 vertices[kRibbonVertices];
  // A single link has no curve to build, so all vertices fall on it.
  if (n == 1) {
    for (VX_Vector3& v : vertices) v = scaled[0];
  } else {
    // The spline belongs to the manager and is shared, so its points are written, built and
    // evaluated within this one call.
    VX_Curve& spline = BATTLE_CObjectManager::GetInstance()->chainSpline;
    float* xs = spline.GetX();
    float* ys = spline.GetY();
    float* zs = spline.GetZ();
    for (int i = 0; i < n; ++i) {
      xs[i] = scaled[i].x, ys[i] = scaled[i].y, zs[i] = scaled[i].z;
      // No chord of length 0: a point on the one before it (compared with the spline's
      // copy) moves by 1 %, or off 0 by a hundredth when x is 0.
      if (i > 0 && xs[i] == xs[i - 1] && ys[i] == ys[i - 1]) xs[i] = xs[i] != 0.0f ? xs[i] * 0.99f : 0.01f;
    }
    spline.Build(uint32_t(n));
    for (int k = 0; k < kRibbonVertices; ++k)
      spline.Evaluate(float(k) * kRibbonStep, &vertices[k].x, &vertices[k].y, &vertices[k].z);
    // The last evaluated parameter is 49 x 0.02 = 0.98, short of the end. Both end vertices are
    // therefore set to the first and last links, which keeps the ribbon attached.
    vertices[0] = scaled[0];
    vertices[kRibbonVertices - 1] = scaled[n - 1];
  }
  const uint32_t alpha = uint32_t(VX_FloatToInt(float(self.mainColor.alpha) / 255.0f * 255.0f));
  uint32_t colours[kRibbonVertices];
  for (uint32_t& c : colours) c = alpha << 24 | 0x00FFFFFF;

  StripStyle style;
  style.flags = StripFlags(kRibbonStripFlags);
  style.blend = 1;
  style.layer = ScriptLayerToDrawLayer(r.firstLayer);
  style.width = 12.0f;
  style.uScale = 0.06f;
  DrawStrip(&self, "vrdraintex_test.hip", style, kRibbonVertices, vertices, colours);
  // The second ribbon goes to the record's second script layer, so that the layer the
  // script sets for it is the one it is drawn on.
  style.layer = ScriptLayerToDrawLayer(r.secondLayer);
  style.width = 15.6f;
  // The texture offset grows by 0.08 with each action frame, so the second ribbon's texture
  // scrolls: frame 25 gives an offset of 2. The flags and blend mode carry over from the first
  // ribbon.
  style.uOffset = float(self.actionFrame) * 0.08f;
  style.uScale = 0.015f;
  DrawStrip(&self, "vrdraintex_test2.hip", style, kRibbonVertices, vertices, colours);
}

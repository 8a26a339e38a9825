// Reference points: the world point a point kind names on an object (its position, marker
// boxes of the cell, the hit-spark point, the body centre, random points on the body).
// Random points draw from generator 1, one draw per number, in the order written.
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_BattleRandom.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "engine/core/det_math.h"
#include "engine/core/random.h"

namespace {

constexpr uint32_t kHurtBoxes = 0;
constexpr uint32_t kAreaBoxes = 3;
constexpr int kMaxAreaBoxes = 12;

using ks_cmd_math::Wrap;

int64_t Draw(int64_t m) { return int64_t(VX_Random::Next(kBattleGenerator)) % m; }

struct Rect {
  int32_t left, right, bottom, top;
};

// Box `index` of a kind among the object's and its extra-box object's, when valid.
bool BoxAt(const OBJ_CBase* o, uint32_t boxKind, int32_t index, Rect* r, bool* more) {
  uint32_t valid = 0;
  *more = o->GetBox(boxKind, index, &r->left, &r->right, &r->bottom, &r->top, &valid) != 0;
  return *more && valid;
}

bool InsideHurtBox(const OBJ_CBase* o, int64_t x, int64_t y) {
  Rect r;
  bool more = true;
  for (int32_t i = 0; more; ++i)
    if (BoxAt(o, kHurtBoxes, i, &r, &more) && r.left <= x && x <= r.right && r.bottom <= y && y <= r.top) return true;
  return false;
}

// Kinds 105 and 107: tries at random offsets around the body until one lies in a hurt
// box; after each failed try a fall-back point is drawn, and the last one is the answer.
void RandomBodyPoint(const OBJ_CBase* o, bool upper, int32_t* outX, int32_t* outY) {
  const int64_t wx = o->GetWorldPosX(), cy = o->GetCenterPosY();
  const int tries = upper ? 40 : 6;
  int64_t fx = wx, fy = cy;
  for (int t = 1; t <= tries; ++t) {
    int64_t dx = 2 * Draw(280000) - 280000;
    int64_t dy = upper ? 2 * Draw(200000) : 2 * Draw(280000) - 280000;
    if (upper && t >= 21) {
      dx /= 2;
      dy /= 2;
    }
    if (InsideHurtBox(o, wx + dx, cy + dy)) {
      *outX = Wrap(wx + dx);
      *outY = Wrap(cy + dy);
      return;
    }
    fx = wx + Draw(280000) - 140000;
    fy = Draw(280000) - 140000 + cy;
  }
  *outX = Wrap(fx);
  *outY = Wrap(fy);
}

// Kind 106: a random point inside the valid area boxes (the first 12), each box weighted
// by its area; 0 and no point when the boxes have no area.
uint32_t RandomAreaPoint(const OBJ_CBase* o, int32_t* outX, int32_t* outY) {
  Rect boxes[kMaxAreaBoxes];
  int64_t areas[kMaxAreaBoxes];
  int count = 0;
  int64_t sum = 0;
  bool more = true;
  for (int32_t i = 0; more && count < kMaxAreaBoxes; ++i) {
    Rect r;
    if (!BoxAt(o, kAreaBoxes, i, &r, &more)) continue;
    const int64_t area = (int64_t(r.right) - r.left) / 1000 * (int64_t(r.top) - r.bottom);
    boxes[count] = r;
    areas[count] = area < 0 ? -area : area;
    sum += areas[count];
    ++count;
  }
  if (sum == 0) return 0;
  const int64_t target = Draw(sum) + 1;
  int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    total += areas[i];
    if (total < target) continue;
    const Rect& r = boxes[i];
    *outX = Wrap(Draw(int64_t(r.right) - r.left) + r.left);
    *outY = Wrap(Draw(int64_t(r.top) - r.bottom) + r.bottom);
    return 1;
  }
  return 0;
}

}  // namespace

uint32_t OBJ_CBase::GetReferencePoint(int32_t kind, int32_t* x, int32_t* y) const {
  const int32_t k = static_cast<int8_t>(kind & 0xFF);
  switch (k) {
    case -1:
    case 100:
      *x = GetWorldPosX();
      *y = GetWorldPosY();
      return 1;
    case 101:
    case 102:
      *x = VX_FloatToInt(contactPointX);
      *y = VX_FloatToInt(contactPointY);
      return 1;
    case 103:
      *x = GetWorldPosX();
      *y = GetCenterPosY();
      return 1;
    case 104:
      *x = GetWorldPosX();
      *y = 0;
      return 1;
    case 105:
    case 107:
      RandomBodyPoint(this, k == 107, x, y);
      return 1;
    case 106:
      return RandomAreaPoint(this, x, y);
    case 108:
    case 109:
    case 110:
    case 111:
      return GetBoxPosition(static_cast<uint32_t>(k - 108 + 13), 0, x, y);
    case 112:
      *x = Wrap((int64_t(GetWorldPosX()) + prevWorldX) / 2);
      *y = Wrap((int64_t(GetWorldPosY()) + prevWorldY) / 2);
      return 0;
    default:
      // A negative index finds no box and gives the world position.
      GetMarkerPoint(static_cast<uint32_t>(k), x, y);
      return 1;
  }
}

// The boxes of the object's current cell in world coordinates: a cell box scaled, rotated
// about the scale pivot, mirrored by the facing and placed at the world position; the
// boxes of the extra-box object counted after the object's own.
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "engine/core/angle.h"
#include "engine/core/det_math.h"

namespace {

using ks_cmd_math::Wrap;

}  // namespace

// Own boxes come first and the linked object's follow; GetBox splits an index by the same order,
// so the two must change together.
int32_t OBJ_CBase::GetBoxCount(uint32_t boxKind) const {
  int64_t count = collision.GetBoxCount(boxKind);
  if (const OBJ_CBase* extra = links[kBoxParent].Get()) count += extra->collision.GetBoxCount(boxKind);
  return Wrap(count);
}

uint32_t OBJ_CBase::TransformBox(float fx, float fy, float fw, float fh, int32_t* left, int32_t* right, int32_t* bottom,
                                 int32_t* top, int32_t clipTop) const {
  const int64_t bx = VX_FloatToInt(fx), by = VX_FloatToInt(fy), bw = VX_FloatToInt(fw), bh = VX_FloatToInt(fh);
  const int64_t sx = GetRootScaleX(), sy = GetRootScaleY();
  const int32_t r = GetWorldRotation();
  const int64_t s = GetRootFacing() == 0 ? 1 : -1;
  const int64_t ox = pivotX, oy = pivotY;
  // The pivot is in world units, 1000 to a cell unit at scale 1000, so it is divided down, scaled
  // with the box, then taken out again unscaled below. That keeps the pivot point fixed while the
  // box grows around it.
  int64_t x = sx * (s * (ox / 1000) + bx);
  int64_t y = sy * ((-oy) / 1000 - by);
  int64_t w = sx * bw;
  int64_t h = sy * (-bh);
  if (r != 0) {
    // Only the centre is turned; the box stays axis-aligned and at most swaps width and height, as
    // at 90000. Height is negative here, so the corners need sorting at the end.
    const int64_t cx = x + w / 2, cy = y + h / 2;
    const int32_t a = r / 100;
    const int64_t c = VX_Cos(a), n = VX_Sin(a);
    const int64_t rx = (c * cx - n * cy) / 1000;
    const int64_t ry = (c * cy + n * cx) / 1000;
    const int32_t q = r % 360000 < 0 ? r % 360000 + 360000 : r % 360000;
    if (q >= 45000 && (q < 135000 || q >= 225000)) {
      const int64_t t = w;
      w = h;
      h = t;
    }
    x = rx - w / 2;
    y = ry - h / 2;
  }
  y += oy;
  x -= s * ox;
  const int64_t wx = GetWorldPosX(), wy = GetWorldPosY();
  int64_t x1, x2;
  // With pivot 0, scale 1000, x 10, width 20 and world x 50000, facing 0 spans 20000 to 40000 and
  // any other facing 60000 to 80000.
  if (s == 1) {
    x1 = wx - x;
    x2 = x1 - w;
  } else {
    x1 = wx + x;
    x2 = x1 + w;
  }
  const int64_t y1 = wy + y, y2 = y1 + h;
  *left = Wrap(x1 < x2 ? x1 : x2);
  *right = Wrap(x1 < x2 ? x2 : x1);
  *bottom = Wrap(y1 < y2 ? y1 : y2);
  *top = Wrap(y1 < y2 ? y2 : y1);
  if (clipTop == kNoClip) return 1;
  if (*top > clipTop) *top = clipTop;
  // A box wholly at or above the clip line gives 0, and its top may then lie below its bottom.
  return clipTop > *bottom ? 1 : 0;
}

// The return value says the index exists, while valid says the box survived clipping. On 0 no
// output is written.
uint32_t OBJ_CBase::GetBox(uint32_t boxKind, int32_t index, int32_t* left, int32_t* right, int32_t* bottom, int32_t* top,
                           uint32_t* valid, int32_t clipTop) const {
  if (index < 0 || index >= GetBoxCount(boxKind)) return 0;
  const OBJ_CBase* from = this;
  uint32_t i = static_cast<uint32_t>(index);
  const uint32_t own = collision.GetBoxCount(boxKind);
  if (i >= own) {
    // The range check guarantees the link is set here. With 2 own boxes, index 3 is the linked
    // object's box 1, placed by that object's position, scale and facing.
    from = links[kBoxParent].Get();
    i -= own;
  }
  VX_CollisionRect box;
  from->collision.GetBox(&box, boxKind, i);
  *valid = from->TransformBox(box.x, box.y, box.width, box.height, left, right, bottom, top, clipTop);
  return 1;
}

uint32_t OBJ_CBase::GetBoxPosition(uint32_t boxKind, uint32_t index, int32_t* x, int32_t* y) const {
  if (index >= collision.GetBoxCount(boxKind)) {
    *x = GetWorldPosX();
    *y = GetWorldPosY();
    return 0;
  }
  VX_CollisionRect box;
  collision.GetBox(&box, boxKind, index);
  int32_t left, right, bottom, top;
  TransformBox(box.x, box.y, box.width, box.height, &left, &right, &bottom, &top);
  *x = left;
  *y = bottom;
  return 1;
}

uint32_t OBJ_CBase::GetMarkerPoint(uint32_t index, int32_t* x, int32_t* y) const {
  constexpr uint32_t kMarkers = 2, kSecondMarkers = 3;
  if (index < collision.GetBoxCount(kMarkers)) return GetBoxPosition(kMarkers, index, x, y);
  // The index isn't reduced by the first kind's count: with 2 boxes of kind 2, index 2 reads box 2
  // of kind 3.
  if (index < collision.GetBoxCount(kSecondMarkers)) return GetBoxPosition(kSecondMarkers, index, x, y);
  *x = GetWorldPosX();
  *y = GetWorldPosY();
  return 0;
}
